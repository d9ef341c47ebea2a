#include "combinations/Combinations.h"

#include "base/Error.h"
#include "number/QtNumText.h"

#include <algorithm>
#include <cstddef>

namespace veltora::combinations {

namespace {

// Each expression of EN 1990, in the order of Eq: its number, its
// combination's name and its limit state.
struct EqData {
    const char* number;
    const char* name;
    LimitState state;
};
constexpr EqData kEqs[] = {
    {"6.10", "основна", LimitState::Ultimate},                 // 6.4.3.2 (3)
    {"6.10a", "основна", LimitState::Ultimate},                // 6.4.3.2 (3)
    {"6.10b", "основна", LimitState::Ultimate},                // 6.4.3.2 (3)
    {"6.14b", "характеристична", LimitState::Serviceability},  // 6.5.3 (2) a)
    {"6.15b", "честа", LimitState::Serviceability},            // 6.5.3 (2) b)
    {"6.16b", "квазипостоянна", LimitState::Serviceability},   // 6.5.3 (2) c)
};
const EqData& dataOf(Eq eq) { return kEqs[static_cast<std::size_t>(eq)]; }

}  // namespace

LimitState limitStateOf(Eq eq) { return dataOf(eq).state; }
const char* eqNumber(Eq eq) { return dataOf(eq).number; }
QString combinationName(Eq eq) { return QString::fromUtf8(dataOf(eq).name); }

std::vector<Problem> problems(const Actions& actions, const FactorSet& factors) {
    std::vector<Problem> out;
    for (std::size_t i = 0; i < actions.permanent.size(); ++i) {
        const Reading r = readLoad(actions.permanent[i].value);
        if (!r.value) out.push_back({Field::Permanent, static_cast<int>(i), {}, {}, {}, r.reason});
    }
    for (std::size_t i = 0; i < actions.variable.size(); ++i) {
        const Reading r = readLoad(actions.variable[i].value);
        if (!r.value) out.push_back({Field::Variable, static_cast<int>(i), {}, {}, {}, r.reason});
    }
    for (const KindData& k : kKinds)
        for (int p = 0; p < kPsiCount; ++p) {
            const Reading r = readPsi(factors.of(k.kind, static_cast<Psi>(p)));
            if (!r.value) out.push_back({Field::Psi, -1, k.kind, static_cast<Psi>(p), {}, r.reason});
        }
    for (const PartialData& p : kPartials) {
        const Reading r = readPartial(p.partial, factors.of(p.partial));
        if (!r.value) out.push_back({Field::Partial, -1, {}, {}, p.partial, r.reason});
    }
    return out;
}

QString valueText(Extended value) {
    try {
        return QString::fromStdString(FloatToStr(Extended(ToDouble(value))));
    } catch (const OverflowError&) {
        return QString::fromStdString(FloatToStr(value));
    }
}

namespace {

// A factor: its text as the expression writes it, and its value.
struct Factor {
    QString text;
    Extended value;
};

Factor factorOf(const QString& text) { return {text.trimmed(), numberOf(text)}; }

// One term of a combination: factors times a value, left to right.
struct Term {
    QString text;
    Extended value;
};

Term termOf(const std::vector<Factor>& factors, const Factor& x) {
    QStringList texts;
    Extended value = 0;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        texts << factors[i].text;
        value = i == 0 ? factors[i].value : value * factors[i].value;
    }
    texts << x.text;
    value = factors.empty() ? x.value : value * x.value;
    return {texts.join(QStringLiteral(" × ")), value};
}

// The sum of some permanent actions: one written as typed, several as their
// sum, added in row order.
Factor permanentSum(const std::vector<const PermanentAction*>& group) {
    if (group.size() == 1) return factorOf(group.front()->value);
    Extended sum = 0;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Extended g = numberOf(group[i]->value);
        sum = i == 0 ? g : sum + g;
    }
    return {QString::fromStdString(FloatToStr(sum)), sum};
}

