// The load combinations window offscreen: opened from the slab window and
// from the wind and snow window with their values, rows added, typed and
// removed, a text that is no value marked on its field, the factors typed and
// set back, the choice of expressions and unit, the tool tips, the keys and
// the names screen readers read.
#include "GuiTest.h"
#include "ModalRun.h"
#include "forms/combinations/CombinationsForm.h"
#include "forms/maps/Map.h"
#include "forms/slabs/Plocha.h"

#include "output/TableMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace veltora::test;
namespace comb = veltora::combinations;

namespace {

// Types any text into a field, one key a character (Cyrillic included).
void keys(QWidget* field, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class CombinationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        slab = new TForm2;
        slab->FormCreate();
        form = slab->combinationsFor(1);
        takeErrors();
    }
    void TearDown() override {
        delete slab;
        EXPECT_TRUE(desktop().takeBoxes().isEmpty()) << "a message box was shown";
        EXPECT_TRUE(takeErrors().isEmpty());
    }

    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
        else keys(field, text);
    }
    static bool marked(QWidget* field) { return field->property("invalid").toBool(); }
    // The text of a results cell found by its row's name; empty without such a row.
    QString cellOf(const QString& rowName, int col) {
        const veltora::TextGrid& g = form->cells();
        for (int r = 1; r < g.rows(); ++r)
            if (g.cell(comb::kNameCol, r) == rowName) return g.cell(col, r);
        return {};
    }
    QString valueOf(const QString& rowName) { return cellOf(rowName, comb::kValueCol); }

    TForm2* slab = nullptr;
    TCombinationsForm* form = nullptr;
};

const QString kDwellings = QStringLiteral("Помещения в жил.сгради и хотели");
const QString kUls = QStringLiteral("ULS 6.10, водещо: Помещения в жил.сгради и хотели");

TEST_F(CombinationsTest, OpensWithTheSlabWindowsFloorAndRoom) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Комбинации на натоварванията (БДС EN 1990) — Велтора за плочи"));
    ASSERT_EQ(form->permanentRows.size(), 1u);
    EXPECT_EQ(form->permanentRows[0].name->text(), QStringLiteral("Подова конструкция: Замазка, Мазилка, Паркет"));
    EXPECT_EQ(form->permanentRows[0].value->text(), "1.52");
    EXPECT_FALSE(form->permanentRows[0].favourable->isChecked());
    ASSERT_EQ(form->variableRows.size(), 1u);
    EXPECT_EQ(form->variableRows[0].name->text(), kDwellings);
    EXPECT_EQ(form->variableRows[0].value->text(), "1.5");
    EXPECT_EQ(form->variableRows[0].kind->currentIndex(), static_cast<int>(comb::Kind::ImposedA));
    EXPECT_EQ(form->unit(), comb::Unit::PerSquareMetre);
    EXPECT_EQ(form->method(), comb::Method::Eq610);

    // By hand: 1.35 × 1.52 = 2.052, 1.50 × 1.5 = 2.25 -> 4.302; SLS 1.52 + 1.5,
    // 1.52 + 0.5 × 1.5, 1.52 + 0.3 × 1.5.
    const veltora::TextGrid& g = form->cells();
    ASSERT_EQ(g.rows(), 5);
    const char* expected[][4] = {
        {"Комбинация", "Израз", "Стойност [kN/m2]", "Меродавна"},
        {"ULS 6.10, водещо: Помещения в жил.сгради и хотели", "1.35 × 1.52 + 1.50 × 1.5", "4.302", "◄ ULS"},
        {"SLS 6.14b, водещо: Помещения в жил.сгради и хотели", "1.52 + 1.5", "3.02", "◄ SLS"},
        {"SLS 6.15b, водещо: Помещения в жил.сгради и хотели", "1.52 + 0.5 × 1.5", "2.27", ""},
        {"SLS 6.16b", "1.52 + 0.3 × 1.5", "1.97", ""},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < comb::kResultColumns; ++c)
            EXPECT_EQ(g.cell(c, r), QString::fromUtf8(expected[r][c])) << c << "," << r;
    EXPECT_EQ(form->Label6->text(), QStringLiteral("Всички коефициенти са препоръчителните стойности на БДС EN 1990."));
}

