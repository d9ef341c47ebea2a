// The wind and snow window offscreen: opened from the maps window's town
// table, filled from the town's row and its sk of the National Annex,
// recomputed at every keystroke, a text that is no value marked on its field,
// the title, the keys, the printout's input lines.
#include "GuiTest.h"
#include "forms/maps/Map.h"
#include "ModalRun.h"

#include "maps/MapTables.h"
#include "output/TablePrint.h"
#include "window/MessageBox.h"
#include "output/TableMenu.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace veltora::test;
using veltora::TextGrid;
namespace windsnow = veltora::windsnow;

namespace {

// The town table's row of Бургас: vb,0 "33.5", st "0.86"; sk 0.91 by
// БДС EN 1991-1-3/NA, Table NA.F.1.
constexpr int kBurgas = 2;

class WindSnowTest : public ::testing::Test {
protected:
    void SetUp() override {
        map = new TMapForm;
        map->FormCreate();
        form = map->windSnowFor(kBurgas);
        takeErrors();
    }
    void TearDown() override {
        delete map;
        EXPECT_TRUE(desktop().takeBoxes().isEmpty()) << "a message box was shown";
        EXPECT_TRUE(takeErrors().isEmpty());
    }

    // Types into a field after selecting what it held, one keystroke at a time.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    bool marked(QWidget* field) const { return field->property("invalid").toBool(); }
    // The number cells of a table: all empty, or all written.
    static int writtenCells(const TextGrid& g) {
        int n = 0;
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 1; c < g.columns(); ++c) n += !g.cell(c, r).isEmpty();
        return n;
    }

    TMapForm* map = nullptr;
    TWindSnowForm* form = nullptr;
};

TEST_F(WindSnowTest, OpensWithTheTownsValues) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас"));
    EXPECT_EQ(form->Edit1->text(), "33.5");
    EXPECT_EQ(form->Edit2->text(), "0.91");
    EXPECT_EQ(form->ComboBox1->text(), QStringLiteral("1.0 (нормален)"));
    EXPECT_EQ(form->ComboBox1->count(), 3);
    EXPECT_EQ(form->Label1->text(), "vb,0 [m/s]");
    EXPECT_EQ(form->Label2->text(), "sk [kN/m2]");
    EXPECT_EQ(form->Label3->text(), "Ce");
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Върхово налягане qp(z), kN/m2"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Сняг върху двускатен покрив, kN/m2"));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Затвори"));
    EXPECT_EQ(form->windCells().cell(3, 10), "1.65");  // 33.5 m/s, II, 10 m
    EXPECT_EQ(form->snowCells().cell(2, 1), "0.73");   // 0.8 · 1.0 · 0.91 = 0.728
    EXPECT_EQ(writtenCells(form->windCells()), 21 * 5);
    EXPECT_EQ(writtenCells(form->snowCells()), 13 * 3);
    EXPECT_FALSE(marked(form->Edit1));
    EXPECT_TRUE(form->Edit1->toolTip().isEmpty());
    EXPECT_FALSE(marked(form->Edit2));
    EXPECT_EQ(form->Edit2->toolTip(), windsnow::skToolTip(QStringLiteral("0.91"), QStringLiteral("0.91")));
    EXPECT_EQ(form->Label6->text(), windsnow::note());
    // Fits a 1024 x 600 screen with its frame and a panel.
    EXPECT_LE(form->width(), 1000);
    EXPECT_LE(form->height(), 540);
    // Each table is named for screen readers by its title.
    EXPECT_EQ(form->StringGrid1->accessibleName(), form->Label4->text());
    EXPECT_EQ(form->StringGrid2->accessibleName(), form->Label5->text());
}

