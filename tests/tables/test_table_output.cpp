// Every table of every window through its context menu: copies (decimal
// point and decimal comma), workbooks read back by python3-xlrd, PDFs read
// back by pdftotext (poppler-utils), the print preview, the keys that open
// the menu, and the PNG of the maps. Readers we did not write; a missing one
// fails the test.
#include "GuiTest.h"
#include "Koef.h"
#include "Main.h"
#include "Map.h"
#include "Plocha.h"
#include "Roof.h"
#include "Startup.h"

#include "print/TablePrint.h"
#include "ui/SaveDialog.h"
#include "ui/TableMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace veltora::test;
using veltora::GridView;
using veltora::TextGrid;
using veltora::ui::MessageBox;
using veltora::ui::SaveDialog;
using veltora::ui::TableMenu;

namespace {

// --- The tables ---------------------------------------------------------------

struct TableRef {
    const char* window;
    const char* table;
    GridView* (*view)();
};

const TableRef kTables[] = {
    {"main", "wall", [] { return Form1->StringGrid1; }},
    {"slab", "permanent", [] { return Form2->StringGrid1; }},
    {"slab", "live", [] { return Form2->StringGrid2; }},
    {"roof", "pitched", [] { return Form3->StringGrid1; }},
    {"roof", "beams", [] { return Form3->StringGrid2; }},
    {"safety factors", "factors", [] { return Form4->StringGrid1; }},
    {"maps", "towns", [] { return MapForm->StringGrid1; }},
};

GridView* viewOf(const char* window, const char* table) {
    for (const TableRef& t : kTables)
        if (QByteArray(t.window) == window && QByteArray(t.table) == table) return t.view();
    ADD_FAILURE() << "no table " << window << "/" << table;
    return nullptr;
}

const char* const kCommands[] = {
    "Копирай", "Копирай с десетична запетая", "Запиши като Excel…", "Печат…", "Запиши като PDF…", "Избери всичко"};

QAction* command(GridView* view, const char* text) {
    TableMenu* menu = TableMenu::of(view);
    return menu ? menu->action(QString::fromUtf8(text)) : nullptr;
}

QString run(const char* program, const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(program), args);
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "cannot run " << program;
        return {};
    }
    p.waitForFinished(120'000);
    EXPECT_EQ(p.exitCode(), 0) << program << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the table shows, cell by cell: a merged range's text in its first cell only.
QString shownText(const TextGrid& g, int c, int r) {
    return g.origin(c, r) == std::pair{c, r} ? g.cell(c, r) : QString();
}

std::optional<double> numberIn(const QString& text) {
    try {
        return veltora::ToDouble(veltora::numberOf(text));
    } catch (const veltora::Error&) {
        return std::nullopt;
    }
}

class TableOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        veltora::createWindows({.splash = false});
        takeErrors();
    }
    static void TearDownTestSuite() {
        delete Form1;
        Form1 = nullptr;
    }
    void SetUp() override {
        SaveDialog::setTestMode(true);
        ASSERT_TRUE(dir.isValid());
        // VELTORA_KEEP_OUTPUT=1 keeps the files written, to look at them.
        if (qEnvironmentVariableIsSet("VELTORA_KEEP_OUTPUT")) {
            dir.setAutoRemove(false);
            std::printf("files kept in %s\n", qPrintable(dir.path()));
        }
    }
    void TearDown() override {
        SaveDialog::setTestMode(false);
        MessageBox::takeShown();
        EXPECT_EQ(takeErrors(), QStringList{});
    }

    // Runs a save command of the menu, answering its dialog with the path.
    void save(GridView* view, const char* commandText, const QString& path) {
        SaveDialog::queueAnswer(path);
        QAction* a = command(view, commandText);
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_EQ(takeErrors(), QStringList{});
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    void expectWorkbookEqualsGrid(GridView* view, const QString& path) {
        const QString dump = run(VELTORA_PYTHON3, {QStringLiteral(TABLES_TEST_DIR "/dump_xls.py"), path});
        const QJsonObject book = QJsonDocument::fromJson(dump.toUtf8()).object();
        EXPECT_EQ(book[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Sheet1")});
        const QJsonArray rows = book[QStringLiteral("cells")].toArray();
        const TextGrid& g = *view->grid();
        ASSERT_LE(rows.size(), g.rows());
        for (int r = 0; r < g.rows(); ++r) {
            const QJsonArray row = r < rows.size() ? rows[r].toArray() : QJsonArray{};
            ASSERT_LE(row.size(), g.columns());
            for (int c = 0; c < g.columns(); ++c) {
                SCOPED_TRACE(testing::Message() << "[" << c << "," << r << "]");
                const QJsonArray cell = c < row.size() ? row[c].toArray() : QJsonArray{QStringLiteral("empty"), ""};
                const QString kind = cell[0].toString(), text = shownText(g, c, r);
                if (text.isEmpty()) {
                    EXPECT_EQ(kind, QStringLiteral("empty"));
                } else if (const auto n = numberIn(text)) {
                    EXPECT_EQ(kind, QStringLiteral("number")) << text.toStdString();
                    EXPECT_EQ(cell[1].toDouble(), *n) << text.toStdString();
                } else {
                    EXPECT_EQ(kind, QStringLiteral("text"));
                    EXPECT_EQ(cell[1].toString(), text);
                }
            }
        }
    }

    // Every page of the PDF as pdftotext lays it out: the titles on the
    // first page, then the heading rows and the page's rows, each row's texts
    // in order on one line, then the footer.
    void expectPdfShowsGrid(GridView* view, const QString& path, const QString& tableTitle) {
        using namespace veltora::print;
        const QDate today = QDate::currentDate();
        const QStringList pages = run("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                    QStringLiteral("UTF-8"), path, QStringLiteral("-")})
                                      .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const TextGrid& g = *view->grid();
        const Layout layout = bestLayout(tableOf(g, view->look()), Paper::a4());
        ASSERT_EQ(pages.size(), static_cast<qsizetype>(layout.pages.size()));
        int printedRows = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const QString& text = pages[p];
            qsizetype at = 0;
            auto expectNext = [&](const QString& want, bool sameLine) {
                const qsizetype found = text.indexOf(want, at);
                ASSERT_GE(found, 0) << "missing after offset " << at << ": " << want.toStdString() << "\n"
                                    << text.toStdString();
                if (sameLine) {
                    EXPECT_EQ(text.mid(at, found - at).count(QLatin1Char('\n')), 0) << want.toStdString();
                }
                at = found + want.size();
            };
            if (p == 0) {
                expectNext(view->window()->windowTitle(), false);
                if (!tableTitle.isEmpty()) expectNext(tableTitle, false);
            }
            for (int r : layout.pages[p].rows) {
                bool first = true;
                for (int c = 0; c < g.columns(); ++c) {
                    const QString cell = shownText(g, c, r);
                    if (cell.isEmpty()) continue;
                    expectNext(cell, !first);
                    if (HasFatalFailure()) return;
                    first = false;
                }
                if (r >= g.fixedRows()) ++printedRows;
            }
            const FooterTexts f = footerTexts(today, static_cast<int>(p) + 1, static_cast<int>(pages.size()));
            expectNext(f.left, false);
            expectNext(f.middle, true);
            expectNext(f.right, true);
        }
        EXPECT_EQ(printedRows, g.rows() - g.fixedRows());
    }

    QTemporaryDir dir;
};

// --- One table of (window, table, output) -------------------------------------

enum class Output { Copy, CopyWithComma, Excel, Pdf };

struct Case {
    const char* window;
    const char* table;
    Output output;
    QRect cells = {};  // the selection copied: columns x rows
    const char* copied = nullptr;
    const char* title = "";  // the table's title in the PDF
};

const Case kCases[] = {
    // Copies: numbers and words side by side.
    {"main", "wall", Output::Copy, QRect(QPoint(0, 1), QPoint(2, 4)),
     "kN/m3\t18\t18\nH[m]\t0.25\t0.12\n1\t5.3\t2.96\n1.1\t5.83\t3.26\n"},
    {"main", "wall", Output::CopyWithComma, QRect(QPoint(0, 1), QPoint(2, 4)),
     "kN/m3\t18\t18\nH[m]\t0,25\t0,12\n1\t5,3\t2,96\n1,1\t5,83\t3,26\n"},
    {"main", "wall", Output::CopyWithComma, QRect(QPoint(10, 1), QPoint(12, 3)),
     "0,25\t0,45\t0,66\n1пл\t2пл\t3пл\n0,25\t0,45\t0,66\n"},
    {"maps", "towns", Output::CopyWithComma, QRect(QPoint(1, 0), QPoint(5, 2)),
     "Град\tst\tkc\tvb,0\tqb,0\nБлагоевград\t0,9\t0,27\t26,4\t0,44\nБургас\t0,86\t0,1\t33,5\t0,70\n"},
    // Display texts that already carry a comma stay as they are.
    {"safety factors", "factors", Output::CopyWithComma, QRect(QPoint(0, 0), QPoint(1, 1)),
     "Стоманени конструкции-с.тегло\t1,10\nСтоманобетонни конструкции-с.тегло\t1,20\n"},
    // Workbooks of every table.
    {"main", "wall", Output::Excel},
    {"slab", "permanent", Output::Excel},
    {"slab", "live", Output::Excel},
    {"roof", "pitched", Output::Excel},
    {"roof", "beams", Output::Excel},
    {"safety factors", "factors", Output::Excel},
    {"maps", "towns", Output::Excel},
    // PDFs: the wall table runs over two pages, the towns fit on one.
    {"main", "wall", Output::Pdf, {}, nullptr, "Собствено тегло на стени, kN/m"},
    {"maps", "towns", Output::Pdf, {}, nullptr, "Изчислителни стойности по градове"},
};

TEST_F(TableOutput, EveryTableToClipboardWorkbookAndPdf) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(testing::Message() << k.window << "/" << k.table << " output " << static_cast<int>(k.output));
        GridView* view = viewOf(k.window, k.table);
        ASSERT_NE(view, nullptr);
        const QString path =
            dir.filePath(QStringLiteral("%1 %2").arg(QString::fromUtf8(k.window), QString::fromUtf8(k.table)));
        switch (k.output) {
            case Output::Copy:
            case Output::CopyWithComma: {
                TextGrid& g = *view->grid();
                view->selectionModel()->select(
                    QItemSelection(g.index(k.cells.top(), k.cells.left()), g.index(k.cells.bottom(), k.cells.right())),
                    QItemSelectionModel::ClearAndSelect);
                QApplication::clipboard()->clear();
                QAction* a = command(view, k.output == Output::Copy ? kCommands[0] : kCommands[1]);
                ASSERT_NE(a, nullptr);
                a->trigger();
                EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(k.copied));
                break;
            }
            case Output::Excel:
                save(view, "Запиши като Excel…", path + QStringLiteral(".xls"));
                ASSERT_FALSE(HasFatalFailure());
                expectWorkbookEqualsGrid(view, path + QStringLiteral(".xls"));
                break;
            case Output::Pdf:
                save(view, "Запиши като PDF…", path + QStringLiteral(".pdf"));
                ASSERT_FALSE(HasFatalFailure());
                expectPdfShowsGrid(view, path + QStringLiteral(".pdf"), QString::fromUtf8(k.title));
                break;
        }
    }
}

