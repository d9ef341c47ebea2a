// The load combinations: the factor tables and their reading, the rows of a
// floor, a roof and a wall against values worked by hand, the expressions'
// texts, and properties over generated actions.
#include "combinations/Combinations.h"
#include "number/NumText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace veltora::combinations;
using veltora::Extended;
using veltora::FloatToStr;

namespace {

std::string str(const QString& s) { return s.toStdString(); }
QString q(const char* s) { return QString::fromUtf8(s); }

// --- The factor tables ------------------------------------------------------

TEST(Factors, RecommendedSetReadsAndEachKindsPsiFallFromPsi0ToPsi2) {
    const FactorSet f = FactorSet::recommended();
    EXPECT_TRUE(problems({}, f).empty());
    EXPECT_TRUE(differences(f).empty());
    ASSERT_EQ(kindItems().size(), kKindCount);
    for (int i = 0; i < kKindCount; ++i) {
        const KindData& k = kKinds[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(k.kind), i) << k.name;  // kindData() indexes by the enum
        EXPECT_EQ(str(kindItems()[i]), k.name);
        const Extended p0 = *readPsi(f.of(k.kind, Psi::Psi0)).value;
        const Extended p1 = *readPsi(f.of(k.kind, Psi::Psi1)).value;
        const Extended p2 = *readPsi(f.of(k.kind, Psi::Psi2)).value;
        EXPECT_TRUE(p0 >= p1 && p1 >= p2) << k.name;
    }
    for (int i = 0; i < kPartialCount; ++i)
        EXPECT_EQ(static_cast<int>(kPartials[static_cast<std::size_t>(i)].partial), i);
}

TEST(Factors, DifferencesFromTheRecommendedValuesByValueNotByText) {
    struct Case {
        const char* what;
        std::function<void(FactorSet&)> change;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the same value written otherwise",
         [](FactorSet& f) {
             f.of(Kind::ImposedA, Psi::Psi0) = q("0.70");
             f.of(Partial::GammaQ) = q("1.5");
             f.of(Kind::SnowUpTo, Psi::Psi2) = q(" 0.0 ");
         },
         {}},
        {"one ψ",
         [](FactorSet& f) { f.of(Kind::ImposedA, Psi::Psi0) = q("0.8"); },
         {"ψ0, Категория A — жилищни площи: 0.8 (препоръчителна стойност 0.7)"}},
        {"a partial factor after a ψ, whatever the order of the changes",
         [](FactorSet& f) {
             f.of(Partial::Xi) = q(" 0.925 ");
             f.of(Kind::SnowUpTo, Psi::Psi2) = q("0.1");
         },
         {"ψ2, Сняг, надморска височина до 1000 m: 0.1 (препоръчителна стойност 0)",
          "ξ: 0.925 (препоръчителна стойност 0.85)"}},
        {"a text that is not a number",
         [](FactorSet& f) { f.of(Partial::GammaGSup) = q("abc"); },
         {"γG,sup: abc (препоръчителна стойност 1.35)"}},
    };
    for (const Case& c : cases) {
        FactorSet f = FactorSet::recommended();
        c.change(f);
        std::vector<std::string> lines;
        for (const QString& l : differenceLines(f)) lines.push_back(str(l));
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// --- Reading the texts ------------------------------------------------------

TEST(Reading, EachFieldsRangeAndTheReasonsItGives) {
    using Read = Reading (*)(const QString&);
    struct Case {
        Read read;
        const char* text;
        const char* value;   // FloatToStr of the value; nullptr: no value
        const char* reason;  // with no value
    };
    const char* notANumber = "не е число: пишете цифри с десетична точка, напр. 2.5";
    const Case cases[] = {
        {readLoad, "2.5", "2.5", ""},
        {readLoad, " 0 ", "0", ""},
        {readLoad, "-0", "0", ""},
        {readLoad, "1e3", "1000", ""},
        {readLoad, "", nullptr, "Въведете стойност — число, нула или по-голямо"},
        {readLoad, "   ", nullptr, "Въведете стойност — число, нула или по-голямо"},
        {readLoad, "abc", nullptr, "„abc“ "},
        {readLoad, "1,5", nullptr, "„1,5“ "},
        {readLoad, "-0.01", nullptr, "Товарът не може да е отрицателен"},
        {readLoad, "1e400", nullptr, "Числото е твърде голямо"},  // beyond a double: no cell could hold it
        {readPsi, "0", "0", ""},
        {readPsi, "1", "1", ""},
        {readPsi, "0.7", "0.7", ""},
        {readPsi, "1.01", nullptr, "ψ трябва да е от 0 до 1"},
        {readPsi, "-0.1", nullptr, "ψ трябва да е от 0 до 1"},
        {readPsi, "x", nullptr, "„x“ "},
        {readGamma, "1.35", "1.35", ""},
        {readGamma, "0", nullptr, "Стойността трябва да е по-голяма от нула"},
        {readGamma, "-1.35", nullptr, "Стойността трябва да е по-голяма от нула"},
        {readGamma, "", nullptr, "Въведете стойност — положително число"},
        {readXi, "0.85", "0.85", ""},
        {readXi, "1", "1", ""},
        {readXi, "0", nullptr, "ξ трябва да е по-голямо от 0 и най-много 1"},
        {readXi, "1.2", nullptr, "ξ трябва да е по-голямо от 0 и най-много 1"},
    };
    for (const Case& c : cases) {
        const Reading r = c.read(q(c.text));
        if (c.value) {
            ASSERT_TRUE(r.value) << c.text << ": " << str(r.reason);
            EXPECT_EQ(FloatToStr(*r.value), c.value) << c.text;
            EXPECT_TRUE(r.reason.isEmpty()) << c.text;
        } else {
            EXPECT_FALSE(r.value) << c.text;
            EXPECT_TRUE(str(r.reason).starts_with(c.reason)) << c.text << ": " << str(r.reason);
            if (std::string(c.reason).starts_with("„")) {
                EXPECT_TRUE(str(r.reason).ends_with(notANumber)) << c.text;
            }
        }
    }
    EXPECT_EQ(readPartial(Partial::Xi, q("1.2")).reason, readXi(q("1.2")).reason);
    EXPECT_TRUE(readPartial(Partial::GammaGSup, q("1.2")).value);
}

TEST(Reading, ProblemsNameEveryBadFieldAndStopTheRows) {
    Actions a;
    a.permanent = {{q("плоча"), q("1.52")}, {q("замазка"), q("x")}};
    a.variable = {{q("полезен"), q("-2"), Kind::ImposedA}, {q("сняг"), q("1.02"), Kind::SnowUpTo}};
    FactorSet f = FactorSet::recommended();
    f.of(Kind::Wind, Psi::Psi1) = q("2");
    f.of(Partial::GammaQ) = q("");
    f.of(Partial::Xi) = q("0.85");

    const Result r = combine(a, f, Method::Eq610ab);
    EXPECT_TRUE(r.rows.empty());
    ASSERT_EQ(r.problems.size(), 4u);
    EXPECT_EQ(r.problems[0].field, Field::Permanent);
    EXPECT_EQ(r.problems[0].row, 1);
    EXPECT_EQ(r.problems[1].field, Field::Variable);
    EXPECT_EQ(r.problems[1].row, 0);
    EXPECT_EQ(str(r.problems[1].reason), "Товарът не може да е отрицателен");
    EXPECT_EQ(r.problems[2].field, Field::Psi);
    EXPECT_EQ(r.problems[2].kind, Kind::Wind);
    EXPECT_EQ(r.problems[2].psi, Psi::Psi1);
    EXPECT_EQ(r.problems[3].field, Field::Partial);
    EXPECT_EQ(r.problems[3].partial, Partial::GammaQ);
}

// --- Worked combinations ----------------------------------------------------

// A floor: slab 1.52 and finishes 4.50 kN/m2 (ΣGk = 6.02), imposed category A
// 2.0 kN/m2 (ψ 0.7 / 0.5 / 0.3).
Actions floorActions(bool finishesFavourable = false) {
    return {{{q("Плоча"), q("1.52")}, {q("Настилка"), q("4.50"), finishesFavourable}},
            {{q("полезен"), q("2.0"), Kind::ImposedA}}};
}
// A roof: Gk 1.10; snow at or below 1000 m 1.02 (ψ 0.50 / 0.20 / 0), wind 0.6
// (ψ 0.6 / 0.2 / 0), imposed category H 0.4 (ψ 0 / 0 / 0), all kN/m2.
Actions roofActions() {
    return {{{q("Покрив"), q("1.10")}},
            {{q("сняг"), q("1.02"), Kind::SnowUpTo},
             {q("вятър"), q("0.6"), Kind::Wind},
             {q("покрив"), q("0.4"), Kind::ImposedH}}};
}
// A wall's line load: Gk 8.60 kN/m, from the floor category B 3.20 kN/m (ψ 0.7 / 0.5 / 0.3).
Actions wallActions(bool favourable = false) {
    return {{{q("Стена"), q("8.60"), favourable}}, {{q("от плочата"), q("3.20"), Kind::ImposedB}}};
}
Actions wallAlone(bool favourable = false) { return {{{q("Стена"), q("8.60"), favourable}}, {}}; }

struct Expected {
    const char* name;
    const char* exact;  // the hand-worked decimal value, as FloatToStr writes the Extended value
    bool governing;
};

struct Worked {
    const char* what;
    Actions actions;
    Method method;
    std::vector<Expected> rows;
    std::function<void(FactorSet&)> factors = [](FactorSet&) {};
};

TEST(Combinations, WorkedByHand) {
    // Recommended factors: γG,sup 1.35, γG,inf 1.00, γQ 1.50, ξ 0.85, so
    // ξ·γG,sup = 1.1475.
    const Worked cases[] = {
        {"floor, 6.10",
         floorActions(),
         Method::Eq610,
         {
             // 1.35 × 6.02 = 8.127; + 1.50 × 2.0 = 3.0 -> 11.127
             {"ULS 6.10, водещо: полезен", "11.127", true},
             {"SLS 6.14b, водещо: полезен", "8.02", true},   // 6.02 + 2.0
             {"SLS 6.15b, водещо: полезен", "7.02", false},  // 6.02 + 0.5 × 2.0
             {"SLS 6.16b", "6.62", false},                   // 6.02 + 0.3 × 2.0
         }},
        {"floor, 6.10a/b",
         floorActions(),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "10.227", true},  // 8.127 + 1.50 × 0.7 × 2.0 = 8.127 + 2.1
                                             // 1.1475 × 6.02 = 6.90795; + 3.0 -> 9.90795
             {"ULS 6.10b, водещо: полезен", "9.90795", false},
             {"SLS 6.14b, водещо: полезен", "8.02", true},
             {"SLS 6.15b, водещо: полезен", "7.02", false},
             {"SLS 6.16b", "6.62", false},
         }},
        {"floor, 6.10, the finishes favourable",
         floorActions(true),
         Method::Eq610,
         {
             {"ULS 6.10, водещо: полезен", "11.127", true},
             // 1.35 × 1.52 = 2.052; + 1.00 × 4.50; + 3.0 -> 9.552
             {"ULS 6.10, водещо: полезен, γG,inf", "9.552", false},
             {"SLS 6.14b, водещо: полезен", "8.02", true},
             {"SLS 6.15b, водещо: полезен", "7.02", false},
             {"SLS 6.16b", "6.62", false},
         }},
        {"floor, 6.10a/b, the finishes favourable",
         floorActions(true),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "10.227", true},
             {"ULS 6.10a, γG,inf", "8.652", false},  // 2.052 + 4.50 + 2.1
             {"ULS 6.10b, водещо: полезен", "9.90795", false},
             // ξ on the unfavourable action only: 1.1475 × 1.52 = 1.7442; + 1.00 × 4.50 + 3.0 -> 9.2442
             {"ULS 6.10b, водещо: полезен, γG,inf", "9.2442", false},
             {"SLS 6.14b, водещо: полезен", "8.02", true},
             {"SLS 6.15b, водещо: полезен", "7.02", false},
             {"SLS 6.16b", "6.62", false},
         }},
        {"floor, 6.10a/b, γQ 1.30 and ψ0 0.5 typed for category A",
         floorActions(),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "9.427", false},                    // 8.127 + 1.30 × 0.5 × 2.0
             {"ULS 6.10b, водещо: полезен", "9.50795", true},  // 6.90795 + 1.30 × 2.0
             {"SLS 6.14b, водещо: полезен", "8.02", true},
             {"SLS 6.15b, водещо: полезен", "7.02", false},
             {"SLS 6.16b", "6.62", false},
         },
         [](FactorSet& f) {
             f.of(Partial::GammaQ) = q("1.30");
             f.of(Kind::ImposedA, Psi::Psi0) = q("0.5");
         }},
        {"roof, 6.10",
         roofActions(),
         Method::Eq610,
         {
             // 1.35 × 1.10 = 1.485. Snow leading: + 1.50 × 1.02 = 1.53, + 1.50 × 0.6 × 0.6
             // = 0.54, + 1.50 × 0 × 0.4 = 0 -> 3.555 (the Extended sum lies
             // 6E-20 above 3.555; held in a double it is written 3.555).
             {"ULS 6.10, водещо: сняг", "3.555", true},
             // Wind leading: 1.485 + 1.50 × 0.6 = 0.9 + 1.50 × 0.50 × 1.02 = 0.765 + 0 -> 3.15
             {"ULS 6.10, водещо: вятър", "3.15", false},
             // Roof leading: 1.485 + 1.50 × 0.4 = 0.6 + 0.765 + 0.54 -> 3.39
             {"ULS 6.10, водещо: покрив", "3.39", false},
             {"SLS 6.14b, водещо: сняг", "2.48", true},     // 1.10 + 1.02 + 0.6 × 0.6 + 0 × 0.4
             {"SLS 6.14b, водещо: вятър", "2.21", false},   // 1.10 + 0.6 + 0.50 × 1.02 + 0
             {"SLS 6.14b, водещо: покрив", "2.37", false},  // 1.10 + 0.4 + 0.51 + 0.36
             {"SLS 6.15b, водещо: сняг", "1.304", false},   // 1.10 + 0.20 × 1.02 + 0 + 0
             {"SLS 6.15b, водещо: вятър", "1.22", false},   // 1.10 + 0.2 × 0.6 + 0 + 0
             {"SLS 6.15b, водещо: покрив", "1.1", false},   // 1.10 + 0 × 0.4 + 0 + 0
             {"SLS 6.16b", "1.1", false},                   // every ψ2 is 0
         }},
        {"roof, 6.10a/b",
         roofActions(),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "2.79", false},  // 1.485 + 0.765 + 0.54 + 0
                                            // 1.1475 × 1.10 = 1.26225; + 1.53 + 0.54 + 0 -> 3.33225
             {"ULS 6.10b, водещо: сняг", "3.33225", true},
             {"ULS 6.10b, водещо: вятър", "2.92725", false},   // 1.26225 + 0.9 + 0.765 + 0
             {"ULS 6.10b, водещо: покрив", "3.16725", false},  // 1.26225 + 0.6 + 0.765 + 0.54
             {"SLS 6.14b, водещо: сняг", "2.48", true},
             {"SLS 6.14b, водещо: вятър", "2.21", false},
             {"SLS 6.14b, водещо: покрив", "2.37", false},
             {"SLS 6.15b, водещо: сняг", "1.304", false},
             {"SLS 6.15b, водещо: вятър", "1.22", false},
             {"SLS 6.15b, водещо: покрив", "1.1", false},
             {"SLS 6.16b", "1.1", false},
         }},
        {"wall, 6.10",
         wallActions(),
         Method::Eq610,
         {
             {"ULS 6.10, водещо: от плочата", "16.41", true},   // 1.35 × 8.60 = 11.61; + 1.50 × 3.20 = 4.8
             {"SLS 6.14b, водещо: от плочата", "11.8", true},   // 8.60 + 3.20
             {"SLS 6.15b, водещо: от плочата", "10.2", false},  // 8.60 + 0.5 × 3.20
             {"SLS 6.16b", "9.56", false},                      // 8.60 + 0.3 × 3.20
         }},
        {"wall, 6.10a/b, favourable",
         wallActions(true),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "14.97", true},           // 11.61 + 1.50 × 0.7 × 3.20 = 11.61 + 3.36
             {"ULS 6.10a, γG,inf", "11.96", false},  // 1.00 × 8.60 + 3.36
                                                     // 1.1475 × 8.60 = 9.8685; + 4.8 -> 14.6685
             {"ULS 6.10b, водещо: от плочата", "14.6685", false},
             {"ULS 6.10b, водещо: от плочата, γG,inf", "13.4", false},  // 1.00 × 8.60 + 4.8, no ξ
             {"SLS 6.14b, водещо: от плочата", "11.8", true},
             {"SLS 6.15b, водещо: от плочата", "10.2", false},
             {"SLS 6.16b", "9.56", false},
         }},
        {"wall and a wind of 0, 6.10",
         [] {
             Actions a = wallActions();
             a.variable.push_back({q("вятър"), q("0"), Kind::Wind});
             return a;
         }(),
         Method::Eq610,
         {
             {"ULS 6.10, водещо: от плочата", "16.41", true},   // 11.61 + 4.8 + 1.50 × 0.6 × 0
             {"ULS 6.10, водещо: вятър", "14.97", false},       // 11.61 + 1.50 × 0 + 3.36
             {"SLS 6.14b, водещо: от плочата", "11.8", true},   // 8.60 + 3.20 + 0.6 × 0
             {"SLS 6.14b, водещо: вятър", "10.84", false},      // 8.60 + 0 + 0.7 × 3.20
             {"SLS 6.15b, водещо: от плочата", "10.2", false},  // 8.60 + 1.6 + 0 × 0
             {"SLS 6.15b, водещо: вятър", "9.56", false},       // 8.60 + 0.2 × 0 + 0.3 × 3.20
             {"SLS 6.16b", "9.56", false},
         }},
        {"wall alone, 6.10",
         wallAlone(),
         Method::Eq610,
         {
             {"ULS 6.10", "11.61", true},
             {"SLS 6.14b", "8.6", true},
             {"SLS 6.15b", "8.6", false},
             {"SLS 6.16b", "8.6", false},
         }},
        {"wall alone, 6.10a/b",
         wallAlone(),
         Method::Eq610ab,
         {
             {"ULS 6.10a", "11.61", true},
             {"ULS 6.10b", "9.8685", false},
             {"SLS 6.14b", "8.6", true},
             {"SLS 6.15b", "8.6", false},
             {"SLS 6.16b", "8.6", false},
         }},
        {"wall alone, 6.10, favourable",
         wallAlone(true),
         Method::Eq610,
         {
             {"ULS 6.10", "11.61", true},
             {"ULS 6.10, γG,inf", "8.6", false},
             {"SLS 6.14b", "8.6", true},
             {"SLS 6.15b", "8.6", false},
             {"SLS 6.16b", "8.6", false},
         }},
        {"nothing at all", Actions{}, Method::Eq610ab, {}},
    };
    for (const Worked& c : cases) {
        FactorSet f = FactorSet::recommended();
        c.factors(f);
        const Result r = combine(c.actions, f, c.method);
        EXPECT_TRUE(r.problems.empty()) << c.what;
        ASSERT_EQ(r.rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const Row& row = r.rows[i];
            const Expected& e = c.rows[i];
            EXPECT_EQ(str(row.name), e.name) << c.what << ", row " << i;
            EXPECT_EQ(FloatToStr(row.value), e.exact) << c.what << ": " << e.name;
            EXPECT_EQ(str(row.text), e.exact) << c.what << ": " << e.name;  // written unrounded
            EXPECT_EQ(row.governing, e.governing) << c.what << ": " << e.name;
        }
    }
}