TEST_F(WindSnowTest, EachTownOpensWithItsSkOfTheNationalAnnexNotTheTablesSt) {
    // The values of БДС EN 1991-1-3/NA, Table NA.F.1 and the snow map's st
    // of the town table beside them; the first snow row is α = 0°, Ce = 1.0.
    struct Case {
        int row;
        const char *town, *st, *sk, *s, *half;
    };
    const Case cases[] = {
        {24, "София", "1.0", "1.28", "1.02", "0.51"},   // 0.8 · 1.28 = 1.024
        {22, "Сливен", "1.5", "0.66", "0.53", "0.26"},  // 0.8 · 0.66 = 0.528
        {7, "Габрово", "2.0", "1.89", "1.51", "0.76"},  // 0.8 · 1.89 = 1.512
        {2, "Бургас", "0.86", "0.91", "0.73", "0.36"},  // 0.8 · 0.91 = 0.728
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.town);
        ASSERT_EQ(map->windSnowFor(c.row), form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — ") + QString::fromUtf8(c.town));
        EXPECT_EQ(form->Edit2->text(), QString::fromUtf8(c.sk));
        EXPECT_EQ(form->snowCells().cell(1, 1), "0.80");
        EXPECT_EQ(form->snowCells().cell(2, 1), QString::fromUtf8(c.s));
        EXPECT_EQ(form->snowCells().cell(3, 1), QString::fromUtf8(c.half));
        EXPECT_TRUE(form->Edit2->toolTip().contains(QStringLiteral("sk = ") + QString::fromUtf8(c.sk) +
                                                    QStringLiteral(" kN/m2 (БДС EN 1991-1-3/NA, табл. NA.F.1)")))
            << form->Edit2->toolTip().toStdString();
        EXPECT_EQ(map->cells().cell(veltora::maps::kSnowCol, c.row), QString::fromUtf8(c.st))
            << "the town table keeps its st";
        // The old st is another value now.
        type(form->Edit2, QString::fromUtf8(c.st));
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" — друго място")));
        EXPECT_EQ(form->inputs()[2].line(), QStringLiteral("sk: ") + QString::fromUtf8(c.st) +
                                                QStringLiteral(" kN/m2 (въведена стойност; БДС EN 1991-1-3/NA, "
                                                               "табл. NA.F.1: ") +
                                                QString::fromUtf8(c.sk) + QStringLiteral(" kN/m2)"));
    }
}