class Builder {
public:
    Builder(const Actions& a, const FactorSet& f) : actions_(a), factors_(f) {
        gammaGSup_ = factorOf(f.of(Partial::GammaGSup));
        gammaGInf_ = factorOf(f.of(Partial::GammaGInf));
        gammaQ_ = factorOf(f.of(Partial::GammaQ));
        xi_ = factorOf(f.of(Partial::Xi));
        for (const PermanentAction& g : a.permanent) {
            all_.push_back(&g);
            (g.favourable ? marked_ : unmarked_).push_back(&g);
        }
    }

    bool hasMarked() const { return !marked_.empty(); }

    // The row of an expression with the given leading action (-1: none), or
    // its γG,inf variant.
    Row row(Eq eq, int leading, bool inferior) const {
        Row r;
        r.eq = eq;
        r.leading = leading;
        r.inferior = inferior;
        r.name = name(eq, leading, inferior);

        QStringList texts, formula;
        Extended value = 0;
        auto addPermanent = [&](const Term& t) {
            texts << t.text;
            value += t.value;
        };
        permanentTerms(eq, inferior, addPermanent, formula);

        // The variable terms: written leading first, then in row order;
        // added smallest first.
        std::vector<Term> variable;
        if (leading >= 0) variable.push_back(termOf(leadingFactors(eq, leading), qk(leading)));
        for (int i = 0; i < static_cast<int>(actions_.variable.size()); ++i)
            if (i != leading) variable.push_back(termOf(accompanyingFactors(eq, i), qk(i)));
        for (const Term& t : variable) texts << t.text;
        std::vector<Extended> values;
        for (const Term& t : variable) values.push_back(t.value);
        std::sort(values.begin(), values.end());
        for (const Extended v : values) value += v;

        if (leading >= 0) formula << leadingFormula(eq);
        if (actions_.variable.size() > (leading >= 0 ? 1u : 0u)) formula << accompanyingFormula(eq);

        r.expression = texts.join(QStringLiteral(" + "));
        r.formula = formula.join(QStringLiteral(" + "));
        r.value = value;
        r.text = valueText(value);
        return r;
    }

private:
    Factor qk(int i) const { return factorOf(actions_.variable[static_cast<std::size_t>(i)].value); }
    Factor psi(int i, Psi p) const {
        return factorOf(factors_.of(actions_.variable[static_cast<std::size_t>(i)].kind, p));
    }

    QString name(Eq eq, int leading, bool inferior) const {
        QString n = QString::fromLatin1(limitStateOf(eq) == LimitState::Ultimate ? "ULS " : "SLS ") +
                    QString::fromLatin1(eqNumber(eq));
        if (leading >= 0) n += QStringLiteral(", водещо: ") + actionName(leading);
        if (inferior) n += QStringLiteral(", γG,inf");
        return n;
    }

    QString actionName(int i) const {
        const QString n = actions_.variable[static_cast<std::size_t>(i)].name.trimmed();
        return n.isEmpty() ? QStringLiteral("Q%1").arg(i + 1) : n;
    }

    // The permanent actions' terms: one group at the row's factor, or in a
    // γG,inf variant the unmarked group at it and the marked one at γG,inf.
    template <class Add>
    void permanentTerms(Eq eq, bool inferior, Add add, QStringList& formula) const {
        std::vector<Factor> supFactors;
        QString supSymbol;
        switch (eq) {
            case Eq::Eq610:
            case Eq::Eq610a:  // 6.10, 6.10a: γG,sup·Gk,sup
                supFactors = {gammaGSup_};
                supSymbol = QStringLiteral("γG,sup·");
                break;
            case Eq::Eq610b:  // 6.10b: ξ·γG,sup·Gk,sup
                supFactors = {xi_, gammaGSup_};
                supSymbol = QStringLiteral("ξ·γG,sup·");
                break;
            default:  // 6.14b, 6.15b, 6.16b: Gk
                break;
        }
        const std::vector<const PermanentAction*>& sup = inferior ? unmarked_ : all_;
        if (!sup.empty()) {
            add(termOf(supFactors, permanentSum(sup)));
            formula << supSymbol + (inferior ? QStringLiteral("ΣGk,sup") : QStringLiteral("ΣGk"));
        }
        if (inferior && !marked_.empty()) {  // γG,inf·Gk,inf
            add(termOf({gammaGInf_}, permanentSum(marked_)));
            formula << QStringLiteral("γG,inf·ΣGk,inf");
        }
    }

