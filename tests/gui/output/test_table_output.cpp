// Every table of every window through its context menu: copies (decimal
// point and decimal comma), workbooks read back by python3-xlrd, PDFs read
// back by pdftotext (poppler-utils), the print preview, the keys that open
// the menu, and the PNG of the maps. Readers we did not write; a missing one
// fails the test.
#include "GuiTest.h"
#include "forms/Forms.h"
#include "forms/combinations/CombinationsForm.h"
#include "Startup.h"

#include "TableJson.h"
#include "base/Version.h"
#include "print/TablePaper.h"
#include "output/TablePrint.h"
#include "output/TableMenu.h"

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
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace veltora::test;
using veltora::GridView;
using veltora::TextGrid;
using veltora::test::FakeDesktop;
using veltora::ui::MessageBox;
using veltora::ui::TableMenu;

namespace {

// --- The tables ---------------------------------------------------------------

struct TableRef {
    // The window and table names are the keys viewOf matches on. The view is a function rather
    // than a stored pointer, so the form pointer is read only when it is called, after
    // createWindows has made the forms.
    const char* window;
    const char* table;
    GridView* (*view)();
};

// Drives viewOf, the Word test and the menu test. The Word test names its files and its JSON keys
// in this order, so reordering entries changes only those names, not what is checked.
const TableRef kTables[] = {
    {"main", "wall", [] { return Form1->StringGrid1; }},
    {"slab", "permanent", [] { return Form2->StringGrid1; }},
    {"slab", "live", [] { return Form2->StringGrid2; }},
    {"roof", "pitched", [] { return Form3->StringGrid1; }},
    {"roof", "beams", [] { return Form3->StringGrid2; }},
    {"safety factors", "factors", [] { return Form4->StringGrid1; }},
    {"maps", "towns", [] { return MapForm->StringGrid1; }},
};

// Compares the names by content, through QByteArray, so callers may pass any equal string. An
// unknown pair records a non-fatal failure naming it and returns nullptr.
GridView* viewOf(const char* window, const char* table) {
    for (const TableRef& t : kTables)
        if (QByteArray(t.window) == window && QByteArray(t.table) == table) return t.view();
    ADD_FAILURE() << "no table " << window << "/" << table;
    return nullptr;
}

// The menu's item texts in the order the menu lists them; EveryTableHasTheSameMenu compares
// against this order. Index 0 is the plain copy and index 1 the copy with a decimal comma, and the
// copy tests pick them by those indices.
const char* const kCommands[] = {"Копирай",          "Копирай с десетична запетая", "Запиши като Excel…",   "Печат…",
                                 "Запиши като PDF…", "Запиши като Word…",           "Добави към записката", "Записка…",
                                 "Избери всичко"};

// Returns nullptr when the view carries no TableMenu; otherwise whatever the menu's action lookup
// gives for the text, which callers check before triggering.
QAction* command(GridView* view, const char* text) {
    TableMenu* menu = TableMenu::of(view);
    return menu ? menu->action(QString::fromUtf8(text)) : nullptr;
}

// A program that cannot start, such as a reader that is not installed, fails the test and yields
// an empty string, so any JSON parsed from it is empty and the comparisons after it fail too. A
// started program gets up to two minutes and must exit with 0; its standard error is shown
// otherwise.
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
    // origin gives the top-left cell of the merge that holds (c, r); an unmerged cell is its own
    // origin. With a merge over columns 1 to 3 of row 0, (1,0) yields the text while (2,0) and
    // (3,0) yield an empty string.
    return g.origin(c, r) == std::pair{c, r} ? g.cell(c, r) : QString();
}

// A text that numberOf rejects with a veltora::Error counts as not a number, and the workbook
// check then expects a text cell for it.
std::optional<double> numberIn(const QString& text) {
    try {
        return veltora::ToDouble(veltora::numberOf(text));
    } catch (const veltora::Error&) {
        return std::nullopt;
    }
}

// The windows are created once for the whole suite, so every test sees the state the tests before
// it left. That is why the input changes below end by putting each window back, and why the
// start-state tests rely on it.
class TableOutput : public ::testing::Test {
protected:
    // takeErrors drops any error box raised while the windows were built, so the first TearDown
    // judges only what its own test raised.
    static void SetUpTestSuite() {
        veltora::createWindows({.splash = false});
        takeErrors();
    }
    // Clears the pointer after the delete so nothing later in the process reaches the deleted form
    // through Form1.
    static void TearDownTestSuite() {
        delete Form1;
        Form1 = nullptr;
    }
    // dir is a member, so each test gets a fresh temporary directory that is removed with the
    // fixture unless the environment variable below is set.
    void SetUp() override {
        desktop().reset();
        ASSERT_TRUE(dir.isValid());
        // VELTORA_KEEP_OUTPUT=1 keeps the files written, to look at them.
        if (qEnvironmentVariableIsSet("VELTORA_KEEP_OUTPUT")) {
            // With auto-removal off the directory survives the test; its path is printed so the
            // written files can be found.
            dir.setAutoRemove(false);
            std::printf("files kept in %s\n", qPrintable(dir.path()));
        }
    }
    // Resetting the fake desktop drops any file name or answer a test queued but did not use, so
    // it cannot answer a dialog in the next test.
    void TearDown() override {
        EXPECT_EQ(takeErrors(), QStringList{});  // no error box the test did not take itself
        desktop().reset();
    }

