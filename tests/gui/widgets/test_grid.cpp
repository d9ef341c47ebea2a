// The text-cell grid model and its view.
#include "GuiTest.h"
#include "widgets/GridView.h"
#include "grid/HtmlTable.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using veltora::GridLook;
using veltora::GridView;
using veltora::TextGrid;

namespace {

// --- The copy as HTML ---------------------------------------------------------

// What no window shows: a range merged down as well as across, cut by the
// block copied; texts that HTML would read as markup; the comma variant.
TEST(HtmlTable, SpansCutToTheBlockEscapedTextsAndTheComma) {
    TextGrid g(4, 4);
    g.setFixed(0, 1);
    g.mergeCells(1, 1, 2, 2);  // [1..2, 1..2]
    g.setCell(1, 1, "a<b & c");
    g.setCell(0, 0, "h");
    g.setCell(0, 1, "1.5");
    g.setCell(3, 3, "vb,0");
    GridLook look;
    look.alignment = [](int c, int) { return c == 0 ? veltora::kCentredOnBottom : veltora::CellAlignment{}; };
    const auto cell = [](const char* tag, const char* span, const char* align, const char* valign, const char* text) {
        const bool th = QByteArray(tag) == "th";
        return QStringLiteral("<%1%2 align=\"%3\" valign=\"%4\" style=\"text-align:%3;vertical-align:%4;%5\">%6</%1>")
            .arg(QString::fromUtf8(tag), QString::fromUtf8(span), QString::fromUtf8(align), QString::fromUtf8(valign),
                 th ? QStringLiteral("font-weight:bold") : QString(),
                 th && *text ? QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(text)) : QString::fromUtf8(text));
    };
    const struct {
        QRect block;
        bool comma;
        QStringList rows;
    } cases[] = {
        // Whole: the range spans two columns and two rows.
        {QRect(0, 0, 4, 4),
         true,
         {cell("th", "", "center", "bottom", "h") + cell("th", "", "left", "top", "") +
              cell("th", "", "left", "top", "") + cell("th", "", "left", "top", ""),
          cell("td", "", "center", "bottom", "1,5") +
              cell("td", " colspan=\"2\" rowspan=\"2\"", "left", "top", "a&lt;b &amp; c") +
              cell("td", "", "left", "top", ""),
          cell("td", "", "center", "bottom", "") + cell("td", "", "left", "top", ""),
          cell("td", "", "center", "bottom", "") + cell("td", "", "left", "top", "") +
              cell("td", "", "left", "top", "") + cell("td", "", "left", "top", "vb,0")}},
        // From the range's last cell on: the range is one cell at the block's corner.
        {QRect(2, 2, 2, 2),
         false,
         {cell("td", "", "left", "top", "a&lt;b &amp; c") + cell("td", "", "left", "top", ""),
          cell("td", "", "left", "top", "") + cell("td", "", "left", "top", "vb,0")}},
        // Its lower row only, both columns: the span across stays, the one down goes.
        {QRect(1, 2, 2, 1), false, {cell("td", " colspan=\"2\"", "left", "top", "a&lt;b &amp; c")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.block.x() << "," << k.block.y() << " " << k.block.width() << "x"
                                        << k.block.height());
        const QString html =
            veltora::htmlTable(g, look, k.block.left(), k.block.top(), k.block.right(), k.block.bottom(), k.comma);
        QStringList rows;
        for (qsizetype at = html.indexOf(QStringLiteral("<tr>")); at >= 0;
             at = html.indexOf(QStringLiteral("<tr>"), at + 1))
            rows << html.mid(at + 4, html.indexOf(QStringLiteral("</tr>"), at) - at - 4);
        EXPECT_EQ(rows, k.rows);
    }
}

// --- Model ----------------------------------------------------------------

TEST(TextGrid, CellsMergesAndTextsOutsideTheCounts) {
    TextGrid g(6, 4);
    g.setFixed(1, 1);
    g.mergeCells(1, 0, 3, 1);
    g.setCell(3, 0, "group");  // written through the last cell of the range
    g.setCell(5, 3, "last");
    g.setCell(9, 9, "outside");  // kept, not shown

    struct Case {
        int c, r;
        const char* text;
    } cases[] = {
        {0, 0, ""},     {1, 0, "group"},   {2, 0, "group"}, {3, 0, "group"}, {4, 0, ""},
        {5, 3, "last"}, {9, 9, "outside"}, {8, 9, ""},      {-1, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(g.cell(c.c, c.r), QString::fromUtf8(c.text)) << c.c << "," << c.r;
    EXPECT_EQ(g.columns(), 6);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.data(g.index(0, 2), Qt::DisplayRole).toString(), "group");

    // A text written into a range's other cell before the merge is gone after it.
    TextGrid h(3, 1);
    h.setCell(1, 0, "before");
    h.mergeCells(0, 0, 2, 1);
    EXPECT_EQ(h.cell(1, 0), "");
    EXPECT_EQ(h.cell(0, 0), "");

    g.clearCells();
    EXPECT_EQ(g.cell(2, 0), "");
    EXPECT_EQ(g.cell(9, 9), "");
}

TEST(TextGrid, NumbersThroughTheirTexts) {
    TextGrid g(2, 2);
    g.setNumber(0, 0, 0.1 + 0.2);
    EXPECT_EQ(g.cell(0, 0), "0.3");
    g.setCell(1, 0, " 2.5 ");
    EXPECT_EQ(g.number(1, 0), 2.5L);
    g.setCell(1, 1, "1,5");
    try {
        (void)g.number(1, 1);
        FAIL() << "a decimal comma must not convert";
    } catch (const veltora::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
    }
}

TEST(TextGrid, ANumberFollowsEveryWayItsTextChanges) {
    TextGrid g(3, 2);
    g.setFixed(0, 0);
    g.setEditable(true);
    auto isNumber = [&](int c, int r, double v) {
        try {
            return g.number(c, r) == veltora::Extended(v);
        } catch (const veltora::ConvertError&) {
            return false;
        }
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        double value;  // of [1,0] afterwards; NaN: the text is no number
    } steps[] = {
        {"written", [&] { g.setCell(1, 0, "2.5"); }, 2.5},
        {"read again", [] {}, 2.5},
        {"rewritten", [&] { g.setCell(1, 0, "7"); }, 7.0},
        {"a word", [&] { g.setCell(1, 0, "x"); }, NAN},
        {"a number again", [&] { g.setNumber(1, 0, 0.125); }, 0.125},
        {"typed", [&] { g.setData(g.index(0, 1), "8", Qt::EditRole); }, 8.0},
        {"merged away", [&] { g.mergeCells(0, 0, 2, 1); }, NAN},
        {"written through the range", [&] { g.setCell(0, 0, "4"); }, 4.0},
        {"cleared", [&] { g.clearCells(); }, NAN},
    };
    for (const Step& s : steps) {
        s.act();
        if (std::isnan(static_cast<double>(s.value)))
            EXPECT_THROW((void)g.number(1, 0), veltora::ConvertError) << s.what;
        else EXPECT_TRUE(isNumber(1, 0, s.value)) << s.what;
    }
}

TEST(TextGrid, ARunOfWritesReachesViewsAsOneChange) {
    TextGrid g(14, 45);
    QSignalSpy spy(&g, &TextGrid::dataChanged);
    for (int r = 3; r < 45; ++r)
        for (int c = 1; c < 14; ++c) g.setCell(c, r, QString::number(c * r));
    EXPECT_EQ(spy.count(), 0);
    QApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toModelIndex(), g.index(3, 1));
    EXPECT_EQ(spy.at(0).at(1).toModelIndex(), g.index(44, 13));

    g.setCell(1, 3, QString::number(3));  // the same text again: no change at all
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST(TextGrid, PassesTheModelTester) {
    TextGrid g(4, 3);
    g.setFixed(1, 1);
    g.setEditable(true);
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.mergeCells(1, 0, 2, 1);
    g.setCell(2, 0, "x");
    g.setCell(0, 1, "row");
    EXPECT_TRUE(g.setData(g.index(1, 1), "typed", Qt::EditRole));
    EXPECT_FALSE(g.setData(g.index(0, 1), "heading", Qt::EditRole));  // fixed cells are not edited
    QApplication::processEvents();
    EXPECT_EQ(g.cell(1, 1), "typed");
    EXPECT_EQ(g.cell(1, 0), "x");
}

// A table whose rows follow its data: texts above the cut stay, a merge
// reaching below it goes and its cells hold their own texts again, new rows
// are empty, and views learn of it through the model's row signals.
TEST(TextGrid, RowCountFollowsTheData) {
    TextGrid g(3, 4);
    g.setFixed(0, 1);
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setCell(0, 0, "heading");
    g.setCell(1, 1, "kept");
    g.mergeCells(0, 1, 1, 1);  // a one-cell merge above the cut stays
    g.mergeCells(1, 2, 2, 2);  // reaches row 3, which goes
    g.setCell(1, 2, "merged");
    g.setCell(0, 3, "gone");
    g.setRowCount(2);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), "heading");
    EXPECT_EQ(g.cell(1, 1), "kept");
    ASSERT_EQ(g.merges().size(), 1u);
    EXPECT_EQ(g.merges()[0].row, 1);
    g.setRowCount(4);
    EXPECT_EQ(g.rowCount(), 4);
    for (int c = 0; c < 3; ++c)
        for (int r = 2; r < 4; ++r) EXPECT_TRUE(g.cell(c, r).isEmpty()) << c << "," << r;
    g.setCell(2, 3, "7.5");
    EXPECT_EQ(g.cell(1, 3), "") << "no merge left over the new rows";
    EXPECT_EQ(g.number(2, 3), 7.5L);
    g.setRowCount(1);
    g.setRowCount(0);
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.cell(0, 0), "") << "outside the counts now, never written there";
}

