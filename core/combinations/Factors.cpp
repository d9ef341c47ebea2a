#include "combinations/Factors.h"

#include "base/Error.h"
#include "number/QtNumText.h"

namespace veltora::combinations {

QStringList kindItems() {
    QStringList out;
    for (const KindData& k : kKinds) out << QString::fromUtf8(k.name);
    return out;
}

FactorSet FactorSet::recommended() {
    FactorSet s;
    for (const KindData& k : kKinds)
        for (int p = 0; p < kPsiCount; ++p) s.of(k.kind, static_cast<Psi>(p)) = QString::fromUtf8(k.psi[p]);
    for (const PartialData& p : kPartials) s.of(p.partial) = QString::fromUtf8(p.value);
    return s;
}

// --- Reading the texts ------------------------------------------------------

namespace {

// A number of the program's number text that a double holds (the tables'
// cells hold their numbers in doubles), or the reason it is not one. The
// range is checked by the callers.
Reading number(const QString& text, const QString& emptyReason) {
    if (text.trimmed().isEmpty()) return {std::nullopt, emptyReason};
    Extended value = 0;
    try {
        value = numberOf(text);
        ToDouble(value);
    } catch (const ConvertError&) {
        return {std::nullopt, QStringLiteral("„%1“ не е число: пишете цифри с десетична точка, напр. 2.5").arg(text)};
    } catch (const Error&) {
        return {std::nullopt, QStringLiteral("Числото е твърде голямо")};
    }
    if (value == 0) value = 0;  // "-0" is zero
    return {value, QString()};
}

}  // namespace

Reading readLoad(const QString& text) {
    Reading r = number(text, QStringLiteral("Въведете стойност — число, нула или по-голямо"));
    if (r.value && *r.value < 0) return {std::nullopt, QStringLiteral("Товарът не може да е отрицателен")};
    return r;
}

Reading readPsi(const QString& text) {
    Reading r = number(text, QStringLiteral("Въведете стойност — число от 0 до 1"));
    if (r.value && (*r.value < 0 || *r.value > 1)) return {std::nullopt, QStringLiteral("ψ трябва да е от 0 до 1")};
    return r;
}

Reading readGamma(const QString& text) {
    Reading r = number(text, QStringLiteral("Въведете стойност — положително число"));
    if (r.value && !(*r.value > 0)) return {std::nullopt, QStringLiteral("Стойността трябва да е по-голяма от нула")};
    return r;
}

Reading readXi(const QString& text) {
    Reading r = number(text, QStringLiteral("Въведете стойност — число над 0, най-много 1"));
    if (r.value && !(*r.value > 0 && *r.value <= 1))
        return {std::nullopt, QStringLiteral("ξ трябва да е по-голямо от 0 и най-много 1")};
    return r;
}

Reading readPartial(Partial p, const QString& text) { return p == Partial::Xi ? readXi(text) : readGamma(text); }

// --- Values other than the recommended ones ---------------------------------

bool isRecommended(const QString& text, const char* recommended) {
    try {
        return numberOf(text) == numberOf(QString::fromUtf8(recommended));
    } catch (const Error&) {
        return false;
    }
}

std::vector<FactorDifference> differences(const FactorSet& set) {
    std::vector<FactorDifference> out;
    for (const KindData& k : kKinds)
        for (int i = 0; i < kPsiCount; ++i) {
            const Psi p = static_cast<Psi>(i);
            const QString& text = set.of(k.kind, p);
            if (isRecommended(text, k.psi[i])) continue;
            out.push_back({QString::fromUtf8(symbolOf(p)) + QStringLiteral(", ") + QString::fromUtf8(k.name),
                           text.trimmed(), QString::fromUtf8(k.psi[i])});
        }
    for (const PartialData& p : kPartials) {
        const QString& text = set.of(p.partial);
        if (isRecommended(text, p.value)) continue;
        out.push_back({QString::fromUtf8(p.symbol), text.trimmed(), QString::fromUtf8(p.value)});
    }
    return out;
}

QStringList differenceLines(const FactorSet& set) {
    QStringList out;
    for (const FactorDifference& d : differences(set))
        out << QStringLiteral("%1: %2 (препоръчителна стойност %3)").arg(d.factor, d.value, d.recommended);
    return out;
}

}  // namespace veltora::combinations
