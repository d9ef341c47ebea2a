// Shows every window of the program as a user sees it and saves a picture of
// each: the main window, then every dialog (the maps window once a page).
// usage: screenshot_windows <output folder>
// Exit code 0 when every picture was taken and shows more than a blank window.
#include "FakeDesktop.h"
#include "forms/Forms.h"
#include "Startup.h"
#include "window/Fonts.h"
#include "output/ReportWindow.h"
#include "report/Docx.h"
#include "forms/combinations/CombinationsForm.h"
#include "output/TableMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QThread>

#include <cstdio>
#include <functional>
#include <set>

namespace {

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// A picture of the window with its frame, as the screen shows it.
// open: what to open over the window first (a menu).
bool shoot(QWidget* w, const QString& file, const std::function<void()>& open = {}) {
    w->show();
    w->raise();
    w->activateWindow();
    if (open) {
        settle(200);
        open();
    }
    settle(400);
    QPixmap shot = w->screen()->grabWindow(0, w->frameGeometry().x(), w->frameGeometry().y(),
                                           w->frameGeometry().width(), w->frameGeometry().height());
    if (shot.isNull()) shot = w->grab();
    const QImage img = shot.toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    const bool ok = shot.save(file) && colours.size() > 8;
    std::printf("%s %s: %dx%d, %zu colours\n", ok ? "ok  " : "FAIL", qPrintable(file), shot.width(), shot.height(),
                colours.size());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    veltora::ui::installFonts();
    veltora::createWindows({.splash = false});

    bool ok = shoot(Form1, out.filePath("main.png"));
    // The wall table's context menu, opened at a cell.
    auto* menu = veltora::ui::TableMenu::of(Form1->StringGrid1);
    ok = shoot(Form1, out.filePath("main-menu.png"), [menu] { menu->popup(QPoint(75, 80)); }) && ok;
    menu->menu()->close();
    // Its print preview, shot where the dialog would wait for the user.
    {
        veltora::test::FakeDesktop desktop;
        desktop.preview = [&](QPrintPreviewDialog& preview) {
            preview.resize(1000, 760);
            ok = shoot(&preview, out.filePath("main-print-preview.png")) && ok;
            preview.hide();
        };
        menu->print();
    }
    struct Dialog {
        QWidget* window;
        const char* file;
    } dialogs[] = {{Form2, "slab.png"}, {Form3, "roof.png"}, {Form4, "factors.png"}, {AboutForm, "about.png"}};
    for (const Dialog& d : dialogs) {
        ok = shoot(d.window, out.filePath(QString::fromLatin1(d.file))) && ok;
        d.window->hide();
    }
    const char* pages[] = {"maps-snow.png", "maps-seismic.png", "maps-wind.png"};
    auto* tabs = MapForm->findChild<QTabWidget*>();
    for (int i = 0; i < 3; ++i) {
        if (tabs && i < tabs->count()) tabs->setCurrentIndex(i);
        ok = shoot(MapForm, out.filePath(QString::fromLatin1(pages[i]))) && ok;
        if (!tabs) break;
    }
    MapForm->hide();
    // The wind and snow window of a town, as the town table opens it.
    TWindSnowForm* windSnow = MapForm->windSnowFor(2);  // Бургас
    ok = windSnow && shoot(windSnow, out.filePath("windsnow.png")) && ok;
    if (windSnow) windSnow->hide();
    // The combinations of the slab window's floor with the slab's own weight
    // added, by 6.10a and 6.10b, and a γQ typed other than recommended.
    {
        TCombinationsForm* combinations = Form2->combinationsFor(1);
        combinations->Button1Click();
        combinations->permanentRows.back().name->setText(QStringLiteral("Стоманобетонна плоча 0.18 m × 25 kN/m3"));
        combinations->permanentRows.back().value->setText(QStringLiteral("4.50"));
        combinations->ComboBox2->setCurrentIndex(1);
        combinations->PartialEdits[2]->setText(QStringLiteral("1.5"));
        combinations->StringGrid1->setFocus();
        ok = shoot(combinations, out.filePath("combinations.png")) && ok;
        combinations->hide();
    }
    // The записка with the wall table, the slab window's permanent loads and
    // Бургас's wind table added, the second selected.
    for (veltora::GridView* table :
         {Form1->StringGrid1, Form2->StringGrid1, windSnow ? windSnow->StringGrid1 : nullptr})
        if (table) veltora::ui::TableMenu::of(table)->addToReport();
    auto* report = veltora::ui::ReportWindow::instance(Form1);
    report->list->setCurrentRow(1);
    ok = shoot(report, out.filePath("report.png")) && ok;
    report->hide();
    // The same записка as a Word document, for a picture of its first page.
    QFile docx(out.filePath("report.docx"));
    ok = docx.open(QIODevice::WriteOnly) &&
         docx.write(veltora::report::reportDocx(veltora::ui::currentReport(), QDate(2026, 12, 13))) > 0 && ok;
    docx.close();
    veltora::ui::currentReport() = {};
    delete Form1;
    return ok ? 0 : 1;
}