// --- Decimal comma, cell by cell ------------------------------------------------

TEST(DecimalComma, NumbersByStrToFloatTakeTheComma) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"2.96", "2,96"},
        {"-0.5", "-0,5"},
        {"+.5", "+,5"},
        {"5.", "5,"},
        {".", ","},
        {" 1.25 ", " 1,25 "},
        {"1.5E-5", "1,5E-5"},
        {"1E15", "1E15"},
        {"18", "18"},
        {"1,10", "1,10"},
        {"1.2.3", "1.2.3"},
        {"1 000.5", "1 000.5"},
        {"Ст.Загора", "Ст.Загора"},
        {"vb,0", "vb,0"},
        {"H[m]", "H[m]"},
        {"", ""},
        {"-", "-"},
        {"e5", "e5"},
        {"inf", "inf"},
        {"0x1.8", "0x1.8"},
        // Rows and columns keep their tabs and line ends.
        {"0.25\tГК 0.5\n1.1\t\n", "0,25\tГК 0.5\n1,1\t\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(veltora::ui::withDecimalComma(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// --- The menu -------------------------------------------------------------------

TEST_F(TableOutput, EveryTableHasTheSameMenu) {
    QStringList want;
    for (const char* c : kCommands) want << QString::fromUtf8(c);
    for (const TableRef& t : kTables) {
        SCOPED_TRACE(testing::Message() << t.window << "/" << t.table);
        TableMenu* menu = TableMenu::of(t.view());
        ASSERT_NE(menu, nullptr);
        QStringList got;
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator()) got << a->text();
        // The town table alone has an item of its own first: wind and snow for the town.
        QStringList expected = want;
        if (t.view() == MapForm->StringGrid1) expected.prepend(QStringLiteral("Вятър и сняг за мястото…"));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(t.view()->contextMenuPolicy(), Qt::CustomContextMenu);
    }
}