TEST_F(CombinationsTest, EachRoomOfTheLiveTableGivesItsLoadAndKind) {
    struct Case {
        int row;
        const char* value;
        comb::Kind kind;
    };
    const Case cases[] = {
        {2, "2", comb::Kind::ImposedF},   {3, "3", comb::Kind::ImposedB},
        {4, "4", comb::Kind::ImposedC},   {5, "5", comb::Kind::ImposedD},
        {6, "7.5", comb::Kind::ImposedE}, {0, "1.5", comb::Kind::ImposedA}};  // the heading: the first room
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(slab->combinationsFor(c.row), form) << "one window for the slab window";
        ASSERT_EQ(form->variableRows.size(), 1u);
        EXPECT_EQ(form->variableRows[0].value->text(), QString::fromUtf8(c.value));
        EXPECT_EQ(form->variableRows[0].kind->currentIndex(), static_cast<int>(c.kind));
    }
}

TEST_F(CombinationsTest, TheLiveTablesMenuOpensItForTheRoomItOpenedAt) {
    veltora::ui::TableMenu* menu = veltora::ui::TableMenu::of(slab->StringGrid2);
    QAction* item = menu->menu()->actions().first();
    ASSERT_EQ(item->text(), QStringLiteral("Комбинации на натоварванията…"));
    // The menu opened over the garages' row (the second room, rows 22 pixels high).
    menu->popup(QPoint(300, slab->StringGrid2->fixedHeight() + 22 + 11));
    menu->menu()->close();
    QString value;
    QTimer::singleShot(0, form, [&] {
        value = form->variableRows.empty() ? QString() : form->variableRows[0].value->text();
        form->Close();
    });
    item->trigger();
    EXPECT_EQ(value, "2");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(veltora::ui::TableMenu::of(slab->StringGrid1)->menu()->actions().first()->text(),
              QStringLiteral("Комбинации на натоварванията…"));
}

TEST_F(CombinationsTest, ARowAddedAndTypedJoinsEveryCombination) {
    const auto before = snapshot(form->cells());
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(form->permanentRows.size(), 2u);
    TCombinationsForm::ActionRow& row = form->permanentRows[1];
    EXPECT_FALSE(marked(row.value)) << "a blank row is not an action yet";
    EXPECT_EQ(snapshot(form->cells()), before);
    keys(row.name, QStringLiteral("Стоманобетонна плоча 0.18 m × 25 kN/m3"));
    EXPECT_TRUE(marked(row.value)) << "a named action needs its value";
    EXPECT_EQ(form->cells().rows(), 1) << "the table waits for it";
    QTest::keyClicks(row.value, "4.50");
    EXPECT_FALSE(marked(row.value));
    // ΣGk = 1.52 + 4.50 = 6.02: 1.35 × 6.02 = 8.127, + 2.25 -> 10.377
    EXPECT_EQ(cellOf(kUls, comb::kExpressionCol), QStringLiteral("1.35 × 6.02 + 1.50 × 1.5"));
    EXPECT_EQ(valueOf(kUls), "10.377");
    EXPECT_EQ(valueOf(QStringLiteral("SLS 6.16b")), "6.47");  // 6.02 + 0.45

    // Favourable: its own γG,inf row: 1.35 × 1.52 + 1.00 × 4.50 + 2.25 = 8.802
    row.favourable->click();
    EXPECT_EQ(valueOf(kUls + QStringLiteral(", γG,inf")), "8.802");
    row.favourable->click();
    EXPECT_TRUE(valueOf(kUls + QStringLiteral(", γG,inf")).isEmpty());

    // A variable action of the roof kind and a second leading row.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_EQ(form->variableRows.size(), 2u);
    keys(form->variableRows[1].name, QStringLiteral("сняг"));
    QTest::keyClicks(form->variableRows[1].value, "1.02");
    form->variableRows[1].kind->setCurrentIndex(static_cast<int>(comb::Kind::SnowUpTo));
    // 8.127 + 1.50 × 1.02 + 1.50 × 0.7 × 1.5 = 8.127 + 1.53 + 1.575 = 11.232
    EXPECT_EQ(valueOf(QStringLiteral("ULS 6.10, водещо: сняг")), "11.232");
    // 8.127 + 2.25 + 1.50 × 0.50 × 1.02 = 8.127 + 2.25 + 0.765 = 11.142
    EXPECT_EQ(valueOf(kUls), "11.142");
    EXPECT_EQ(cellOf(QStringLiteral("ULS 6.10, водещо: сняг"), comb::kGoverningCol), QStringLiteral("◄ ULS"));

    // Removed again: the table as before the snow.
    QTest::mouseClick(form->variableRows[1].remove, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->variableRows.size(), 1u);
    EXPECT_EQ(valueOf(kUls), "10.377");
    EXPECT_TRUE(valueOf(QStringLiteral("ULS 6.10, водещо: сняг")).isEmpty());
}