TEST_F(WindSnowTest, TabOrderAndFocusOnOpening) {
    QWidget* order[] = {form->Edit1,       form->Edit2,   form->ComboBox1, form->StringGrid1,
                        form->StringGrid2, form->BitBtn2, form->BitBtn1};
    QWidget* focused = nullptr;
    std::vector<QWidget*> visited;
    ASSERT_TRUE(showModal(form, [&] {
        QApplication::setActiveWindow(form);
        focused = QApplication::focusWidget();
        for (std::size_t i = 0; i < std::size(order); ++i) {
            visited.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        form->Close();
    }));
    EXPECT_EQ(focused, form->Edit1);
    ASSERT_EQ(visited.size(), std::size(order));
    for (std::size_t i = 0; i < visited.size(); ++i) {
        QWidget* w = visited[i];
        // A drop-down's focus sits on its edit field.
        while (w && w != order[i] && w != form) w = w->parentWidget();
        EXPECT_EQ(w, order[i]) << "stop " << i;
    }
}

TEST_F(WindSnowTest, EveryKeystrokeRecomputesAndTheTitleSaysAnotherPlace) {
    type(form->Edit1, "2");
    EXPECT_EQ(form->windCells().cell(3, 10), "0.01");  // 2 m/s
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас — друго място"));
    QTest::keyClicks(form->Edit1, "7");
    EXPECT_EQ(form->windCells().cell(3, 10), "1.07");  // 27 m/s, the worked value
    EXPECT_EQ(form->windCells().cell(5, 10), "0.54");
    const auto snow = snapshot(form->snowCells());
    type(form->Edit1, "33.50");  // the town's value, written otherwise
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас"));
    EXPECT_EQ(form->windCells().cell(3, 10), "1.65");
    EXPECT_EQ(snapshot(form->snowCells()), snow) << "vb,0 changed the snow table";

    const auto wind = snapshot(form->windCells());
    type(form->Edit2, "0.86");  // the town table's st, not the town's sk
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас — друго място"));
    EXPECT_EQ(form->Edit2->toolTip(), windsnow::skToolTip(QStringLiteral("0.86"), QStringLiteral("0.91")));
    type(form->Edit2, "0.910");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас"));
    type(form->Edit2, "2");
    EXPECT_EQ(form->snowCells().cell(2, 1), "1.60");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вятър и сняг — Бургас — друго място"));
    EXPECT_EQ(snapshot(form->windCells()), wind) << "sk changed the wind table";
    pick(form->ComboBox1, 2);  // 1.2 (защитен)
    EXPECT_EQ(form->snowCells().cell(2, 1), "1.92");
    EXPECT_EQ(form->snowCells().cell(3, 8), "0.80");  // 35°: 0.5 · 0.6667 · 1.2 · 2
    pick(form->ComboBox1, 0);
    EXPECT_EQ(form->snowCells().cell(2, 1), "1.28");
    EXPECT_EQ(snapshot(form->windCells()), wind) << "Ce changed the wind table";
}

TEST_F(WindSnowTest, ATextThatIsNoValueMarksItsFieldAndEmptiesItsTable) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> type;
        QWidget* field;
        const TextGrid* emptied;
        const TextGrid* kept;
        int cells;
        QString good;     // the town's value, typed back
        QString goodTip;  // the field's tool tip then
    };
    const Case cases[] = {
        {"vb,0", [this](const QString& t) { type(form->Edit1, t); }, form->Edit1, &form->windCells(),
         &form->snowCells(), 21 * 5, QStringLiteral("33.5"), QString()},
        {"sk", [this](const QString& t) { type(form->Edit2, t); }, form->Edit2, &form->snowCells(), &form->windCells(),
         13 * 3, QStringLiteral("0.91"), windsnow::skToolTip(QStringLiteral("0.91"), QStringLiteral("0.91"))},
        {"Ce", [this](const QString& t) { typeInto(form->ComboBox1, t); }, form->ComboBox1, &form->snowCells(),
         &form->windCells(), 13 * 3, QStringLiteral("1.0"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = snapshot(*c.emptied);
        const auto kept = snapshot(*c.kept);
        for (const char* bad : {"abc", "0", "-5", "27,5", ""}) {
            c.type(QString::fromUtf8(bad));
            EXPECT_TRUE(marked(c.field)) << '"' << bad << '"';
            EXPECT_FALSE(c.field->toolTip().isEmpty()) << '"' << bad << '"';
            EXPECT_TRUE(c.field->styleSheet().contains("border")) << '"' << bad << '"';
            EXPECT_EQ(writtenCells(*c.emptied), 0) << '"' << bad << '"';
            EXPECT_EQ(snapshot(*c.kept), kept);
        }
        EXPECT_EQ(c.emptied->cell(0, 5), before[5 * c.emptied->columns()]) << "the headings stay";
        c.type(QStringLiteral("abc"));
        EXPECT_TRUE(c.field->toolTip().contains("abc"));
        c.type(c.good);
        EXPECT_FALSE(marked(c.field));
        EXPECT_EQ(c.field->toolTip(), c.goodTip);
        EXPECT_TRUE(c.field->styleSheet().isEmpty());
        EXPECT_EQ(writtenCells(*c.emptied), c.cells);
        EXPECT_EQ(snapshot(*c.emptied), before);
    }
}

TEST_F(WindSnowTest, EscapeAndTheButtonClose) {
    EXPECT_TRUE(showModal(form, [&] {
        QApplication::setActiveWindow(form);
        ASSERT_EQ(QApplication::focusWidget(), form->Edit1);
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
    }));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(showModal(form, [&] { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindSnowTest, PrintoutStatesTheInputsUnderTheTablesTitle) {
    type(form->Edit1, "27");
    pick(form->ComboBox1, 2);
    auto* menu = veltora::ui::TableMenu::of(form->StringGrid1);
    ASSERT_NE(menu, nullptr);
    const veltora::print::PrintedTable t = menu->printed();
    EXPECT_EQ(t.tableTitle, form->Label4->text());
    EXPECT_EQ(t.windowTitle, QStringLiteral("Вятър и сняг — Бургас — друго място"));
    const veltora::TableInputs inputs{
        {QStringLiteral("Място"), QStringLiteral("Бургас")},
        {QStringLiteral("vb,0"), QStringLiteral("27 m/s")},
        {QStringLiteral("sk"), QStringLiteral("0.91 kN/m2 (БДС EN 1991-1-3/NA, табл. NA.F.1)")},
        {QStringLiteral("Ce"), QStringLiteral("1.2 (защитен)")},
        {QStringLiteral("Забележка"), QStringLiteral("за място над надморската височина на града или извън табл. "
                                                     "NA.F.1 — sk по картата на БДС EN 1991-1-3/NA")}};
    EXPECT_EQ(t.inputs, inputs);
    EXPECT_EQ(veltora::ui::TableMenu::of(form->StringGrid2)->printed().inputs, inputs);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("t.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(veltora::print::tablePdf(t, QDate(2026, 12, 13)));
    f.close();
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30'000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const veltora::TableInput& input : inputs) EXPECT_TRUE(text.contains(input.line())) << text.toStdString();
    EXPECT_LT(text.indexOf(form->Label4->text()), text.indexOf(inputs.front().line()));
    EXPECT_LT(text.indexOf(inputs.back().line()), text.indexOf("z [m]"));
    EXPECT_TRUE(text.contains("1.07"));
}

// --- Opening from the town table ---------------------------------------------

class OpeningTest : public WindSnowTest {
protected:
    void SetUp() override {
        WindSnowTest::SetUp();
        map->show();
        QApplication::setActiveWindow(map);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
        grid = map->StringGrid1;
    }
    // Runs a gesture; the title of the window it opened (closed at once), or "".
    QString opened(const std::function<void()>& gesture) {
        QString title;
        QTimer::singleShot(100, map, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != map) {
                title = w->windowTitle();
                static_cast<veltora::ui::Form*>(w)->Close();
            }
        });
        gesture();
        QTest::qWait(300);
        return title;
    }
    QPoint cellCentre(int col, int row) const { return grid->visualRect(map->cells().index(row, col)).center(); }

    veltora::GridView* grid = nullptr;
};

TEST_F(OpeningTest, DoubleClickOnATownsRow) {
    grid->verticalScrollBar()->setValue(0);
    EXPECT_EQ(opened([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 3)); }),
              QStringLiteral("Вятър и сняг — Варна"));
    EXPECT_EQ(opened([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0, 2)); }),
              QStringLiteral("Вятър и сняг — Бургас"))
        << "the running number is on the town's row too";
    EXPECT_EQ(opened([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, 10)); }), "")
        << "the heading row";
}