// Headings as assistive technology reads them: the texts of the fixed rows
// (columns) of each column (row), a merged heading once.
TEST(TextGrid, HeadingsAreTheFixedCellsTexts) {
    TextGrid g(4, 5);
    g.setFixed(1, 2);
    g.mergeCells(1, 0, 2, 1);
    g.setCell(1, 0, "Тухла");
    g.setCell(1, 1, "0.25");
    g.setCell(2, 1, " 0.38 ");
    g.setCell(3, 1, "kN/m");
    g.setCell(0, 3, "Товар");
    struct Case {
        Qt::Orientation orientation;
        int section;
        const char* heading;  // nullptr: no heading
    } cases[] = {
        {Qt::Horizontal, 1, "Тухла 0.25"}, {Qt::Horizontal, 2, "Тухла 0.38"}, {Qt::Horizontal, 3, "kN/m"},
        {Qt::Horizontal, 0, ""},           {Qt::Vertical, 3, "Товар"},        {Qt::Vertical, 4, ""},
        {Qt::Horizontal, 4, nullptr},      {Qt::Vertical, -1, nullptr},
    };
    for (const Case& c : cases)
        for (int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
            const QVariant heading = g.headerData(c.section, c.orientation, role);
            if (c.heading) {
                EXPECT_EQ(heading.toString(), QString::fromUtf8(c.heading)) << c.section;
            } else {
                EXPECT_FALSE(heading.isValid()) << c.section;
            }
        }
    EXPECT_FALSE(g.headerData(1, Qt::Horizontal, Qt::EditRole).isValid());

    TextGrid plain(3, 2);  // no fixed cells: numbered from 1
    EXPECT_EQ(plain.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "3");
    EXPECT_EQ(plain.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");

    // A change of a heading cell tells the views the headings changed.
    g.flushChanges();
    QSignalSpy spy(&g, &TextGrid::headerDataChanged);
    g.setCell(3, 1, "kN");
    g.setCell(2, 2, "body");  // not a heading
    g.flushChanges();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Qt::Orientation>(), Qt::Horizontal);
}