TEST_F(CombinationsTest, NoVariableActionLeavesOneRowOfEachCombination) {
    QTest::mouseClick(form->variableRows[0].remove, Qt::LeftButton);
    QApplication::processEvents();
    const veltora::TextGrid& g = form->cells();
    ASSERT_EQ(g.rows(), 5);
    const char* names[] = {"ULS 6.10", "SLS 6.14b", "SLS 6.15b", "SLS 6.16b"};
    const char* values[] = {"2.052", "1.52", "1.52", "1.52"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.cell(comb::kNameCol, i + 1), QString::fromUtf8(names[i]));
        EXPECT_EQ(g.cell(comb::kValueCol, i + 1), QString::fromUtf8(values[i]));
    }
    // And nothing at all: the heading alone, no box.
    QTest::mouseClick(form->permanentRows[0].remove, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(g.rows(), 1);
}

TEST_F(CombinationsTest, ATextThatIsNoValueMarksItsFieldAndEmptiesTheTable) {
    struct Case {
        const char* what;
        std::function<QLineEdit*()> field;
        const char* bad;
        const char* reasonStart;
    };
    const Case cases[] = {
        {"Gk with a comma", [this] { return form->permanentRows[0].value; }, "1,52", "„1,52“ не е число"},
        {"Qk negative", [this] { return form->variableRows[0].value; }, "-1.5", "Товарът не може да е отрицателен"},
        {"Qk emptied", [this] { return form->variableRows[0].value; }, "", "Въведете стойност"},
        {"ψ0 of category A over 1", [this] { return form->PsiEdits[0][0]; }, "1.2", "ψ трябва да е от 0 до 1"},
        {"γG,sup zero", [this] { return form->PartialEdits[0]; }, "0", "Стойността трябва да е по-голяма от нула"},
        {"ξ a word", [this] { return form->PartialEdits[3]; }, "abc", "„abc“ не е число"},
    };
    const auto good = snapshot(form->cells());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* field = c.field();
        const QString before = field->text();
        type(field, QString::fromUtf8(c.bad));
        EXPECT_TRUE(marked(field));
        EXPECT_TRUE(field->toolTip().startsWith(QString::fromUtf8(c.reasonStart))) << field->toolTip().toStdString();
        EXPECT_TRUE(field->styleSheet().contains("#e00000"));
        EXPECT_EQ(form->cells().rows(), 1) << "the results wait for a value";
        EXPECT_FALSE(form->StringGrid1->isHighlighted(comb::kNameCol, 0)) << "no cell to point at";
        type(field, before);
        EXPECT_FALSE(marked(field));
        EXPECT_EQ(snapshot(form->cells()), good);
        EXPECT_EQ(form->StringGrid1->currentCell().y(), 1) << "the current cell back among the rows";
    }
}

