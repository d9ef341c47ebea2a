// The factors of the load combinations of БДС EN 1990 for buildings: the
// combination factors ψ0, ψ1, ψ2 by kind of variable action and the partial
// factors of the ULS STR/GEO checks, as data.
//
// Every value below is a recommended value of EN 1990, kept as the decimal
// text the table prints ("1.35", "0.70"): a factor enters the arithmetic
// through StrToFloat, as a number the user typed does, so the recommended
// "1.35" and a typed "1.35" are the same Extended, and the expressions show
// the factor as the table writes it. The National Annex may set other values;
// the user may type them (FactorSet), and differences() names those that
// differ from the recommended ones.
#pragma once

#include "number/Extended.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace veltora::combinations {

// The kinds of variable action, in the order of EN 1990 Table A1.1.
enum class Kind {
    ImposedA,     // category A: domestic, residential areas
    ImposedB,     // category B: office areas
    ImposedC,     // category C: congregation areas
    ImposedD,     // category D: shopping areas
    ImposedE,     // category E: storage areas
    ImposedF,     // category F: traffic area, vehicle weight ≤ 30 kN
    ImposedG,     // category G: traffic area, 30 kN < vehicle weight ≤ 160 kN
    ImposedH,     // category H: roofs
    SnowAbove,    // snow, site at altitude H > 1000 m a.s.l.
    SnowUpTo,     // snow, site at altitude H ≤ 1000 m a.s.l.
    Wind,         // wind on buildings
    Temperature,  // temperature (non-fire) in buildings
};
inline constexpr int kKindCount = 12;

// The three combination factors of a kind.
enum class Psi { Psi0, Psi1, Psi2 };
inline constexpr int kPsiCount = 3;

struct KindData {
    Kind kind;
    const char* name;  // the kind's item in the window's drop-down
    const char* psi[kPsiCount];
};

// EN 1990 Annex A1, A1.2.2, Table A1.1: recommended values of the ψ factors
// for buildings, ψ0 / ψ1 / ψ2, written as the table writes them (the snow rows
// with two decimals).
inline constexpr std::array<KindData, kKindCount> kKinds{{
    {Kind::ImposedA, "Категория A — жилищни площи", {"0.7", "0.5", "0.3"}},
    {Kind::ImposedB, "Категория B — офиси", {"0.7", "0.5", "0.3"}},
    {Kind::ImposedC, "Категория C — площи за събиране на хора", {"0.7", "0.7", "0.6"}},
    {Kind::ImposedD, "Категория D — търговски площи", {"0.7", "0.7", "0.6"}},
    {Kind::ImposedE, "Категория E — складови площи", {"1.0", "0.9", "0.8"}},
    {Kind::ImposedF, "Категория F — движение, превозни средства ≤ 30 kN", {"0.7", "0.7", "0.6"}},
    {Kind::ImposedG, "Категория G — движение, превозни средства над 30 до 160 kN", {"0.7", "0.5", "0.3"}},
    {Kind::ImposedH, "Категория H — покриви", {"0", "0", "0"}},
    {Kind::SnowAbove, "Сняг, надморска височина над 1000 m", {"0.70", "0.50", "0.20"}},
    {Kind::SnowUpTo, "Сняг, надморска височина до 1000 m", {"0.50", "0.20", "0"}},
    {Kind::Wind, "Вятър", {"0.6", "0.2", "0"}},
    {Kind::Temperature, "Температура (без пожар)", {"0.6", "0.5", "0"}},
}};

// The partial factors of the ULS STR/GEO checks.
enum class Partial {
    GammaGSup,  // γG,sup: unfavourable permanent actions
    GammaGInf,  // γG,inf: favourable permanent actions
    GammaQ,     // γQ: variable actions (γQ,1 and γQ,i)
    Xi,         // ξ: reduction of the unfavourable permanent actions in 6.10b
};
inline constexpr int kPartialCount = 4;

struct PartialData {
    Partial partial;
    const char* symbol;
    const char* value;
};

// EN 1990 Annex A1, A1.3.1, Table A1.2(B) (Set B), persistent and transient
// design situations: recommended values γG,sup = 1.35, γG,inf = 1.00,
// γQ,1 = γQ,i = 1.50 where unfavourable, ξ = 0.85.
inline constexpr std::array<PartialData, kPartialCount> kPartials{{
    {Partial::GammaGSup, "γG,sup", "1.35"},
    {Partial::GammaGInf, "γG,inf", "1.00"},
    {Partial::GammaQ, "γQ", "1.50"},
    {Partial::Xi, "ξ", "0.85"},
}};

inline const KindData& kindData(Kind k) { return kKinds[static_cast<std::size_t>(k)]; }
inline const char* symbolOf(Psi p) {
    constexpr const char* symbols[kPsiCount] = {"ψ0", "ψ1", "ψ2"};
    return symbols[static_cast<int>(p)];
}

// The drop-down's items, in the order of Kind.
QStringList kindItems();

// The factors a table is computed with, as texts (as typed, or as the table
// writes the recommended ones).
struct FactorSet {
    std::array<std::array<QString, kPsiCount>, kKindCount> psi;
    std::array<QString, kPartialCount> partial;

    const QString& of(Kind k, Psi p) const { return psi[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]; }
    QString& of(Kind k, Psi p) { return psi[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]; }
    const QString& of(Partial p) const { return partial[static_cast<std::size_t>(p)]; }
    QString& of(Partial p) { return partial[static_cast<std::size_t>(p)]; }

    // Tables A1.1 and A1.2(B).
    static FactorSet recommended();
};

// --- Reading the texts ------------------------------------------------------

// A field's text read as a number of the program's number text (decimal
// point, optional exponent, blanks around) within the field's range: either
// the value or the reason it is not one, in the words the field's tool tip
// shows.
struct Reading {
    std::optional<Extended> value;
    QString reason;  // empty when there is a value
};
// Gk and Qk: zero or more.
Reading readLoad(const QString& text);
// ψ: from 0 to 1.
Reading readPsi(const QString& text);
// γ: more than zero.
Reading readGamma(const QString& text);
// ξ: more than zero, at most 1.
Reading readXi(const QString& text);
Reading readPartial(Partial p, const QString& text);

// --- Values other than the recommended ones ---------------------------------

// A factor whose value differs from the recommended one (a text that is not a
// number differs too; "1.5" for "1.50" does not).
struct FactorDifference {
    QString factor;       // "ψ0, Категория A — жилищни площи", "γQ"
    QString value;        // as the set holds it, trimmed
    QString recommended;  // as the table writes it
};
// Whether a factor's text reads as its recommended value ("1.5" for "1.50").
bool isRecommended(const QString& text, const char* recommended);
inline bool isRecommended(const FactorSet& set, Kind k, Psi p) {
    return isRecommended(set.of(k, p), kindData(k).psi[static_cast<int>(p)]);
}
inline bool isRecommended(const FactorSet& set, Partial p) {
    return isRecommended(set.of(p), kPartials[static_cast<std::size_t>(p)].value);
}
// In the order of Table A1.1 (by kind, ψ0 to ψ2), then of Table A1.2(B).
std::vector<FactorDifference> differences(const FactorSet& set);
// The printout's lines, one a difference:
//   "ψ0, Категория A — жилищни площи: 0.8 (препоръчителна стойност 0.7)"
QStringList differenceLines(const FactorSet& set);

}  // namespace veltora::combinations