TEST(Combinations, ExpressionsAndFormulas) {
    struct Case {
        Actions actions;
        Method method;
        const char* name;
        const char* expression;
        const char* formula;
    };
    Actions blanks = wallActions();
    blanks.permanent[0].value = q(" 8.60 ");
    blanks.variable[0].value = q("3.2  ");
    const Case cases[] = {
        {floorActions(), Method::Eq610, "ULS 6.10, водещо: полезен", "1.35 × 6.02 + 1.50 × 2.0",
         "γG,sup·ΣGk + γQ·Qk,1"},
        {floorActions(true), Method::Eq610ab, "ULS 6.10b, водещо: полезен, γG,inf",
         "0.85 × 1.35 × 1.52 + 1.00 × 4.50 + 1.50 × 2.0", "ξ·γG,sup·ΣGk,sup + γG,inf·ΣGk,inf + γQ·Qk,1"},
        {floorActions(), Method::Eq610, "SLS 6.16b", "6.02 + 0.3 × 2.0", "ΣGk + Σ ψ2,i·Qk,i"},
        {roofActions(), Method::Eq610, "ULS 6.10, водещо: сняг",
         "1.35 × 1.10 + 1.50 × 1.02 + 1.50 × 0.6 × 0.6 + 1.50 × 0 × 0.4", "γG,sup·ΣGk + γQ·Qk,1 + Σ γQ·ψ0,i·Qk,i"},
        // the leading action first, the others in row order
        {roofActions(), Method::Eq610, "ULS 6.10, водещо: вятър",
         "1.35 × 1.10 + 1.50 × 0.6 + 1.50 × 0.50 × 1.02 + 1.50 × 0 × 0.4", "γG,sup·ΣGk + γQ·Qk,1 + Σ γQ·ψ0,i·Qk,i"},
        {roofActions(), Method::Eq610ab, "ULS 6.10a",
         "1.35 × 1.10 + 1.50 × 0.50 × 1.02 + 1.50 × 0.6 × 0.6 + 1.50 × 0 × 0.4", "γG,sup·ΣGk + Σ γQ·ψ0,i·Qk,i"},
        {roofActions(), Method::Eq610ab, "SLS 6.14b, водещо: покрив", "1.10 + 0.4 + 0.50 × 1.02 + 0.6 × 0.6",
         "ΣGk + Qk,1 + Σ ψ0,i·Qk,i"},
        {roofActions(), Method::Eq610ab, "SLS 6.15b, водещо: вятър", "1.10 + 0.2 × 0.6 + 0 × 1.02 + 0 × 0.4",
         "ΣGk + ψ1,1·Qk,1 + Σ ψ2,i·Qk,i"},
        {wallAlone(), Method::Eq610ab, "ULS 6.10b", "0.85 × 1.35 × 8.60", "ξ·γG,sup·ΣGk"},
        {wallAlone(true), Method::Eq610, "ULS 6.10, γG,inf", "1.00 × 8.60", "γG,inf·ΣGk,inf"},
        {blanks, Method::Eq610, "SLS 6.14b, водещо: от плочата", "8.60 + 3.2", "ΣGk + Qk,1"},
        {Actions{{}, {{q(""), q("2"), Kind::Wind}}}, Method::Eq610, "ULS 6.10, водещо: Q1", "1.50 × 2", "γQ·Qk,1"},
    };
    for (const Case& c : cases) {
        const Result r = combine(c.actions, FactorSet::recommended(), c.method);
        const auto row =
            std::find_if(r.rows.begin(), r.rows.end(), [&](const Row& x) { return str(x.name) == c.name; });
        ASSERT_NE(row, r.rows.end()) << c.name;
        EXPECT_EQ(str(row->expression), c.expression) << c.name;
        EXPECT_EQ(str(row->formula), c.formula) << c.name;
    }
}