// The Menu key and Shift+F10 open the menu at the current cell. The window
// system turns the Menu key into a keyboard context menu event for the
// widget with the focus, as sent here; table_menu_xvfb.sh presses the real
// keys and clicks the real mouse under X.
TEST_F(TableOutput, MenuKeyAndShiftF10OpenTheMenuAtTheCurrentCell) {
    GridView* view = Form1->StringGrid1;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->activateWindow();
    view->setFocus();
    view->setCurrentCell(2, 5);
    QMenu* menu = TableMenu::of(view)->menu();
    const QPoint cell = view->viewport()->mapToGlobal(view->visualRect(view->grid()->index(5, 2)).center());
    const struct {
        const char* what;
        std::function<void()> press;
    } keys[] = {
        {"Menu key",
         [] {
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
             QApplication::sendEvent(QApplication::focusWidget(), &e);
         }},
        {"Shift+F10", [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(menu->isVisible());
        k.press();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << "no menu";
        EXPECT_EQ(menu->pos(), cell);
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    }
    // F10 alone opens nothing.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_F10);
    QTest::qWait(50);
    EXPECT_FALSE(menu->isVisible());
    Form1->hide();
}

// The preview paints every page of the layout, turned as the table fits best.
TEST_F(TableOutput, PrintPreviewShowsThePages) {
    const struct {
        const char* window;
        const char* table;
        int pages;
        QPageLayout::Orientation orientation;
    } cases[] = {{"main", "wall", 2, QPageLayout::Portrait}, {"maps", "towns", 1, QPageLayout::Portrait}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        GridView* view = viewOf(c.window, c.table);
        int pages = -1;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        TableMenu::setPreviewHookForTests([&](QWidget* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(preview, nullptr);
            preview->updatePreview();
            pages = preview->pageCount();
            orientation = preview->orientation();
        });
        command(view, "Печат…")->trigger();
        TableMenu::setPreviewHookForTests({});
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(orientation, c.orientation);
    }
}

// A file of the name chosen is replaced only when the user says Yes, with the
// slab window's question; a failed write leaves the old file as it was.
TEST_F(TableOutput, SavingOverAFileAsksFirst) {
    GridView* view = Form4->StringGrid1;
    const QString path = dir.filePath(QStringLiteral("koef.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    MessageBox::queueAnswer(MessageBox::No);
    SaveDialog::queueAnswer(path);
    command(view, "Запиши като PDF…")->trigger();
    const QList<MessageBox::Shown> asked = MessageBox::takeShown();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, MessageBox::Question);
    EXPECT_EQ(asked[0].caption, QStringLiteral("test_table_output"));
    EXPECT_EQ(asked[0].text, QStringLiteral("File ") + path + QStringLiteral(" already exists\nOk to overwrite ?"));
    EXPECT_EQ(content(), QByteArray("old"));

    MessageBox::queueAnswer(MessageBox::Yes);
    SaveDialog::queueAnswer(path);
    command(view, "Запиши като PDF…")->trigger();
    EXPECT_EQ(MessageBox::takeShown().size(), 1);
    EXPECT_TRUE(content().startsWith("%PDF-"));

    // The dialog proposes the name chosen last.
    SaveDialog::takeShown();
    command(view, "Запиши като PDF…")->trigger();  // no answer queued: cancel
    const QList<SaveDialog::Shown> shown = SaveDialog::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].proposed, path);
}

// "Запиши картата като PNG…" writes the map at its own size.
TEST_F(TableOutput, MapPictureToPng) {
    const struct {
        veltora::ui::PictureBox* map;
        const char* proposed;
    } maps[] = {
        {MapForm->Image1, "veltora snyag"}, {MapForm->Image3, "veltora zemetras"}, {MapForm->Image5, "veltora vyatar"}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.proposed);
        ASSERT_EQ(m.map->contextMenuPolicy(), Qt::CustomContextMenu);
        auto* menu = m.map->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Запиши картата като PNG…"));
        const QString path = dir.filePath(QString::fromUtf8(m.proposed));
        SaveDialog::queueAnswer(path);
        menu->actions()[0]->trigger();
        const QList<SaveDialog::Shown> shown = SaveDialog::takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].proposed, QString::fromUtf8(m.proposed));
        const QImage written(path + QStringLiteral(".png"));
        EXPECT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), QImage(m.map->source()).size());
    }
}

}  // namespace