TEST_F(OpeningTest, EnterOnASelectedCellKeepsThePageSelectionAndScroll) {
    auto* pages = map->AdvPageControl1;
    pages->setCurrentIndex(0);
    grid->setFocus();
    grid->setCurrentCell(3, 25);
    grid->scrollTo(map->cells().index(30, 3));
    const int scroll = grid->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    EXPECT_EQ(opened([&] { QTest::keyClick(grid, Qt::Key_Return); }), QStringLiteral("Вятър и сняг — Ст.Загора"));
    EXPECT_EQ(opened([&] { QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier); }),
              QStringLiteral("Вятър и сняг — Ст.Загора"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(grid->currentCell(), QPoint(3, 25));
    EXPECT_EQ(grid->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(snapshot(map->cells())[1 * 6 + 1], QStringLiteral("Благоевград"));
}

TEST_F(OpeningTest, TheMenusFirstItemOpensItForTheRowItOpenedAt) {
    auto* menu = veltora::ui::TableMenu::of(grid);
    const QList<QAction*> actions = menu->menu()->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Вятър и сняг за мястото…"));
    EXPECT_TRUE(actions[1]->isSeparator());
    QStringList rest;
    for (QAction* a : actions.mid(2))
        if (!a->isSeparator()) rest << a->text();
    EXPECT_EQ(rest, (QStringList{QStringLiteral("Копирай"), QStringLiteral("Копирай с десетична запетая"),
                                 QStringLiteral("Запиши като Excel…"), QStringLiteral("Печат…"),
                                 QStringLiteral("Запиши като PDF…"), QStringLiteral("Запиши като Word…"),
                                 QStringLiteral("Добави към записката"), QStringLiteral("Записка…"),
                                 QStringLiteral("Избери всичко")}));

    menu->popup(cellCentre(2, 5));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(opened([&] {
                  menu->menu()->close();
                  actions[0]->trigger();
              }),
              QStringLiteral("Вятър и сняг — Видин"));
    menu->popup(QPoint(100, 10));  // the heading row
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(opened([&] {
                  menu->menu()->close();
                  actions[0]->trigger();
              }),
              "");
}

TEST(OtherTables, KeepTheirMenuAsItWas) {
    TMapForm map;  // the town table gets the item; a table of another window does not
    TWindSnowForm* form = map.windSnowFor(1);
    ASSERT_NE(form, nullptr);
    for (veltora::GridView* table : {form->StringGrid1, form->StringGrid2}) {
        const QMenu* menu = veltora::ui::TableMenu::of(table)->menu();
        EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Комбинации на натоварванията…"));
        for (const QAction* a : menu->actions()) EXPECT_NE(a->text(), QStringLiteral("Вятър и сняг за мястото…"));
    }
    EXPECT_EQ(map.windSnowFor(0), nullptr) << "the heading row";
    EXPECT_EQ(map.windSnowFor(31), nullptr);
}

}  // namespace