TEST(Combinations, ValueBeyondADoubleIsWrittenFromTheExtended) {
    // 1.35 × 1e308 does not fit in a double, so it is written from the
    // Extended value; 1e308 itself fits.
    const Result r = combine(Actions{{{q("G"), q("1e308")}}, {}}, FactorSet::recommended(), Method::Eq610);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(str(r.rows[0].text), "1.35E308");
    EXPECT_EQ(str(r.rows[3].text), "1E308");
}

// --- Properties over generated actions --------------------------------------

// Texts with up to three decimals, from 0 to 50, now and then 0.
QString loadText(std::mt19937& rng) {
    const int thousandths =
        std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? 0 : std::uniform_int_distribution<int>(0, 50000)(rng);
    const int decimals = std::uniform_int_distribution<int>(0, 3)(rng);
    const int step[] = {1000, 100, 10, 1};
    const int v = thousandths / step[decimals] * step[decimals];
    QString t = QString::number(v / 1000);
    if (decimals > 0)
        t += QLatin1Char('.') + QString::number(v % 1000).rightJustified(3, QLatin1Char('0')).left(decimals);
    return t;
}

Actions generated(std::mt19937& rng) {
    Actions a;
    const int permanent = std::uniform_int_distribution<int>(0, 3)(rng);
    const int variable = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < permanent; ++i)
        a.permanent.push_back(
            {QStringLiteral("G%1").arg(i + 1), loadText(rng), std::uniform_int_distribution<int>(0, 3)(rng) == 0});
    for (int i = 0; i < variable; ++i)
        a.variable.push_back({QStringLiteral("Q%1").arg(i + 1), loadText(rng),
                              static_cast<Kind>(std::uniform_int_distribution<int>(0, kKindCount - 1)(rng))});
    return a;
}