    std::vector<Factor> leadingFactors(Eq eq, int i) const {
        switch (eq) {
            case Eq::Eq610:
            case Eq::Eq610b:
                return {gammaQ_};  // 6.10, 6.10b: γQ,1·Qk,1
            case Eq::Eq615b:
                return {psi(i, Psi::Psi1)};  // 6.15b: ψ1,1·Qk,1
            default:
                return {};  // 6.14b: Qk,1
        }
    }

    std::vector<Factor> accompanyingFactors(Eq eq, int i) const {
        switch (eq) {
            case Eq::Eq610:
            case Eq::Eq610a:
            case Eq::Eq610b:
                return {gammaQ_, psi(i, Psi::Psi0)};  // γQ,i·ψ0,i·Qk,i
            case Eq::Eq614b:
                return {psi(i, Psi::Psi0)};  // ψ0,i·Qk,i
            case Eq::Eq615b:
            case Eq::Eq616b:
                return {psi(i, Psi::Psi2)};  // ψ2,i·Qk,i
        }
        return {};
    }

    static QString leadingFormula(Eq eq) {
        switch (eq) {
            case Eq::Eq610:
            case Eq::Eq610b:
                return QStringLiteral("γQ·Qk,1");
            case Eq::Eq614b:
                return QStringLiteral("Qk,1");
            case Eq::Eq615b:
                return QStringLiteral("ψ1,1·Qk,1");
            default:
                return {};
        }
    }

    static QString accompanyingFormula(Eq eq) {
        switch (eq) {
            case Eq::Eq610:
            case Eq::Eq610a:
            case Eq::Eq610b:
                return QStringLiteral("Σ γQ·ψ0,i·Qk,i");
            case Eq::Eq614b:
                return QStringLiteral("Σ ψ0,i·Qk,i");
            case Eq::Eq615b:
            case Eq::Eq616b:
                return QStringLiteral("Σ ψ2,i·Qk,i");
        }
        return {};
    }

    const Actions& actions_;
    const FactorSet& factors_;
    Factor gammaGSup_, gammaGInf_, gammaQ_, xi_;
    std::vector<const PermanentAction*> all_, unmarked_, marked_;
};

}  // namespace

Result combine(const Actions& actions, const FactorSet& factors, Method method) {
    Result result;
    result.problems = problems(actions, factors);
    if (!result.problems.empty() || (actions.permanent.empty() && actions.variable.empty())) return result;

    const Builder b(actions, factors);
    std::vector<Row>& rows = result.rows;
    const int n = static_cast<int>(actions.variable.size());
    // An expression with a leading action: each action in turn, or once with
    // none when there is no variable action.
    auto eachLeading = [&](Eq eq, bool withVariant) {
        auto add = [&](int leading) {
            rows.push_back(b.row(eq, leading, false));
            if (withVariant) rows.push_back(b.row(eq, leading, true));
        };
        if (n == 0) add(-1);
        for (int i = 0; i < n; ++i) add(i);
    };
    const bool variant = b.hasMarked();
    if (method == Method::Eq610) {
        eachLeading(Eq::Eq610, variant);
    } else {
        rows.push_back(b.row(Eq::Eq610a, -1, false));
        if (variant) rows.push_back(b.row(Eq::Eq610a, -1, true));
        eachLeading(Eq::Eq610b, variant);
    }
    eachLeading(Eq::Eq614b, false);
    eachLeading(Eq::Eq615b, false);
    rows.push_back(b.row(Eq::Eq616b, -1, false));

    // The governing rows: the largest value, the first of equal ones.
    auto markLargest = [&](auto belongs) {
        Row* best = nullptr;
        for (Row& r : rows)
            if (belongs(r) && (!best || r.value > best->value)) best = &r;
        if (best) best->governing = true;
    };
    markLargest([](const Row& r) { return limitStateOf(r.eq) == LimitState::Ultimate; });
    markLargest([](const Row& r) { return r.eq == Eq::Eq614b; });
    return result;
}

}  // namespace veltora::combinations
