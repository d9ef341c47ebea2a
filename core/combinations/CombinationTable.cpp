#include "combinations/CombinationTable.h"

#include "base/Look.h"

#include <set>

namespace veltora::combinations {

QStringList unitItems() {
    return {QStringLiteral("kN/m2 — на квадратен метър"), QStringLiteral("kN/m — на линеен метър")};
}

QString unitText(Unit unit) { return unit == Unit::PerMetre ? QStringLiteral("kN/m") : QStringLiteral("kN/m2"); }

QStringList methodItems() { return {QStringLiteral("6.10"), QStringLiteral("6.10a и 6.10b — по-неблагоприятната")}; }

QString windowTitle() { return QStringLiteral("Комбинации на натоварванията (БДС EN 1990)"); }

QString resultsTitle(Unit unit) { return QStringLiteral("Комбинации на натоварванията, ") + unitText(unit); }

GridLook resultsLook() {
    GridLook l = bandedLook({330, 370, 124, 82}, 64);
    l.fontPixelSize = 11;
    return l;
}

namespace {

const char* const kGoverningUls = "◄ ULS";
const char* const kGoverningSls = "◄ SLS";

const Row* rowAt(const Result& result, int row) {
    const int i = row - 1;
    return i >= 0 && i < static_cast<int>(result.rows.size()) ? &result.rows[static_cast<std::size_t>(i)] : nullptr;
}

QString kindOf(Eq eq) {
    const QString name = combinationName(eq);
    return name.left(1).toUpper() + name.mid(1) + QStringLiteral(" комбинация");
}

QString actionName(const QString& name, const char* symbol, std::size_t i) {
    const QString n = name.trimmed();
    return n.isEmpty() ? QString::fromUtf8(symbol) + QString::number(i + 1) : n;
}

}  // namespace

void fillResults(TextGrid& g, const Result& result, Unit unit) {
    g.setRowCount(1 + static_cast<int>(result.rows.size()));
    g.setCell(kNameCol, 0, QStringLiteral("Комбинация"));
    g.setCell(kExpressionCol, 0, QStringLiteral("Израз"));
    g.setCell(kValueCol, 0, QStringLiteral("Стойност [%1]").arg(unitText(unit)));
    g.setCell(kGoverningCol, 0, QStringLiteral("Меродавна"));
    int r = 1;
    for (const Row& row : result.rows) {
        g.setCell(kNameCol, r, row.name);
        g.setCell(kExpressionCol, r, row.expression);
        g.setCell(kValueCol, r, row.text);
        const bool uls = limitStateOf(row.eq) == LimitState::Ultimate;
        g.setCell(kGoverningCol, r, row.governing ? QString::fromUtf8(uls ? kGoverningUls : kGoverningSls) : QString());
        ++r;
    }
}

QString explainResult(const Result& result, int col, int row) {
    const Row* r = rowAt(result, row);
    if (!r || col < 0 || col >= kResultColumns) return {};
    QString text =
        kindOf(r->eq) + QStringLiteral(", израз (%1) на БДС EN 1990").arg(QString::fromLatin1(eqNumber(r->eq)));
    if (r->inferior) text += QStringLiteral(", благоприятните постоянни въздействия с γG,inf");
    text +=
        QStringLiteral(":\n") + r->formula + QStringLiteral("\n= ") + r->expression + QStringLiteral(" = ") + r->text;
    if (col == kGoverningCol && r->governing)
        text = (limitStateOf(r->eq) == LimitState::Ultimate
                    ? QStringLiteral("Меродавна за ULS: най-голямата стойност на основните комбинации.\n")
                    : QStringLiteral("Меродавна за SLS: най-голямата стойност на характеристичните комбинации.\n")) +
               text;
    return text;
}

TableInputs inputs(const Actions& actions, const FactorSet& factors, Method method, Unit unit) {
    TableInputs out;
    const QString u = unitText(unit);
    for (std::size_t i = 0; i < actions.permanent.size(); ++i) {
        const PermanentAction& g = actions.permanent[i];
        QString value = actionName(g.name, "G", i) + QLatin1Char(' ') + g.value.trimmed() + QLatin1Char(' ') + u;
        if (g.favourable) value += QStringLiteral(" (благоприятно)");
        out << TableInput{QStringLiteral("Постоянно въздействие"), value};
    }
    std::set<int> kinds;
    for (std::size_t i = 0; i < actions.variable.size(); ++i) {
        const VariableAction& q = actions.variable[i];
        kinds.insert(static_cast<int>(q.kind));
        out << TableInput{QStringLiteral("Променливо въздействие"),
                          actionName(q.name, "Q", i) + QLatin1Char(' ') + q.value.trimmed() + QLatin1Char(' ') + u +
                              QStringLiteral(" (") + QString::fromUtf8(kindData(q.kind).name) + QLatin1Char(')')};
    }
    out << TableInput{QStringLiteral("ULS"),
                      method == Method::Eq610 ? QStringLiteral("израз 6.10") : QStringLiteral("изрази 6.10a и 6.10b")};

    // The factors the rows use, as the set holds them, each group marked.
    auto marked = [](bool recommended, const QString& table) {
        return recommended ? QStringLiteral(" (препоръчителни, БДС EN 1990, ") + table + QLatin1Char(')')
                           : QStringLiteral(" (не всички препоръчителни, вж. БДС EN 1990, ") + table + QLatin1Char(')');
    };
    QStringList symbols, values;
    bool partialsRecommended = true;
    for (const PartialData& p : kPartials) {
        symbols << QString::fromUtf8(p.symbol);
        values << factors.of(p.partial).trimmed();
        partialsRecommended = partialsRecommended && isRecommended(factors, p.partial);
    }
    out << TableInput{symbols.join(QStringLiteral(", ")),
                      values.join(QStringLiteral(", ")) + marked(partialsRecommended, QStringLiteral("табл. A1.2(B)"))};
    for (const int k : kinds) {
        const Kind kind = static_cast<Kind>(k);
        QStringList psi;
        bool recommended = true;
        for (int p = 0; p < kPsiCount; ++p) {
            psi << factors.of(kind, static_cast<Psi>(p)).trimmed();
            recommended = recommended && isRecommended(factors, kind, static_cast<Psi>(p));
        }
        out << TableInput{QStringLiteral("ψ0, ψ1, ψ2 — ") + QString::fromUtf8(kindData(kind).name),
                          psi.join(QStringLiteral(", ")) + marked(recommended, QStringLiteral("табл. A1.1"))};
    }
    for (const FactorDifference& d : differences(factors))
        out << TableInput{QStringLiteral("Различна от препоръчителната"),
                          QStringLiteral("%1: %2 (препоръчителна стойност %3)").arg(d.factor, d.value, d.recommended)};
    return out;
}

QString differenceSummary(const FactorSet& factors) {
    const std::vector<FactorDifference> diffs = differences(factors);
    if (diffs.empty()) return QStringLiteral("Всички коефициенти са препоръчителните стойности на БДС EN 1990.");
    QStringList parts;
    for (const FactorDifference& d : diffs) {
        const QString value = d.value.isEmpty() ? QStringLiteral("(празно)") : d.value;
        parts << QStringLiteral("%1 %2 (%3)").arg(d.factor, value, d.recommended);
    }
    return QStringLiteral("Различни от препоръчителните: ") + parts.join(QStringLiteral("; "));
}

}  // namespace veltora::combinations