    // Runs a save command of the menu, answering its dialog with the path.
    void save(GridView* view, const char* commandText, const QString& path) {
        // The file name has to be queued before the trigger because the save dialog takes its
        // answer from the fake desktop's queue. A failed ASSERT here returns only from save, so
        // callers check HasFatalFailure before going on.
        desktop().queueFileName(path);
        QAction* a = command(view, commandText);
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_EQ(takeErrors(), QStringList{});
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    // The first sheet holds the table; a table with inputs has them on a
    // second sheet, caption in column A, value in column B.
    void expectWorkbookEqualsGrid(GridView* view, const QString& path) {
        // dump_xls.py prints the workbook as JSON: the sheet names, the further sheets' cells
        // under "more", and the first sheet's rows under "cells", each cell a [kind, value] pair.
        const QString dump = run(VELTORA_PYTHON3, {QStringLiteral(OUTPUT_TEST_DIR "/dump_xls.py"), path});
        const QJsonObject book = QJsonDocument::fromJson(dump.toUtf8()).object();
        // The expected layout is built from the menu's inputs: always Sheet1; with inputs, a
        // second sheet whose rows are caption and value, both text cells, one row per input in
        // order.
        const veltora::TableInputs inputs = TableMenu::of(view)->inputs();
        QJsonArray sheets{QStringLiteral("Sheet1")};
        QJsonArray more;
        if (!inputs.isEmpty()) {
            sheets.append(QStringLiteral("Входни данни"));
            QJsonArray lines;
            for (const veltora::TableInput& in : inputs)
                lines.append(QJsonArray{QJsonArray{QStringLiteral("text"), in.caption},
                                        QJsonArray{QStringLiteral("text"), in.value}});
            more.append(lines);
        }
        EXPECT_EQ(book[QStringLiteral("sheets")].toArray(), sheets);
        EXPECT_EQ(book[QStringLiteral("more")].toArray(), more);
        // The dump may omit rows and cells at the end; anything past its length is taken as empty,
        // so only a dump longer than the grid fails the size checks.
        const QJsonArray rows = book[QStringLiteral("cells")].toArray();
        const TextGrid& g = *view->grid();
        ASSERT_LE(rows.size(), g.rows());
        for (int r = 0; r < g.rows(); ++r) {
            const QJsonArray row = r < rows.size() ? rows[r].toArray() : QJsonArray{};
            ASSERT_LE(row.size(), g.columns());
            for (int c = 0; c < g.columns(); ++c) {
                SCOPED_TRACE(testing::Message() << "[" << c << "," << r << "]");
                // A cell the dump left out counts as the empty pair, the same as a blank cell it
                // did list.
                const QJsonArray cell = c < row.size() ? row[c].toArray() : QJsonArray{QStringLiteral("empty"), ""};
                const QString kind = cell[0].toString(), text = shownText(g, c, r);
                // The kind follows the shown text: blank, including the covered cells of a merge,
                // must be empty; text that numberIn reads must be a number; anything else must be
                // the same text.
                if (text.isEmpty()) {
                    EXPECT_EQ(kind, QStringLiteral("empty"));
                } else if (const auto n = numberIn(text)) {
                    EXPECT_EQ(kind, QStringLiteral("number")) << text.toStdString();
                    // The comparison is exact, so the workbook must hold the very double numberIn
                    // derives from the text; for "0.25" both must be 0.25.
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
    // The input lines stand under the titles, each on a line of its own, and
    // nothing else stands between them and the headings.
    void expectPdfShowsGrid(GridView* view, const QString& path, const QString& tableTitle) {
        using namespace veltora::print;
        // The date is taken once so every page's expected footer uses the same day.
        const QDate today = QDate::currentDate();
        // With -layout pdftotext keeps the cells of one printed row on one line; "-" sends the
        // text to standard output, and form feeds separate the pages. SkipEmptyParts drops the
        // empty piece after the last form feed, so the count equals the number of pages.
        const QStringList pages = run("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                    QStringLiteral("UTF-8"), path, QStringLiteral("-")})
                                      .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const TextGrid& g = *view->grid();
        // The expected pages come from the same bestLayout and paperFor the printing uses, built
        // from the same grid, look, titles and inputs, so the test does not fix page counts or
        // page breaks itself.
        PrintedTable printed{&g, &view->look(), view->window()->windowTitle(), tableTitle,
                             TableMenu::of(view)->inputs()};
        const Layout layout = bestLayout(tableOf(g, view->look()), paperFor(printed));
        ASSERT_EQ(pages.size(), static_cast<qsizetype>(layout.pages.size()));
        int printedRows = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const QString& text = pages[p];
            qsizetype at = 0;
            // Finds each expected text at or after the end of the previous match, so texts must
            // appear in this order. With sameLine, the gap from the previous match must hold no
            // line break. A failed ASSERT leaves only the lambda, hence the HasFatalFailure checks
            // after calls.
            auto expectNext = [&](const QString& want, bool sameLine) {
                const qsizetype found = text.indexOf(want, at);
                ASSERT_GE(found, 0) << "missing after offset " << at << ": " << want.toStdString() << "\n"
                                    << text.toStdString();
                if (sameLine) {
                    EXPECT_EQ(text.mid(at, found - at).count(QLatin1Char('\n')), 0) << want.toStdString();
                }
                at = found + want.size();
            };
            // Only the first page carries the window title, the table title when there is one, and
            // the input lines.
            if (p == 0) {
                expectNext(view->window()->windowTitle(), false);
                if (!tableTitle.isEmpty()) expectNext(tableTitle, false);
                for (const veltora::TableInput& in : printed.inputs) {
                    const qsizetype before = at;
                    expectNext(in.line(), false);
                    if (HasFatalFailure()) return;
                    // Only blanks may stand between the previous match and this input line. For
                    // example, with before at 100 and a 10-character line found at 120, at becomes
                    // 130 and the 20 characters from 100 must trim to nothing.
                    EXPECT_EQ(text.mid(before, at - before - in.line().size()).trimmed(), QString())
                        << "before " << in.line().toStdString();
                }
                // Up to the first heading: empty lines only.
                QString first;
                // The first non-blank shown cell of the first printed row marks where the headings
                // begin; anything but blank lines between the last input and it fails.
                for (int c = 0; c < g.columns() && first.isEmpty(); ++c)
                    first = shownText(g, c, layout.pages[0].rows[0]);
                const qsizetype heading = text.indexOf(first, at);
                EXPECT_EQ(text.mid(at, heading - at).trimmed(), QString()) << "a line more than the inputs";
            }
            // Each row's non-blank cells must follow in column order, the first possibly on a new
            // line and the rest on the same line. Heading rows may be repeated on every page, so
            // only rows from fixedRows on are counted; their total across pages must equal the
            // grid's body rows.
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
            // Pages are numbered from 1, and the total is the number of pages pdftotext produced.
            // The footer's left text may start on a new line, while the middle and right texts
            // must follow it on that same line.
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

// cells is in grid coordinates, x the column and y the row, both corners included: QRect(QPoint(0,
// 1), QPoint(2, 4)) covers columns 0 to 2 of rows 1 to 4, three cells on each of four lines.
// copied is used only by the copy outputs, and title only by the PDF output.
struct Case {
    const char* window;
    const char* table;
    Output output;
    QRect cells = {};  // the selection copied: columns x rows
    const char* copied = nullptr;
    const char* title = "";  // the table's title in the PDF
};

// The expected copies end every line, the last one too, with a line break and separate cells by
// tabs. Only texts that read as numbers change between the two copies of the same wall block.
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

// One loop over all cases; SCOPED_TRACE names the failing case, and an ASSERT ends the whole test
// at the first case that breaks.
TEST_F(TableOutput, EveryTableToClipboardWorkbookAndPdf) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(testing::Message() << k.window << "/" << k.table << " output " << static_cast<int>(k.output));
        GridView* view = viewOf(k.window, k.table);
        ASSERT_NE(view, nullptr);
        // The file name comes from the window and table names; each output appends its own
        // extension.
        const QString path =
            dir.filePath(QStringLiteral("%1 %2").arg(QString::fromUtf8(k.window), QString::fromUtf8(k.table)));
        switch (k.output) {
            case Output::Copy:
            case Output::CopyWithComma: {
                TextGrid& g = *view->grid();
                // g.index takes the row first, so the selection runs from (top, left) to (bottom,
                // right).
                view->selectionModel()->select(
                    QItemSelection(g.index(k.cells.top(), k.cells.left()), g.index(k.cells.bottom(), k.cells.right())),
                    QItemSelectionModel::ClearAndSelect);
                // Clearing first means a copy that writes nothing leaves an empty clipboard, not
                // the text of the previous case.
                QApplication::clipboard()->clear();
                QAction* a = command(view, k.output == Output::Copy ? kCommands[0] : kCommands[1]);
                ASSERT_NE(a, nullptr);
                a->trigger();
                EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(k.copied));
                break;
            }
            case Output::Excel:
                save(view, "Запиши като Excel…", path + QStringLiteral(".xls"));
                // save's failed ASSERTs only leave save, so this stops the test before a missing
                // file is read.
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
    // The cases set the rule: a cell whose whole text reads as a decimal number, blanks round it
    // allowed, has its point turned into a comma. Texts with two points, an inner blank, letters,
    // a hexadecimal prefix or no point at all stay unchanged, as do texts that already carry a
    // comma.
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
    // The last case shows that tabs and line breaks split the cells: "0.25" and "1.1" change while
    // "ГК 0.5", not a number as a whole, keeps its point.
    for (const auto& c : cases)
        EXPECT_EQ(veltora::ui::withDecimalComma(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// --- Word ----------------------------------------------------------------------

// Every table of every window, the wind and snow window's of София included,
// as python3-docx reads its .docx: the titles and the inputs above the table,
// the cells as the table shows them, the merges, the headings bold and
// repeated on every page, no row broken, the footer's fields.
TEST_F(TableOutput, EveryTableToWord) {
    // Besides the tables of kTables, the Word test covers the wind and snow tables and the
    // combinations table, reached through the forms' own accessors.
    TWindSnowForm* windSnow = MapForm->windSnowFor(1);
    ASSERT_NE(windSnow, nullptr);
    std::vector<std::pair<QString, GridView*>> views;
    // The "window-table" names serve as the .docx base names and as the keys of tables.json.
    for (const TableRef& t : kTables) views.emplace_back(QStringLiteral("%1-%2").arg(t.window, t.table), t.view());
    views.emplace_back(QStringLiteral("windsnow-wind"), windSnow->StringGrid1);
    views.emplace_back(QStringLiteral("windsnow-snow"), windSnow->StringGrid2);
    views.emplace_back(QStringLiteral("combinations"), Form2->combinationsFor(1)->StringGrid1);

    QStringList files;
    // For each file, tables.json gets the table's description from the snapshot taken after the
    // save, the file's table list, and whether bestLayout turns the table to landscape.
    QJsonObject described, filesOf, landscape;
    for (const auto& [name, view] : views) {
        files << dir.filePath(name + QStringLiteral(".docx"));
        save(view, "Запиши като Word…", files.back());
        const veltora::report::TableSnapshot s = TableMenu::of(view)->snapshot();
        described[name] = describeTable(s);
        filesOf[name + QStringLiteral(".docx")] = QJsonArray{name};
        landscape[name] = veltora::print::bestLayout(veltora::print::tableOf(s.grid(), s.look()),
                                                     veltora::print::paperFor(s.inputs()))
                              .orientation == veltora::print::Orientation::Landscape;
    }
    // The same files read by python3-docx, LibreOffice (its PDF's text) and
    // pandoc, through the Word writer's own read-back.
    QFile json(dir.filePath(QStringLiteral("tables.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    // The readback runs only have to exit with 0; what they print is not compared here.
    json.write(QJsonDocument(QJsonObject{{"date", QDate::currentDate().toString(Qt::ISODate)},
                                         {"report", QJsonObject{{"title", QString()}, {"tables", QJsonArray{}}}},
                                         {"tables", described},
                                         {"files", filesOf},
                                         {"landscape", landscape}})
                   .toJson());
    json.close();
    for (const char* reader : {"python-docx", "libreoffice", "pandoc"})
        run(VELTORA_PYTHON3, {QStringLiteral(REPORT_TEST_DIR "/readback.py"), QString::fromUtf8(reader),
                              QStringLiteral("--folder"), dir.path()});
    // dump_docx.py gets all files in one call and returns one object per file in argument order,
    // so docs[i] belongs to views[i]; the size check makes sure none is missing.
    const QJsonArray docs =
        QJsonDocument::fromJson(
            run(VELTORA_PYTHON3, QStringList{QStringLiteral(OUTPUT_TEST_DIR "/dump_docx.py")} + files).toUtf8())
            .array();
    ASSERT_EQ(docs.size(), static_cast<qsizetype>(views.size()));
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto& [name, view] = views[i];
        SCOPED_TRACE(name.toStdString());
        const TextGrid& g = *view->grid();
        const TableMenu* menu = TableMenu::of(view);
        const QJsonObject doc = docs[static_cast<qsizetype>(i)].toObject();
        // The document properties must name the program, carry some title, and the footer must
        // hold the version and the PAGE and NUMPAGES field codes.
        EXPECT_TRUE(doc[QStringLiteral("creator")].toString().startsWith(QStringLiteral("Велтора v.")));
        EXPECT_FALSE(doc[QStringLiteral("title")].toString().isEmpty());
        const QString footer = doc[QStringLiteral("footer")].toString();
        EXPECT_TRUE(footer.contains(QLatin1String(veltora::version::kFull))) << footer.toStdString();
        EXPECT_TRUE(footer.contains(QStringLiteral("PAGE")) && footer.contains(QStringLiteral("NUMPAGES")))
            << footer.toStdString();

        // Above the table: the titles, then one paragraph an input line.
        const QJsonArray blocks = doc[QStringLiteral("blocks")].toArray();
        QStringList above;
        QJsonObject table;
        // Every block before the first table is taken as a paragraph; the first block with a
        // "table" key ends the scan.
        for (const QJsonValue& b : blocks) {
            if (b.toObject().contains(QStringLiteral("table"))) {
                table = b.toObject();
                break;
            }
            above << b.toObject()[QStringLiteral("paragraph")].toString();
        }
        ASSERT_FALSE(table.isEmpty());
        EXPECT_TRUE(above.contains(view->window()->windowTitle())) << above.join(QLatin1Char('|')).toStdString();
        if (!menu->title().isEmpty()) {
            EXPECT_TRUE(above.contains(menu->title()));
        }
        QStringList inputs;
        for (const veltora::TableInput& in : menu->inputs()) inputs << in.line();
        // The input lines must be the last paragraphs before the table, in order; with no inputs
        // both sides are empty lists.
        EXPECT_EQ(above.mid(above.size() - inputs.size()), inputs);

        // The cells as the table shows them; headings bold and repeated; merges kept.
        const QJsonArray rows = table[QStringLiteral("table")].toArray();
        // The table must have every row and column of the grid; covered cells of a merge must be
        // empty, as shownText gives them.
        ASSERT_EQ(rows.size(), g.rows());
        for (int r = 0; r < g.rows(); ++r) {
            const QJsonArray cells = rows[r].toArray();
            ASSERT_EQ(cells.size(), g.columns()) << "row " << r;
            for (int c = 0; c < g.columns(); ++c) {
                EXPECT_EQ(cells[c].toString(), shownText(g, c, r)) << c << "," << r;
                // Bold is checked only where text is shown: a cell must be bold exactly when it is
                // fixed and the look has fixedBold set.
                const QJsonValue bold = table[QStringLiteral("bold")].toArray()[r].toArray()[c];
                if (!shownText(g, c, r).isEmpty()) {
                    EXPECT_EQ(bold.toBool(), g.isFixed(c, r) && view->look().fixedBold) << c << "," << r;
                }
            }
            // Exactly the fixed rows must be marked to repeat as headings, and every row must be
            // kept from breaking across pages.
            EXPECT_EQ(table[QStringLiteral("header")].toArray()[r].toBool(), r < g.fixedRows()) << "row " << r;
            EXPECT_TRUE(table[QStringLiteral("cantSplit")].toArray()[r].toBool()) << "row " << r;
        }
        QJsonArray merges;
        std::vector<veltora::CellSpan> spans = g.merges();
        // Sorting by column and then row makes the expected list independent of the order
        // g.merges() returns; the dump must list its merges in that order, each as [col, row,
        // cols, rows].
        std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
            return std::pair{a.col, a.row} < std::pair{b.col, b.row};
        });
        for (const veltora::CellSpan& m : spans) merges.append(QJsonArray{m.col, m.row, m.cols, m.rows});
        EXPECT_EQ(table[QStringLiteral("merges")].toArray(), merges);
    }
}

// --- The menu -------------------------------------------------------------------

TEST_F(TableOutput, EveryTableHasTheSameMenu) {
    // Separators are skipped; only the item texts and their order are compared.
    QStringList want;
    for (const char* c : kCommands) want << QString::fromUtf8(c);
    for (const TableRef& t : kTables) {
        SCOPED_TRACE(testing::Message() << t.window << "/" << t.table);
        TableMenu* menu = TableMenu::of(t.view());
        ASSERT_NE(menu, nullptr);
        QStringList got;
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator()) got << a->text();
        // Items of a window's own come first: wind and snow for the town of
        // the town table, the combinations of the slab window's floor.
        QStringList expected = want;
        // Window-specific items come before the common ones: one for the town table, one for each
        // of the two slab tables.
        if (t.view() == MapForm->StringGrid1) expected.prepend(QStringLiteral("Вятър и сняг за мястото…"));
        if (t.view() == Form2->StringGrid1 || t.view() == Form2->StringGrid2)
            expected.prepend(QStringLiteral("Комбинации на натоварванията…"));
        EXPECT_EQ(got, expected);
        // Qt::CustomContextMenu makes the view emit customContextMenuRequested rather than use a
        // built-in menu.
        EXPECT_EQ(t.view()->contextMenuPolicy(), Qt::CustomContextMenu);
    }
}

// The Menu key and Shift+F10 open the menu at the current cell. The window
// system turns the Menu key into a keyboard context menu event for the
// widget with the focus, as sent here; table_menu_xvfb.sh presses the real
// keys and clicks the real mouse under X.
TEST_F(TableOutput, MenuKeyAndShiftF10OpenTheMenuAtTheCurrentCell) {
    // The window must be shown and exposed for the focus, the current cell and mapToGlobal to give
    // real screen positions.
    GridView* view = Form1->StringGrid1;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->activateWindow();
    view->setFocus();
    // setCurrentCell takes the column first, while index takes the row first, so both name column
    // 2 of row 5; the expected menu position is that cell's centre on screen.
    view->setCurrentCell(2, 5);
    QMenu* menu = TableMenu::of(view)->menu();
    const QPoint cell = view->viewport()->mapToGlobal(view->visualRect(view->grid()->index(5, 2)).center());
    const struct {
        const char* what;
        std::function<void()> press;
    } keys[] = {
        {"Menu key",
         [] {
             // The position (1,1) is deliberately not the cell; for a keyboard event the menu must
             // open at the current cell whatever position the event carries. It goes to whichever
             // widget has the focus, as the window system would send it.
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
             QApplication::sendEvent(QApplication::focusWidget(), &e);
         }},
        {"Shift+F10", [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        // The menu must be closed before each key so each key has to open it by itself; qWaitFor
        // allows it to appear after the event has been handled.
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
    // The expected page counts match the PDF cases above: the wall table takes two pages and the
    // towns one, both upright.
    const struct {
        const char* window;
        const char* table;
        int pages;
        QPageLayout::Orientation orientation;
    } cases[] = {{"main", "wall", 2, QPageLayout::Portrait}, {"maps", "towns", 1, QPageLayout::Portrait}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        GridView* view = viewOf(c.window, c.table);
        // pages starts at -1, so a hook that is never called fails the page count check.
        int pages = -1;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The fake desktop calls this hook with the preview dialog; updatePreview lays out the
        // pages before pageCount and orientation are read.
        desktop().preview = [&](QPrintPreviewDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            ASSERT_NE(preview, nullptr);
            preview->updatePreview();
            pages = preview->pageCount();
            orientation = preview->orientation();
        };
        command(view, "Печат…")->trigger();
        // Clearing the hook keeps it from running for later previews, since the lambda captures
        // locals of this loop.
        desktop().preview = {};
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(orientation, c.orientation);
    }
}

// A file of the name chosen is replaced only when the user says Yes, with the
// slab window's question; a failed write leaves the old file as it was.
TEST_F(TableOutput, SavingOverAFileAsksFirst) {
    // The file is made first, with content that cannot be a PDF, so whether it was replaced can be
    // read from its first bytes.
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

    // Answer No: exactly one question box is shown, its caption is the application's name, and the
    // old content stays.
    desktop().queueAnswer(MessageBox::No);
    desktop().queueFileName(path);
    command(view, "Запиши като PDF…")->trigger();
    const QList<FakeDesktop::Box> asked = desktop().takeBoxes();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, FakeDesktop::Question);
    EXPECT_EQ(asked[0].caption, QStringLiteral("test_table_output"));
    EXPECT_EQ(asked[0].text, QStringLiteral("File ") + path + QStringLiteral(" already exists\nOk to overwrite ?"));
    EXPECT_EQ(content(), QByteArray("old"));

    // Answer Yes: one question again, and now the file starts with the PDF signature.
    desktop().queueAnswer(MessageBox::Yes);
    desktop().queueFileName(path);
    command(view, "Запиши като PDF…")->trigger();
    EXPECT_EQ(desktop().takeBoxes().size(), 1);
    EXPECT_TRUE(content().startsWith("%PDF-"));

    // The dialog proposes the name chosen last.
    desktop().takeSaveDialogs();
    // With no file name queued, the fake dialog is cancelled; it must still have proposed the last
    // path chosen.
    command(view, "Запиши като PDF…")->trigger();  // no answer queued: cancel
    const QList<FakeDesktop::SaveDialogShown> shown = desktop().takeSaveDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].proposed, path);
}

// "Запиши картата като PNG…" writes the map at its own size.
TEST_F(TableOutput, MapPictureToPng) {
    // Each map's menu must hold only the PNG command. The dialog proposes a name without
    // extension, and the file is expected at the chosen path with ".png" added.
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
        desktop().queueFileName(path);
        menu->actions()[0]->trigger();
        const QList<FakeDesktop::SaveDialogShown> shown = desktop().takeSaveDialogs();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].proposed, QString::fromUtf8(m.proposed));
        const QImage written(path + QStringLiteral(".png"));
        EXPECT_FALSE(written.isNull());
        // The picture must have the size of the map's source image, not the size the widget is
        // shown at.
        EXPECT_EQ(written.size(), QImage(m.map->source()).size());
    }
}

// --- The inputs, after each of them changes -------------------------------------

// Each input of each window changed once, in turn, with the input lines that
// every table of the window states then; the last change of each window puts
// it back as it was at start, for the tests that follow.
struct InputChange {
    // Entries of one window follow one another: a "start" entry with no change checks the state at
    // start, and the last one restores it.
    const char* window;
    const char* what;
    std::function<void()> change;
    // Per table of the window: its input lines.
    std::vector<std::pair<const char*, std::vector<const char*>>> lines;
};

// Sets the box's text without calling its change handler; each change below calls the handler
// itself.
void setText(veltora::ui::DropDown* box, const char* text) { box->setText(QString::fromUtf8(text)); }

const std::vector<const char*> kWallStart = {"Мазилка: 20 kN/m3, 0.020 m", "Wienerberger: 0.25 m, 6.6 kN/m3",
                                             "Итонг/Газобетон: 0.25 m"};
const std::vector<const char*> kSlabStart = {"Замазка: сухи помещения", "Таван: мазилка", "Под: паркет"};
const char* const kCategoryStart = "Категория: I. 1,2,3 категория съгл. чл.137 ЗУТ";

// Expected lines keep a value as typed: "0.0300" stays "0.0300" in the plaster line, not a
// reformatted number. The plaster thickness has no handler call of its own; ComboBox3Change is the
// one called after it.
const InputChange kInputChanges[] = {
    {"main", "start", [] {}, {{"wall", kWallStart}}},
    {"main",
     "plaster unit weight",
     [] {
         setText(Form1->ComboBox3, "22");
         Form1->ComboBox3Change();
     },
     {{"wall", {"Мазилка: 22 kN/m3, 0.020 m", "Wienerberger: 0.25 m, 6.6 kN/m3", "Итонг/Газобетон: 0.25 m"}}}},
    {"main",
     "plaster thickness, typed",
     [] {
         setText(Form1->ComboBox4, "0.0300");
         Form1->ComboBox3Change();
     },
     {{"wall", {"Мазилка: 22 kN/m3, 0.0300 m", "Wienerberger: 0.25 m, 6.6 kN/m3", "Итонг/Газобетон: 0.25 m"}}}},
    {"main",
     "Wienerberger thickness",
     [] {
         setText(Form1->ComboBox2, "0.38");
         Form1->ComboBox2Change();
     },
     {{"wall", {"Мазилка: 22 kN/m3, 0.0300 m", "Wienerberger: 0.38 m, 6.6 kN/m3", "Итонг/Газобетон: 0.25 m"}}}},
    {"main",
     "Wienerberger unit weight",
     [] {
         setText(Form1->ComboBox5, "8.5");
         Form1->ComboBox5Change();
     },
     {{"wall", {"Мазилка: 22 kN/m3, 0.0300 m", "Wienerberger: 0.38 m, 8.5 kN/m3", "Итонг/Газобетон: 0.25 m"}}}},
    {"main",
     "aerated concrete thickness",
     [] {
         setText(Form1->ComboBox1, "0.10");
         Form1->ComboBox1Change();
     },
     {{"wall", {"Мазилка: 22 kN/m3, 0.0300 m", "Wienerberger: 0.38 m, 8.5 kN/m3", "Итонг/Газобетон: 0.10 m"}}}},
    {"main",
     "back to start",
     [] {
         // Several boxes are set before a single handler call; the expected lines then show all of
         // them back at their start values.
         setText(Form1->ComboBox3, "20");
         setText(Form1->ComboBox4, "0.020");
         Form1->ComboBox3Change();
         setText(Form1->ComboBox2, "0.25");
         setText(Form1->ComboBox5, "6.6");
         Form1->ComboBox5Change();
         setText(Form1->ComboBox1, "0.25");
         Form1->ComboBox1Change();
     },
     {{"wall", kWallStart}}},

    {"slab", "start", [] {}, {{"permanent", kSlabStart}, {"live", {kCategoryStart}}}},
    {"slab",
     "screed, then Изчисли",
     [] {
         Form2->ComboBox3->selectItem(1);
         Form2->ComboBox3Change();
         Form2->OKBtnClick();
     },
     {{"permanent", {"Замазка: бани,тераси,мокри пом.", "Таван: мазилка", "Под: паркет"}}, {"live", {kCategoryStart}}}},
    {"slab",
     "ceiling, then Изчисли",
     [] {
         Form2->ComboBox4->selectItem(1);
         Form2->ComboBox4Change();
         Form2->OKBtnClick();
     },
     {{"permanent", {"Замазка: бани,тераси,мокри пом.", "Таван: ок.таван", "Под: паркет"}},
      {"live", {kCategoryStart}}}},
    {"slab",
     "floor finish, then Изчисли",
     [] {
         Form2->ComboBox1->selectItem(2);
         Form2->ComboBox1Change();
         Form2->OKBtnClick();
     },
     {{"permanent", {"Замазка: бани,тераси,мокри пом.", "Таван: ок.таван", "Под: мрамор"}},
      {"live", {kCategoryStart}}}},
    {"slab",
     "category",
     [] {
         Form2->ComboBox2->selectItem(2);
         Form2->ComboBox2Change();
     },
     {{"permanent", {"Замазка: бани,тераси,мокри пом.", "Таван: ок.таван", "Под: мрамор"}},
      {"live", {"Категория: III. 6 категория съгл. чл.137 - съгл. чл.54 ЗУТ"}}}},
    {"slab",
     "back to start",
     [] {
         Form2->ComboBox3->selectItem(0);
         Form2->ComboBox3Change();
         Form2->ComboBox4->selectItem(0);
         Form2->ComboBox4Change();
         Form2->ComboBox1->selectItem(0);
         Form2->ComboBox1Change();
         Form2->OKBtnClick();
         Form2->ComboBox2->selectItem(0);
         Form2->ComboBox2Change();
     },
     {{"permanent", kSlabStart}, {"live", {kCategoryStart}}}},

    {"roof", "start", [] {}, {{"pitched", {"Керемиди: Bramac"}}, {"beams", {"b: 15 cm"}}}},
    {"roof",
     "tile type",
     [] {
         Form3->ComboBox1->selectItem(1);
         Form3->ComboBox1Change();
     },
     {{"pitched", {"Керемиди: Турски"}}, {"beams", {"b: 15 cm"}}}},
    {"roof",
     "bituminous tiles (the item ends in a blank)",
     [] {
         // The expected line shows the item without any blank at its end.
         Form3->ComboBox1->selectItem(5);
         Form3->ComboBox1Change();
     },
     {{"pitched", {"Керемиди: Битумни"}}, {"beams", {"b: 15 cm"}}}},
    {"roof",
     "beam width, typed",
     [] {
         setText(Form3->ComboBox2, "12.5");
         Form3->ComboBox2Change();
     },
     {{"pitched", {"Керемиди: Битумни"}}, {"beams", {"b: 12.5 cm"}}}},
    {"roof",
     "back to start",
     [] {
         // The selection goes back to item 0 and the box's text is then set to the start name, so
         // the pitched roof's input line reads as it did at start.
         Form3->ComboBox1->selectItem(0);
         Form3->ComboBox1Change();
         setText(Form3->ComboBox1, "Bramac");
         Form3->ComboBox2->selectItem(2);
         Form3->ComboBox2Change();
     },
     {{"pitched", {"Керемиди: Bramac"}}, {"beams", {"b: 15 cm"}}}},

    // Reference data: no inputs.
    {"safety factors", "start", [] {}, {{"factors", {}}}},
    {"maps", "start", [] {}, {{"towns", {}}}},
};

// Turns the UTF-8 expectations into the QStringList the menu's lines are compared with.
QStringList linesOf(const std::vector<const char*>& lines) {
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out;
}

TEST_F(TableOutput, PdfAndWorkbookStateTheInputsAfterEachChange) {
    // n makes each file name unique, since the same table is saved once for every change.
    int n = 0;
    for (const InputChange& k : kInputChanges) {
        SCOPED_TRACE(testing::Message() << k.window << ": " << k.what);
        // The change runs before the checks, so each entry's lines describe the state after it;
        // any error box it raises fails the test.
        k.change();
        ASSERT_EQ(takeErrors(), QStringList{});
        for (const auto& [table, want] : k.lines) {
            SCOPED_TRACE(table);
            GridView* view = viewOf(k.window, table);
            ASSERT_NE(view, nullptr);
            QStringList got;
            for (const veltora::TableInput& in : TableMenu::of(view)->inputs()) got << in.line();
            EXPECT_EQ(got, linesOf(want));
            const QString path = dir.filePath(QStringLiteral("inputs %1").arg(++n));
            save(view, "Запиши като PDF…", path + QStringLiteral(".pdf"));
            ASSERT_FALSE(HasFatalFailure());
            // The table title given to the PDF check comes from the menu, so tables without a
            // title skip that line.
            expectPdfShowsGrid(view, path + QStringLiteral(".pdf"), TableMenu::of(view)->title());
            ASSERT_FALSE(HasFatalFailure());
            save(view, "Запиши като Excel…", path + QStringLiteral(".xls"));
            ASSERT_FALSE(HasFatalFailure());
            expectWorkbookEqualsGrid(view, path + QStringLiteral(".xls"));
        }
    }
}

// The PDF's document properties, as pdfinfo reads them.
TEST_F(TableOutput, PdfNamesItsTableAndTheProgram) {
    // pdfinfo pads its field names to a fixed column, so the expected texts include those blanks.
    // The title is the window title, a dash and the table title; the creator is the program name
    // with the full version.
    const QString path = dir.filePath(QStringLiteral("wall.pdf"));
    save(Form1->StringGrid1, "Запиши като PDF…", path);
    ASSERT_FALSE(HasFatalFailure());
    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           ") + Form1->windowTitle() +
                              QStringLiteral(" — Собствено тегло на стени, kN/m\n")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\nCreator:         Велтора v.") + QLatin1String(veltora::version::kFull) +
                              QStringLiteral("\n")))
        << info.toStdString();
}

// --- Tool tips: every computed cell explains itself ------------------------------

// The cells each table computes, and whether it rounds them to hundredths.
// heldInDouble: the ways a cell's operands (numbered from 0 as the formula
// shows them) may be held in double precision rather than read from their
// text in extended precision; one of them must give the cell's text.
using Operands = std::vector<std::vector<int>>;
// One alternative with no operand held in double: the whole formula is read in extended precision.
Operands none(int) { return Operands{{}}; }
// is tells which cells a table computes, by column and row. rounded means the shown value is
// rounded to hundredths. heldInDouble lists, by column, alternative sets of operand indices; the
// cell must match at least one of them.
struct Computed {
    const char* table;
    bool (*is)(int col, int row);
    bool rounded;
    Operands (*heldInDouble)(int col) = none;
};

// For the wall table, columns above 9 have no operand held in double; column 4 may hold either the
// plaster operands 1 and 2 or those plus operand 6; the other computed columns hold 1 and 2.
const Computed kComputed[] = {
    // The masonry walls' plaster (the second and third operand) is held in
    // double precision as read from its boxes; the Wienerberger wall's unit
    // weight (the seventh) too when its own box recomputed the column.
    {"wall", [](int c, int r) { return c >= 1 && c <= 13 && r >= 3 && r <= 44; }, true,
     [](int c) {
         // For the tip "1 × 0.020 × 20 × 2 + 1 × 0.25 × 18 = 5.3", operands 1 and 2 are 0.020 and
         // 20; the sum is 0.8 + 4.5 = 5.3, rounded to hundredths it prints as 5.3.
         return c > 9 ? Operands{{}} : c == 4 ? Operands{{1, 2}, {1, 2, 6}} : Operands{{1, 2}};
     }},
    {"permanent", [](int c, int r) { return (c == 3 || c == 5) && r >= 1 && r <= 4; }, false},
    {"live", [](int c, int r) { return (c == 3 || c == 5) && r >= 1 && r <= 6; }, false},
    {"pitched", [](int c, int r) { return c == 6 && r == 6; }, false},
    {"beams", [](int c, int r) { return c == 2 && r >= 1 && r <= 24; }, false},
    {"factors", [](int, int) { return false; }, false},
    {"towns", [](int, int) { return false; }, false},
};

// Evaluates a formula as it is shown: numbers as StrToFloat reads them, × and /
// before +, left to right, parentheses first, in extended precision.
class Evaluator {
public:
    // heldInDouble: the operands (from 0) taken as the double nearest to their text.
    Evaluator(const QString& text, std::vector<int> heldInDouble) : text_(text), double_(std::move(heldInDouble)) {}
    // Returns nullopt for any number numberOf rejects, for a missing closing parenthesis, and for
    // text left after the formula, so a tip with an operator the grammar does not know cannot
    // pass.
    std::optional<veltora::Extended> value() {
        try {
            const veltora::Extended v = sum();
            skipBlanks();
            if (pos_ != text_.size()) return std::nullopt;
            return v;
        } catch (const veltora::Error&) {
            return std::nullopt;
        }
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == QLatin1Char(' ')) ++pos_;
    }
    // Skips blanks before looking, so blanks around operators and parentheses are allowed.
    bool take(QChar c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A sum is products joined by '+'; there is no binary minus, so a formula using one leaves
    // text unread and value() fails.
    veltora::Extended sum() {
        veltora::Extended v = product();
        while (take(QLatin1Char('+'))) v = v + product();
        return v;
    }
    veltora::Extended product() {
        veltora::Extended v = factor();
        for (;;) {
            // 0x00D7 is the multiplication sign the tips use; '*' is not accepted.
            if (take(QChar(0x00D7))) v = v * factor();
            else if (take(QLatin1Char('/'))) v = v / factor();
            else return v;
        }
    }
    // A factor is a parenthesised sum or one number; in "17 × (1.1 × 0.20)" the numbers are read
    // in text order, 17, 1.1 and 0.20 as operands 0, 1 and 2.
    veltora::Extended factor() {
        if (take(QLatin1Char('('))) {
            const veltora::Extended v = sum();
            if (!take(QLatin1Char(')'))) throw veltora::Error("no )");
            return v;
        }
        skipBlanks();
        const qsizetype start = pos_;
        // A '-' counts as part of the number only after its first character, as in an exponent
        // like "1.5E-5"; a leading minus ends the number empty, which numberOf is left to reject.
        while (pos_ < text_.size() &&
               (text_[pos_].isDigit() || text_[pos_] == QLatin1Char('.') || text_[pos_] == QLatin1Char('E') ||
                text_[pos_] == QLatin1Char('e') || (pos_ > start && text_[pos_] == QLatin1Char('-'))))
            ++pos_;
        const veltora::Extended v = veltora::numberOf(text_.mid(start, pos_ - start));
        // operand_ counts numbers in the order they are read, which is their order in the text;
        // listed operands are rounded to the nearest double before use.
        const bool inDouble = std::find(double_.begin(), double_.end(), operand_++) != double_.end();
        return inDouble ? veltora::Extended(veltora::ToDouble(v)) : v;
    }

    // The formula text, the operand indices to hold in double, the read position, and the index of
    // the next operand.
    QString text_;
    std::vector<int> double_;
    qsizetype pos_ = 0;
    int operand_ = 0;
};

// Checks every cell of a table: a computed one explains itself with a formula
// whose last term is the cell's text and whose value, rounded as the table
// rounds, is written as that text; any other cell has no explanation. The
// tool tip and the screen reader's description are that text.
void expectCellsExplained(GridView* view, const Computed& computed) {
    // The tool tip and the accessible description must always match; outside the computed cells
    // both must be empty.
    const TextGrid& g = *view->grid();
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.columns(); ++c) {
            SCOPED_TRACE(testing::Message() << "[" << c << "," << r << "] " << g.cell(c, r).toStdString());
            const QString tip = g.data(g.index(r, c), Qt::ToolTipRole).toString();
            EXPECT_EQ(g.data(g.index(r, c), Qt::AccessibleDescriptionRole).toString(), tip);
            if (!computed.is(c, r)) {
                EXPECT_EQ(tip, QString());
                continue;
            }
            // The last " = " splits the formula from the result, so a formula with its own " = "
            // keeps everything before the final one. eq must be above 0: -1 means none, 0 an empty
            // formula.
            const qsizetype eq = tip.lastIndexOf(QStringLiteral(" = "));
            ASSERT_GT(eq, 0) << "no formula: " << tip.toStdString();
            EXPECT_EQ(tip.mid(eq + 3), g.cell(c, r)) << tip.toStdString();
            QStringList values;
            for (const std::vector<int>& inDouble : computed.heldInDouble(c)) {
                const std::optional<veltora::Extended> v = Evaluator(tip.left(eq), inDouble).value();
                ASSERT_TRUE(v.has_value()) << tip.toStdString();
                // Each alternative is rounded as the table rounds, printed with FloatToStr, and
                // the cell's text must equal one of the printed values; "0.63 × 1.35 = 0.8505" is
                // not rounded and must print as 0.8505.
                const double held = computed.rounded ? veltora::RoundTo(*v, -2) : veltora::ToDouble(*v);
                values << QString::fromStdString(veltora::FloatToStr(held));
            }
            EXPECT_TRUE(values.contains(g.cell(c, r)))
                << tip.toStdString() << " gives " << values.join(QStringLiteral(" or ")).toStdString();
        }
    }
}

// Runs the same changes again; each window's list ends at its start state, so the tests after this
// one still see the windows as at start.
TEST_F(TableOutput, EveryComputedCellExplainsItselfAfterEachChange) {
    for (const InputChange& k : kInputChanges) {
        SCOPED_TRACE(testing::Message() << k.window << ": " << k.what);
        k.change();
        ASSERT_EQ(takeErrors(), QStringList{});
        for (const auto& [table, lines] : k.lines) {
            SCOPED_TRACE(table);
            for (const Computed& computed : kComputed)
                if (QByteArray(computed.table) == table) expectCellsExplained(viewOf(k.window, table), computed);
            if (HasFatalFailure()) return;
        }
    }
}

// The examples a reviewer sees, as the windows show them at start.
TEST_F(TableOutput, ToolTipsAtStart) {
    // col and row are passed to index row first. The tips assume the start values, which the
    // input-change tests restore.
    const struct {
        const char* window;
        const char* table;
        int col, row;
        const char* tip;
    } cases[] = {
        {"main", "wall", 1, 3, "1 × 0.020 × 20 × 2 + 1 × 0.25 × 18 = 5.3"},
        {"main", "wall", 10, 3, "0.25 × 1 = 0.25"},
        {"main", "wall", 13, 4, "17 × (1.1 × 0.20) = 3.74"},
        {"slab", "permanent", 3, 1, "0.03 × 21 = 0.63"},
        {"slab", "permanent", 5, 1, "0.63 × 1.35 = 0.8505"},
        {"slab", "permanent", 3, 4, "0.35 + 0.54 + 0.63 = 1.52"},
        {"slab", "live", 3, 1, "1.5 × 1.30 = 1.95"},
        {"slab", "live", 5, 1, "1.5 × 1.30 × 1.1 = 2.145"},
        {"roof", "pitched", 6, 6, "0.49 + 0.032 + 0.088 + 0.140 = 0.75"},
        {"roof", "beams", 2, 1, "15 × 15 × 25 / 10000 = 0.5625"},
        // Reference data and headings explain nothing.
        {"roof", "pitched", 6, 1, ""},
        {"main", "wall", 0, 3, ""},
        {"safety factors", "factors", 1, 0, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.table << " [" << k.col << "," << k.row << "]");
        const TextGrid& g = *viewOf(k.window, k.table)->grid();
        EXPECT_EQ(g.data(g.index(k.row, k.col), Qt::ToolTipRole).toString(), QString::fromUtf8(k.tip));
    }
}

// A cell the last computation did not reach is not explained by the values
// now shown: the text typed into a cell before "Изчисли", a width that is
// not a number.
TEST_F(TableOutput, CellsLeftStandingExplainNothing) {
    // A typed operand clears the explanation of the cell it fed, while a cell whose own operands
    // are unchanged keeps its tip until the next computation.
    TextGrid& permanent = Form2->permanent();
    permanent.setCell(1, 1, "0.05");  // typed, not yet computed
    EXPECT_EQ(permanent.explanation(3, 1), QString());
    EXPECT_EQ(permanent.explanation(5, 1), QStringLiteral("0.63 × 1.35 = 0.8505"));
    Form2->OKBtnClick();
    // After the computation the tip uses the typed value: 0.05 × 21 = 1.05.
    EXPECT_EQ(permanent.explanation(3, 1), QStringLiteral("0.05 × 21 = 1.05"));
    // The value at start is restored and computed, so later tests find the slab table as at start.
    permanent.setCell(1, 1, "0.03");
    Form2->OKBtnClick();

    TextGrid& beams = Form3->beamCells();
    setText(Form3->ComboBox2, "abc");
    // A width that is not a number throws; the beam cell keeps its old text 0.5625 but loses its
    // explanation.
    EXPECT_THROW(Form3->ComboBox2Change(), veltora::ConvertError);
    EXPECT_EQ(beams.cell(2, 1), QStringLiteral("0.5625"));
    EXPECT_EQ(beams.explanation(2, 1), QString());
    setText(Form3->ComboBox2, "15");
    Form3->ComboBox2Change();
    // Typing 15 back and recomputing brings the tip back: 15 × 15 × 25 / 10000 = 5625 / 10000 =
    // 0.5625.
    EXPECT_EQ(beams.explanation(2, 1), QStringLiteral("15 × 15 × 25 / 10000 = 0.5625"));
}

// --- The copy as an HTML table ----------------------------------------------------

struct HtmlCell {
    QString text, tag, align, valign;
    bool bold = false;
    int colspan = 1, rowspan = 1;
};

// Each case selects a block, copies it, and checks that the plain text equals tabText, with the
// decimal comma when asked, and that an HTML table of the same cells comes along; writer also
// converts the HTML into a Writer document.
TEST_F(TableOutput, CopiesCarryAnHtmlTableOfTheSameCells) {
    const struct {
        const char* window;
        const char* table;
        QRect cells;
        bool comma;
        bool writer;  // also converted into a Writer document
    } cases[] = {
        // The merged material groups, the heights, loads and a cut merge (column 4 of "Wienerberger").
        {"main", "wall", QRect(QPoint(0, 0), QPoint(13, 5)), false, true},
        {"main", "wall", QRect(QPoint(4, 0), QPoint(11, 4)), true, false},
        {"slab", "live", QRect(QPoint(0, 0), QPoint(5, 6)), true, true},
        {"roof", "pitched", QRect(QPoint(0, 0), QPoint(6, 6)), false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.table << (k.comma ? " with comma" : ""));
        GridView* view = viewOf(k.window, k.table);
        const TextGrid& g = *view->grid();
        view->selectionModel()->select(
            QItemSelection(g.index(k.cells.top(), k.cells.left()), g.index(k.cells.bottom(), k.cells.right())),
            QItemSelectionModel::ClearAndSelect);
        QApplication::clipboard()->clear();
        command(view, k.comma ? kCommands[1] : kCommands[0])->trigger();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        // The text as it always was.
        QString tab = g.tabText(k.cells.left(), k.cells.top(), k.cells.right(), k.cells.bottom());
        if (k.comma) tab = veltora::ui::withDecimalComma(tab);
        EXPECT_EQ(mime->text(), tab);
        ASSERT_TRUE(mime->hasHtml());

        // The HTML is written to a file for html_table.py, which reports the number of tables and,
        // for each row, its cells with text, spans, tag, bold and alignment.
        const QString file = dir.filePath(QStringLiteral("%1.html").arg(QString::fromUtf8(k.table)));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(mime->html().toUtf8());
        }
        QStringList args{QStringLiteral(OUTPUT_TEST_DIR "/html_table.py"), file};
        if (k.writer) args << QStringLiteral("writer");
        const QJsonObject read = QJsonDocument::fromJson(run(VELTORA_PYTHON3, args).toUtf8()).object();
        EXPECT_EQ(read[QStringLiteral("tables")].toInt(), 1);
        const QJsonArray rows = read[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), k.cells.height());

        // Lay the HTML cells out as a word processor does, and compare each
        // position with the tab-separated texts.
        QStringList tabRows = tab.split(QLatin1Char('\n'));
        // taken marks block positions already covered by a span from a row above, as HTML table
        // layout does. The padding keeps taken[r][c] readable when c has reached the block's
        // width, so the ASSERT below, not the vector, reports a row with too many cells.
        std::vector<std::vector<bool>> taken(k.cells.height(), std::vector<bool>(k.cells.width() + 20, false));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList tabCells = tabRows[r].split(QLatin1Char('\t'));
            int c = 0;
            for (const QJsonValue& v : rows[r].toArray()) {
                const QJsonObject o = v.toObject();
                while (taken[r][c]) ++c;
                const int cols = o[QStringLiteral("colspan")].toInt(),
                          rowsSpanned = o[QStringLiteral("rowspan")].toInt();
                ASSERT_LE(c + cols, k.cells.width()) << "row " << r;
                ASSERT_LE(r + rowsSpanned, k.cells.height()) << "row " << r;
                const int gc = k.cells.left() + c, gr = k.cells.top() + r;
                SCOPED_TRACE(testing::Message() << "[" << gc << "," << gr << "]");
                // Every position a span covers must carry the span's text in the tab text, so the
                // plain copy repeats a merged text over its range, or leaves the whole range
                // blank.
                for (int dr = 0; dr < rowsSpanned; ++dr)
                    for (int dc = 0; dc < cols; ++dc) {
                        taken[r + dr][c + dc] = true;
                        EXPECT_EQ(o[QStringLiteral("text")].toString(),
                                  tabRows[r + dr].split(QLatin1Char('\t'))[c + dc]);
                    }
                EXPECT_EQ(o[QStringLiteral("text")].toString(), tabCells[c]);
                // The span: the merged range holding the cell, cut to the block.
                int wantCols = 1, wantRows = 1;
                // A span must equal the merge holding the cell, cut at the block's right and
                // bottom edges. A merge at column 3 three columns wide, in a block starting at
                // column 4 and ending at 11, gives min(6, 12) − 4 = 2 columns.
                for (const veltora::CellSpan& m : g.merges())
                    if (m.contains(gc, gr)) {
                        wantCols = std::min(m.col + m.cols, k.cells.right() + 1) - gc;
                        wantRows = std::min(m.row + m.rows, k.cells.bottom() + 1) - gr;
                    }
                EXPECT_EQ(cols, wantCols);
                EXPECT_EQ(rowsSpanned, wantRows);
                // Fixed cells must be th and bold, all others td and not bold; horizontal
                // alignment maps to center, right or left, and vertical Center to middle, Bottom
                // to bottom and anything else to top.
                const bool heading = g.isFixed(gc, gr);
                EXPECT_EQ(o[QStringLiteral("tag")].toString(), heading ? "th" : "td");
                EXPECT_EQ(o[QStringLiteral("bold")].toBool(), heading);
                const veltora::CellAlignment a = view->look().alignmentOf(gc, gr);
                EXPECT_EQ(o[QStringLiteral("align")].toString(), a.h == veltora::HAlign::Center  ? "center"
                                                                 : a.h == veltora::HAlign::Right ? "right"
                                                                                                 : "left");
                EXPECT_EQ(o[QStringLiteral("valign")].toString(), a.v == veltora::VAlign::Bottom   ? "bottom"
                                                                  : a.v == veltora::VAlign::Center ? "middle"
                                                                                                   : "top");
                c += cols;
            }
            // Spans and cells together must cover exactly the block's width in every row, no gaps
            // and no overlap past the edge.
            EXPECT_EQ(std::count(taken[r].begin(), taken[r].end(), true), k.cells.width()) << "row " << r;
        }
        // The Writer conversion must also find one table with the block's rows and columns.
        if (k.writer) {
            const QJsonObject writer = read[QStringLiteral("writer")].toObject();
            EXPECT_EQ(writer[QStringLiteral("tables")].toInt(), 1);
            EXPECT_EQ(writer[QStringLiteral("rows")].toInt(), k.cells.height());
            EXPECT_EQ(writer[QStringLiteral("columns")].toInt(), k.cells.width());
        }
    }
}

}  // namespace