TEST_F(CombinationsTest, FactorsTypedAreMarkedStatedAndSetBack) {
    const auto recommended = snapshot(form->cells());
    QLineEdit* gammaQ = form->PartialEdits[static_cast<int>(comb::Partial::GammaQ)];
    EXPECT_TRUE(gammaQ->styleSheet().isEmpty());
    EXPECT_TRUE(gammaQ->toolTip().startsWith(QStringLiteral("Препоръчителна стойност")));
    type(gammaQ, "1.30");
    // 2.052 + 1.30 × 1.5 = 2.052 + 1.95 = 4.002
    EXPECT_EQ(cellOf(kUls, comb::kExpressionCol), QStringLiteral("1.35 × 1.52 + 1.30 × 1.5"));
    EXPECT_EQ(valueOf(kUls), "4.002");
    EXPECT_FALSE(gammaQ->styleSheet().isEmpty()) << "a typed factor stands out";
    EXPECT_FALSE(marked(gammaQ));
    EXPECT_TRUE(gammaQ->toolTip().contains(QStringLiteral("препоръчителната е 1.50")));
    EXPECT_EQ(form->Label6->text(), QStringLiteral("Различни от препоръчителните: γQ 1.30 (1.50)"));
    bool stated = false;
    for (const veltora::TableInput& in : form->inputs())
        stated = stated ||
                 in.line() == QStringLiteral("Различна от препоръчителната: γQ: 1.30 (препоръчителна стойност 1.50)");
    EXPECT_TRUE(stated) << "the printout states the typed factor";

    type(form->PsiEdits[0][2], "0.6");  // ψ2 of category A: SLS 6.16b 1.52 + 0.6 × 1.5 = 2.42
    EXPECT_EQ(valueOf(QStringLiteral("SLS 6.16b")), "2.42");
    EXPECT_TRUE(form->Label6->text().contains(QStringLiteral("ψ2, Категория A — жилищни площи 0.6 (0.3)")));

    type(gammaQ, "1.5");  // the recommended value written otherwise
    EXPECT_TRUE(gammaQ->styleSheet().isEmpty());
    EXPECT_FALSE(form->Label6->text().contains(QStringLiteral("γQ")));

    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(gammaQ->text(), "1.50");
    EXPECT_EQ(form->PsiEdits[0][2]->text(), "0.3");
    EXPECT_EQ(snapshot(form->cells()), recommended);
    EXPECT_EQ(form->Label6->text(), QStringLiteral("Всички коефициенти са препоръчителните стойности на БДС EN 1990."));
}

TEST_F(CombinationsTest, ExpressionsAndUnitChosen) {
    form->ComboBox2->setCurrentIndex(1);
    const veltora::TextGrid& g = form->cells();
    EXPECT_EQ(g.cell(comb::kNameCol, 1), QStringLiteral("ULS 6.10a"));
    // 2.052 + 1.50 × 0.7 × 1.5 = 2.052 + 1.575 = 3.627; 6.10b: 0.85 × 1.35 × 1.52 = 1.7442, + 2.25 = 3.9942
    EXPECT_EQ(g.cell(comb::kValueCol, 1), "3.627");
    EXPECT_EQ(valueOf(QStringLiteral("ULS 6.10b, водещо: Помещения в жил.сгради и хотели")), "3.9942");
    EXPECT_EQ(cellOf(QStringLiteral("ULS 6.10b, водещо: Помещения в жил.сгради и хотели"), comb::kGoverningCol),
              QStringLiteral("◄ ULS"));
    form->ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(g.cell(comb::kNameCol, 1), kUls);

    form->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(g.cell(comb::kValueCol, 0), QStringLiteral("Стойност [kN/m]"));
    EXPECT_EQ(form->Label7->text(), QStringLiteral("Комбинации на натоварванията, kN/m"));
    EXPECT_EQ(form->permanentRows[0].value->accessibleName(), QStringLiteral("Gk 1 [kN/m]"));
    EXPECT_EQ(form->inputs()[1].line(),
              QStringLiteral("Постоянно въздействие: Подова конструкция: Замазка, Мазилка, Паркет 1.52 kN/m"));
}

