// The combinations window's data without widgets: the results table written
// from the rows, its tool tips, the inputs its printouts state, the line that
// names the typed factors, and the actions read from the slab window's and
// the wind and snow window's tables.
#include "combinations/CombinationTable.h"
#include "combinations/Sources.h"

#include "slabs/SlabTables.h"
#include "windsnow/WindSnow.h"

#include <gtest/gtest.h>

#include <functional>

namespace comb = veltora::combinations;
using veltora::TextGrid;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }
std::string str(const QString& s) { return s.toStdString(); }

comb::Actions floor() {
    return {{{q("Плоча"), q("1.52")}, {q("Настилка"), q("4.50")}}, {{q("полезен"), q("2.0"), comb::Kind::ImposedA}}};
}

TEST(CombinationTable, ResultsTableFollowsTheRows) {
    TextGrid g(comb::kResultColumns, 1);
    g.setFixed(0, 1);
    const comb::Result r = comb::combine(floor(), comb::FactorSet::recommended(), comb::Method::Eq610);
    comb::fillResults(g, r, comb::Unit::PerSquareMetre);
    const char* expected[][comb::kResultColumns] = {
        {"Комбинация", "Израз", "Стойност [kN/m2]", "Меродавна"},
        {"ULS 6.10, водещо: полезен", "1.35 × 6.02 + 1.50 × 2.0", "11.127", "◄ ULS"},
        {"SLS 6.14b, водещо: полезен", "6.02 + 2.0", "8.02", "◄ SLS"},
        {"SLS 6.15b, водещо: полезен", "6.02 + 0.5 × 2.0", "7.02", ""},
        {"SLS 6.16b", "6.02 + 0.3 × 2.0", "6.62", ""},
    };
    ASSERT_EQ(g.rows(), 5);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < comb::kResultColumns; ++col)
            EXPECT_EQ(str(g.cell(col, row)), expected[row][col]) << col << "," << row;

    // The line load's unit; a bad text leaves the heading row alone.
    comb::Actions bad = floor();
    bad.variable[0].value = q("2,0");
    comb::fillResults(g, comb::combine(bad, comb::FactorSet::recommended(), comb::Method::Eq610), comb::Unit::PerMetre);
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(str(g.cell(comb::kValueCol, 0)), "Стойност [kN/m]");
}