// --- View -----------------------------------------------------------------

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        before = new QLineEdit(window);
        grid = new TextGrid(5, 30, window);
        grid->setFixed(1, 2);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 5; ++c) grid->setCell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        GridLook look;
        look.banded = true;
        look.highlightCurrent = true;
        look.colWidths = {60, 50, 50, 50, 50};
        view = new GridView(grid, look, window);
        after = new QLineEdit(window);
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window->resize(300, 220);
        window->show();
        QApplication::setActiveWindow(window);
        view->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { delete window; }

    QWidget* window;
    QLineEdit *before, *after;
    TextGrid* grid;
    GridView* view;
};

TEST_F(GridViewTest, CurrentCellStartsAfterTheHeadingsAndArrowsStayOutOfThem) {
    EXPECT_EQ(view->currentCell(), QPoint(1, 2));
    struct Step {
        Qt::Key key;
        QPoint expected;
    } steps[] = {
        {Qt::Key_Up, {1, 2}},   {Qt::Key_Left, {1, 2}}, {Qt::Key_Right, {2, 2}},
        {Qt::Key_Down, {2, 3}}, {Qt::Key_Home, {1, 3}}, {Qt::Key_End, {4, 3}},
    };
    for (const Step& s : steps) {
        QTest::keyClick(view, s.key);
        EXPECT_EQ(view->currentCell(), s.expected) << s.key;
    }
}