TEST_F(CombinationsTest, ReopeningRefreshesTheSlabsRowsAndKeepsTheUsersOwn) {
    form->Button1Click();
    keys(form->permanentRows[1].name, QStringLiteral("плоча"));
    QTest::keyClicks(form->permanentRows[1].value, "4.5");
    form->ComboBox2->setCurrentIndex(1);
    type(form->PartialEdits[2], "1.4");
    // The slab window: теракот, then Calculate -> gн total 1.59.
    pick(slab->ComboBox1, 1);
    slab->OKBtnClick();
    ASSERT_EQ(slab->combinationsFor(3), form);
    ASSERT_EQ(form->permanentRows.size(), 2u);
    EXPECT_EQ(form->permanentRows[0].name->text(), QStringLiteral("Подова конструкция: Замазка, Мазилка, Теракот"));
    EXPECT_EQ(form->permanentRows[0].value->text(), "1.59");
    EXPECT_EQ(form->permanentRows[1].value->text(), "4.5");
    ASSERT_EQ(form->variableRows.size(), 1u);
    EXPECT_EQ(form->variableRows[0].value->text(), "3");
    EXPECT_EQ(form->method(), comb::Method::Eq610ab) << "the choices stay";
    EXPECT_EQ(form->PartialEdits[2]->text(), "1.4");
    // 6.10a: 1.35 × 6.09 + 1.4 × 0.7 × 3 = 8.2215 + 2.94 = 11.1615
    EXPECT_EQ(form->cells().cell(comb::kExpressionCol, 1), QStringLiteral("1.35 × 6.09 + 1.4 × 0.7 × 3"));
    EXPECT_EQ(form->cells().cell(comb::kValueCol, 1), "11.1615");
}

TEST_F(CombinationsTest, ToolTipsGiveTheFormulaAndExpressionNumber) {
    const QVariant tip = form->cells().data(form->cells().index(1, comb::kValueCol), Qt::ToolTipRole);
    EXPECT_EQ(tip.toString(), QStringLiteral("Основна комбинация, израз (6.10) на БДС EN 1990:\n"
                                             "γG,sup·ΣGk + γQ·Qk,1\n= 1.35 × 1.52 + 1.50 × 1.5 = 4.302"));
    const QString governing =
        form->cells().data(form->cells().index(2, comb::kGoverningCol), Qt::ToolTipRole).toString();
    EXPECT_TRUE(governing.startsWith(QStringLiteral("Меродавна за SLS"))) << governing.toStdString();
    EXPECT_TRUE(governing.contains(QStringLiteral("Характеристична комбинация, израз (6.14b)")));
    EXPECT_FALSE(form->cells().data(form->cells().index(0, 0), Qt::ToolTipRole).isValid()) << "a heading";
}

TEST_F(CombinationsTest, EveryControlHasANameAndTabVisitsThemInOrder) {
    form->Button2Click();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!control || qobject_cast<QLineEdit*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()) ||
            form->StringGrid1->isAncestorOf(w))
            continue;
        const QString name = w->accessibleName().isEmpty() && qobject_cast<QAbstractButton*>(w)
                                 ? static_cast<QAbstractButton*>(w)->text()
                                 : w->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className() << " at " << w->x() << "," << w->y();
    }
    EXPECT_EQ(form->StringGrid1->accessibleName(), QStringLiteral("Комбинации на натоварванията"));
    EXPECT_EQ(form->variableRows[1].kind->accessibleName(), QStringLiteral("Вид на Qk 2"));

    QWidget* order[] = {form->ComboBox1,
                        form->ComboBox2,
                        form->permanentRows[0].name,
                        form->permanentRows[0].value,
                        form->permanentRows[0].favourable,
                        form->permanentRows[0].remove,
                        form->Button1,
                        form->variableRows[0].name,
                        form->variableRows[0].value,
                        form->variableRows[0].kind,
                        form->variableRows[0].remove,
                        form->variableRows[1].name};
    std::vector<QWidget*> visited;
    ASSERT_TRUE(showModal(form, [&] {
        QApplication::setActiveWindow(form);
        for (std::size_t i = 0; i < std::size(order); ++i) {
            visited.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        form->Close();
    }));
    ASSERT_EQ(visited.size(), std::size(order));
    for (std::size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], order[i]) << "stop " << i;
}