TEST(CombinationTable, ToolTipsOfTheCells) {
    comb::Actions a = floor();
    a.permanent[1].favourable = true;
    const comb::Result r = comb::combine(a, comb::FactorSet::recommended(), comb::Method::Eq610ab);
    struct Case {
        int col, row;
        const char* tip;  // empty: none
    };
    const Case cases[] = {
        {comb::kValueCol, 1,
         "Основна комбинация, израз (6.10a) на БДС EN 1990:\nγG,sup·ΣGk + Σ γQ·ψ0,i·Qk,i\n"
         "= 1.35 × 6.02 + 1.50 × 0.7 × 2.0 = 10.227"},
        {comb::kGoverningCol, 1,
         "Меродавна за ULS: най-голямата стойност на основните комбинации.\n"
         "Основна комбинация, израз (6.10a) на БДС EN 1990:\nγG,sup·ΣGk + Σ γQ·ψ0,i·Qk,i\n"
         "= 1.35 × 6.02 + 1.50 × 0.7 × 2.0 = 10.227"},
        {comb::kNameCol, 2,
         "Основна комбинация, израз (6.10a) на БДС EN 1990, благоприятните постоянни въздействия с γG,inf:\n"
         "γG,sup·ΣGk,sup + γG,inf·ΣGk,inf + Σ γQ·ψ0,i·Qk,i\n= 1.35 × 1.52 + 1.00 × 4.50 + 1.50 × 0.7 × 2.0 = 8.652"},
        {comb::kExpressionCol, 7,
         "Квазипостоянна комбинация, израз (6.16b) на БДС EN 1990:\nΣGk + Σ ψ2,i·Qk,i\n= 6.02 + 0.3 × 2.0 = 6.62"},
        {comb::kValueCol, 0, ""},  // the headings
        {comb::kValueCol, 8, ""},  // below the last row
        {comb::kResultColumns, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(str(comb::explainResult(r, c.col, c.row)), c.tip) << c.col << "," << c.row;
}

TEST(CombinationTable, InputsStateTheActionsTheChoiceAndEveryFactorUsed) {
    comb::Actions a = floor();
    a.permanent[1].favourable = true;
    a.permanent.push_back({q("  "), q(" 0.3 ")});  // no name: named by its place
    a.variable.push_back({q("сняг"), q("1.02"), comb::Kind::SnowUpTo});
    comb::FactorSet f = comb::FactorSet::recommended();
    f.of(comb::Partial::GammaQ) = q("1.30");
    const QStringList lines = [&] {
        QStringList out;
        for (const veltora::TableInput& in : comb::inputs(a, f, comb::Method::Eq610ab, comb::Unit::PerSquareMetre))
            out << in.line();
        return out;
    }();
    const QStringList expected{
        q("Постоянно въздействие: Плоча 1.52 kN/m2"),
        q("Постоянно въздействие: Настилка 4.50 kN/m2 (благоприятно)"),
        q("Постоянно въздействие: G3 0.3 kN/m2"),
        q("Променливо въздействие: полезен 2.0 kN/m2 (Категория A — жилищни площи)"),
        q("Променливо въздействие: сняг 1.02 kN/m2 (Сняг, надморска височина до 1000 m)"),
        q("ULS: изрази 6.10a и 6.10b"),
        q("γG,sup, γG,inf, γQ, ξ: 1.35, 1.00, 1.30, 0.85 (не всички препоръчителни, вж. БДС EN 1990, табл. A1.2(B))"),
        q("ψ0, ψ1, ψ2 — Категория A — жилищни площи: 0.7, 0.5, 0.3 (препоръчителни, БДС EN 1990, табл. A1.1)"),
        q("ψ0, ψ1, ψ2 — Сняг, надморска височина до 1000 m: 0.50, 0.20, 0 (препоръчителни, БДС EN 1990, табл. A1.1)"),
        q("Различна от препоръчителната: γQ: 1.30 (препоръчителна стойност 1.50)"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(CombinationTable, DifferenceSummary) {
    struct Case {
        const char* what;
        std::function<void(comb::FactorSet&)> change;
        const char* summary;
    };
    const Case cases[] = {
        {"recommended", [](comb::FactorSet&) {}, "Всички коефициенти са препоръчителните стойности на БДС EN 1990."},
        {"the same values written otherwise",
         [](comb::FactorSet& f) {
             f.of(comb::Partial::GammaQ) = q("1.5");
             f.of(comb::Kind::Wind, comb::Psi::Psi0) = q(" 0.60 ");
         },
         "Всички коефициенти са препоръчителните стойности на БДС EN 1990."},
        {"two typed, in table order",
         [](comb::FactorSet& f) {
             f.of(comb::Partial::Xi) = q("1");
             f.of(comb::Kind::SnowUpTo, comb::Psi::Psi2) = q("0.2");
         },
         "Различни от препоръчителните: ψ2, Сняг, надморска височина до 1000 m 0.2 (0); ξ 1 (0.85)"},
        {"an empty field", [](comb::FactorSet& f) { f.of(comb::Partial::GammaGInf) = QString(); },
         "Различни от препоръчителните: γG,inf (празно) (1.00)"},
    };
    for (const Case& c : cases) {
        comb::FactorSet f = comb::FactorSet::recommended();
        c.change(f);
        EXPECT_EQ(str(comb::differenceSummary(f)), c.summary) << c.what;
    }
}

TEST(CombinationSources, TheSlabWindowsFloorAndRooms) {
    TextGrid permanent(veltora::slab::kColumns, veltora::slab::kPermanentRows);
    TextGrid live(veltora::slab::kColumns, veltora::slab::kLiveRows);
    veltora::slab::fillPermanent(permanent);
    veltora::slab::fillLive(live);
    struct Case {
        int row;
        const char* room;
        const char* vn;
        comb::Kind kind;
    };
    const Case cases[] = {
        {1, "Помещения в жил.сгради и хотели", "1.5", comb::Kind::ImposedA},
        {2, "Гаражи за леки автомобили", "2", comb::Kind::ImposedF},
        {3, "Стълбища,балкони,офиси", "3", comb::Kind::ImposedB},
        {4, "Помещения в сграда с места за зрители", "4", comb::Kind::ImposedC},
        {5, "Зали,салони,магазини", "5", comb::Kind::ImposedD},
        {6, "зони на струпване на хора,складове", "7.5", comb::Kind::ImposedE},
        {0, "Помещения в жил.сгради и хотели", "1.5", comb::Kind::ImposedA},  // no room: the first
        {7, "Помещения в жил.сгради и хотели", "1.5", comb::Kind::ImposedA},
    };
    for (const Case& c : cases) {
        const comb::Actions a = comb::fromSlab(permanent, live, c.row);
        ASSERT_EQ(a.permanent.size(), 1u);
        EXPECT_EQ(str(a.permanent[0].name), "Подова конструкция: Замазка, Мазилка, Паркет");
        EXPECT_EQ(str(a.permanent[0].value), "1.52");
        ASSERT_EQ(a.variable.size(), 1u);
        EXPECT_EQ(str(a.variable[0].name), c.room) << c.row;
        EXPECT_EQ(str(a.variable[0].value), c.vn) << c.row;
        EXPECT_EQ(a.variable[0].kind, c.kind) << c.row;
    }
}

TEST(CombinationSources, TheWindAndSnowWindowsCells) {
    namespace ws = veltora::windsnow;
    TextGrid wind(ws::kWindColumns, ws::kWindRows), snow(ws::kSnowColumns, ws::kSnowRows);
    ws::fillWindHeadings(wind);
    ws::fillSnowHeadings(snow);
    ws::fillWind(wind, 26.1);
    ws::fillSnow(snow, 1.28, 1.0);
    // Terrain II at 10 m; α = 30° (row 7) and 45° (row 10: μ1 = 0.8 · 15 / 30 = 0.4 -> s 0.51).
    comb::Actions a = comb::fromWindSnow(wind, 3, 10, snow, 7);
    ASSERT_EQ(a.variable.size(), 2u);
    EXPECT_TRUE(a.permanent.empty());
    EXPECT_EQ(str(a.variable[0].name), "Сняг, s при α = 30°");
    EXPECT_EQ(str(a.variable[0].value), "1.02");
    EXPECT_EQ(a.variable[0].kind, comb::Kind::SnowUpTo);
    EXPECT_EQ(str(a.variable[1].name), "Вятър, qp при z = 10 m, терен II");
    EXPECT_EQ(a.variable[1].value, wind.cell(3, 10));
    EXPECT_EQ(a.variable[1].kind, comb::Kind::Wind);
    EXPECT_EQ(str(comb::fromWindSnow(wind, 3, 10, snow, 10).variable[0].value), "0.51");

    // A heading cell or an empty table gives no action.
    EXPECT_EQ(comb::fromWindSnow(wind, 0, 10, snow, 0).variable.size(), 0u);
    ws::fillSnow(snow, std::nullopt, 1.0);
    a = comb::fromWindSnow(wind, 3, 10, snow, 7);
    ASSERT_EQ(a.variable.size(), 1u);
    EXPECT_EQ(a.variable[0].kind, comb::Kind::Wind);
}

}  // namespace