TEST_F(GridViewTest, HeadingsOfTheCurrentCellAreHighlighted) {
    view->setCurrentCell(3, 5);
    EXPECT_TRUE(view->isHighlighted(0, 5));  // its row heading
    EXPECT_TRUE(view->isHighlighted(3, 0));  // its column headings
    EXPECT_TRUE(view->isHighlighted(3, 1));
    EXPECT_FALSE(view->isHighlighted(0, 6));
    EXPECT_FALSE(view->isHighlighted(2, 0));
    EXPECT_FALSE(view->isHighlighted(3, 5));  // ordinary cells are not
    // A current index in the headings (a table cut to its headings) points at no cell.
    view->setCurrentCell(3, 0);
    EXPECT_FALSE(view->isHighlighted(3, 0));
    EXPECT_FALSE(view->isHighlighted(3, 1));
}

// Ink of the text in a cell as painted: how much darker than the cell's own
// background its pixels are, as a share of the background's lightness, summed
// (the raised border lines left out).
double inkOf(const QImage& image, QRect cell) {
    const QRect inner = cell.adjusted(2, 2, -2, -2);
    const int background = qGray(image.pixel(inner.right(), inner.center().y()));  // right of the text
    double ink = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) ink += std::max(0, background - qGray(image.pixel(x, y)));
    return ink / background;
}

// Headings are bold: plain heading cells and the highlighted headings of the
// current cell carry clearly more ink than the same text in an ordinary cell,
// whatever the family's own bold face looks like.
TEST(GridViewLook, HeadingsAreVisiblyBold) {
    const QString text = QString::fromUtf8("Товар kN/m3 Дебелина [m]");
    TextGrid g(2, 4);
    g.setFixed(1, 1);
    for (auto [c, r] : {std::pair{1, 0}, {0, 1}, {0, 2}, {1, 2}}) g.setCell(c, r, text);
    GridLook look;
    look.colWidths = {200, 200};
    look.highlightCurrent = true;
    GridView view(&g, look);
    view.resize(420, 120);
    view.setCurrentCell(1, 1);  // highlights the headings [1,0] and [0,1]
    view.show();
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const auto cellRect = [&](int c, int r) { return view.visualRect(g.index(r, c)); };

    const double regular = inkOf(image, cellRect(1, 2));
    ASSERT_GT(regular, 50.0);  // the ordinary cell shows its text
    struct Case {
        const char* what;
        int c, r;
    } cases[] = {{"highlighted column heading", 1, 0}, {"highlighted row heading", 0, 1}, {"row heading", 0, 2}};
    for (const Case& k : cases) {
        ASSERT_EQ(view.isHighlighted(k.c, k.r), k.r < 2) << k.what;
        EXPECT_GE(inkOf(image, cellRect(k.c, k.r)), 1.15 * regular) << k.what;
    }
    // The emboldened text keeps the regular advances: no gaps open inside "kN/m3".
    EXPECT_EQ(QFontMetrics(view.fixedFont()).horizontalAdvance(text),
              QFontMetrics(view.cellFont()).horizontalAdvance(text));
}