// Enter and Space press the button with the focus; Enter in a field does not
// close the window (every keystroke has already recomputed).
TEST_F(CombinationsTest, EnterAndSpacePressTheFocusedButtonOnly) {
    bool visibleAfterEnter = false;
    std::size_t rowsAfterEnter = 0, rowsAfterSpace = 0;
    ASSERT_TRUE(showModal(form, [&] {
        QApplication::setActiveWindow(form);
        form->permanentRows[0].value->setFocus();
        QTest::keyClick(form->permanentRows[0].value, Qt::Key_Return);
        visibleAfterEnter = form->isVisible();
        form->Button1->setFocus();
        QTest::keyClick(form->Button1, Qt::Key_Return);
        rowsAfterEnter = form->permanentRows.size();
        form->permanentRows.back().remove->setFocus();
        QTest::keyClick(form->permanentRows.back().remove, Qt::Key_Space);
        rowsAfterSpace = form->permanentRows.size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(visibleAfterEnter);
    EXPECT_EQ(rowsAfterEnter, 2u);
    EXPECT_EQ(rowsAfterSpace, 1u);
    EXPECT_FALSE(form->isVisible()) << "Escape closes";
}

TEST(CombinationsFromWindAndSnow, TheSnowRowAndTheWindCellGiveTheVariableActions) {
    TMapForm map;
    map.FormCreate();
    TWindSnowForm* windSnow = map.windSnowFor(24);  // София: sk 1.28
    ASSERT_NE(windSnow, nullptr);
    windSnow->StringGrid1->setCurrentCell(3, 10);  // terrain II, z = 10 m
    windSnow->StringGrid2->setCurrentCell(1, 7);   // α = 30°
    TCombinationsForm* form =
        windSnow->combinationsFor(windSnow->StringGrid1->currentCell(), windSnow->StringGrid2->currentCell().y());
    EXPECT_TRUE(form->permanentRows.empty());
    ASSERT_EQ(form->variableRows.size(), 2u);
    EXPECT_EQ(form->variableRows[0].name->text(), QStringLiteral("Сняг, s при α = 30°"));
    EXPECT_EQ(form->variableRows[0].value->text(), "1.02");  // 0.8 · 1.0 · 1.28 = 1.024
    EXPECT_EQ(form->variableRows[0].kind->currentIndex(), static_cast<int>(comb::Kind::SnowUpTo));
    EXPECT_EQ(form->variableRows[1].name->text(), QStringLiteral("Вятър, qp при z = 10 m, терен II"));
    EXPECT_EQ(form->variableRows[1].value->text(), windSnow->windCells().cell(3, 10));
    EXPECT_EQ(form->variableRows[1].kind->currentIndex(), static_cast<int>(comb::Kind::Wind));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" — Вятър и сняг — София")));

    // The roof's own weight typed: 1.35 × 1.10 + 1.50 × 1.02 + 1.50 × 0.6 × qp
    form->Button1Click();
    QTest::keyClicks(form->permanentRows[0].value, "1.10");
    EXPECT_EQ(form->cells().cell(comb::kExpressionCol, 1),
              QStringLiteral("1.35 × 1.10 + 1.50 × 1.02 + 1.50 × 0.6 × ") + windSnow->windCells().cell(3, 10));

    // Without an sk there is no snow; the wind stays.
    windSnow->Edit2->setText(QStringLiteral("x"));
    windSnow->BitBtn2->setFocus();
    QTimer::singleShot(0, form, [form] { form->Close(); });
    windSnow->BitBtn2Click();
    ASSERT_EQ(form->variableRows.size(), 1u);
    EXPECT_TRUE(form->variableRows[0].name->text().startsWith(QStringLiteral("Вятър")));
    EXPECT_EQ(form->permanentRows.size(), 1u) << "the typed roof stays";
}

}  // namespace