TEST(CombinationsProperties, NoCombinationFallsBelowTheQuasiPermanentOne) {
    std::mt19937 rng(1990);
    for (int n = 0; n < 2000; ++n) {
        const Actions a = generated(rng);
        for (Method m : {Method::Eq610, Method::Eq610ab}) {
            const Result r = combine(a, FactorSet::recommended(), m);
            if (a.permanent.empty() && a.variable.empty()) continue;
            ASSERT_FALSE(r.rows.empty());
            const Row& quasi = r.rows.back();
            ASSERT_EQ(quasi.eq, Eq::Eq616b);
            for (const Row& row : r.rows)
                ASSERT_GE(row.value, quasi.value)
                    << str(row.name) << ": " << str(row.expression) << " < " << str(quasi.expression);
        }
    }
}

TEST(CombinationsProperties, TheOrderOfTheVariableActionsChangesNoResult) {
    // The rows as a set: name, value to the last bit, shown text; and the
    // governing values (of equal rows the first is marked, which may be another).
    using Key = std::tuple<std::string, std::string, std::string>;
    auto keys = [](const Result& r, std::vector<Key>& out, std::string& ulsGoverning, std::string& slsGoverning) {
        for (const Row& row : r.rows) {
            const veltora::ExtendedBits b = veltora::BitsOf(row.value);
            out.emplace_back(str(row.name), std::to_string(b.mantissa) + "/" + std::to_string(b.signExponent),
                             str(row.text));
            if (row.governing)
                (limitStateOf(row.eq) == LimitState::Ultimate ? ulsGoverning : slsGoverning) = FloatToStr(row.value);
        }
        std::sort(out.begin(), out.end());
    };
    std::mt19937 rng(2002);
    int shuffled = 0;
    for (int n = 0; n < 2000; ++n) {
        const Actions a = generated(rng);
        Actions b = a;
        std::shuffle(b.variable.begin(), b.variable.end(), rng);
        std::vector<int> order;
        for (const VariableAction& v : b.variable) order.push_back(v.name.mid(1).toInt());
        if (!std::is_sorted(order.begin(), order.end())) ++shuffled;
        for (Method m : {Method::Eq610, Method::Eq610ab}) {
            std::vector<Key> ka, kb;
            std::string ua, sa, ub, sb;
            keys(combine(a, FactorSet::recommended(), m), ka, ua, sa);
            keys(combine(b, FactorSet::recommended(), m), kb, ub, sb);
            ASSERT_EQ(ka, kb) << "case " << n;
            ASSERT_EQ(ua, ub) << "case " << n;
            ASSERT_EQ(sa, sb) << "case " << n;
        }
    }
    EXPECT_GT(shuffled, 500);  // the generator did reorder most lists of two or more
}

}  // namespace