TEST_F(GridViewTest, TabLeavesTheGridBothWays) {
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(GridViewTest, CopyGivesTabSeparatedRows) {
    view->setCurrentCell(1, 2);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1:2\t2:2\n1:3\t2:3\n");

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines.first(), "0:0\t1:0\t2:0\t3:0\t4:0");
    EXPECT_EQ(lines.last(), "0:29\t1:29\t2:29\t3:29\t4:29");
}

TEST_F(GridViewTest, HeadingsStayInViewWhileTheRestScrollsByWholeRows) {
    auto headingRows = [&] {
        return view->viewport()->grab(QRect(0, 0, view->viewport()->width(), view->fixedHeight())).toImage();
    };
    view->setCurrentCell(4, 2);  // the last column, at the top: the headings as they stay
    QApplication::processEvents();
    const QImage before = headingRows();
    const int rh = view->rowHeight(0);
    // Keys, the scroll bar's arrow, page and thumb: the rows move, whole ones
    // only, and the heading rows stay as they were.
    QScrollBar* bar = view->verticalScrollBar();
    const std::function<void()> moves[] = {
        [&] { view->setCurrentCell(4, 29); },  // to the last row
        [&] {
            bar->setValue(0);
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        },
        [&] {
            bar->setValue(0);
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        },
        [&] { bar->setValue(rh + rh / 2 + 1); },  // a thumb let go between two rows
        [&] { bar->setValue(bar->maximum()); },
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        moves[i]();
        QApplication::processEvents();
        EXPECT_GT(bar->value(), 0) << i;
        EXPECT_EQ(bar->value() % rh, 0) << i;
        EXPECT_EQ(headingRows(), before) << i;
    }
    // At the end the last row is whole, the current cell clear of the headings.
    view->setCurrentCell(4, 29);
    const QRect cur = view->visualRect(grid->index(29, 4));
    EXPECT_LE(cur.bottom(), view->viewport()->height());
    EXPECT_GE(cur.top(), view->fixedHeight());
    EXPECT_GE(cur.left(), view->fixedWidth());
}

TEST_F(GridViewTest, EditingOnlyWhereTheGridAllowsIt) {
    view->setCurrentCell(2, 3);
    QTest::keyClicks(view, "7");
    QApplication::processEvents();
    EXPECT_EQ(grid->cell(2, 3), "2:3");  // not editable

    GridLook look;
    TextGrid g(3, 3);
    g.setFixed(1, 1);
    g.setEditable(true);
    GridView editable(&g, look);
    editable.show();
    QApplication::setActiveWindow(&editable);
    editable.setFocus();
    editable.setCurrentCell(1, 1);
    for (char key : std::string("1.5"))
        QTest::keyClick(QApplication::focusWidget(), key);  // the first key opens the editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.cell(1, 1), "1.5");
}

TEST_F(GridViewTest, ScreenReadersSeeEveryCellText) {
    QAccessible::setActive(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(iface, nullptr);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 30);
    EXPECT_EQ(table->columnCount(), 5);
    for (auto [r, c] : {std::pair{0, 0}, {1, 3}, {29, 4}}) {
        QAccessibleInterface* cell = table->cellAt(r, c);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), grid->cell(c, r));
    }
}

}  // namespace
