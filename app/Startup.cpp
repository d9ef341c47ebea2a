#include "Startup.h"

#include "About.h"
#include "Koef.h"
#include "Main.h"
#include "Map.h"
#include "Plocha.h"
#include "Roof.h"

#include "ui/ErrorDisplay.h"
#include "ui/Fonts.h"
#include "ui/SaveDialog.h"
#include "ui/Translations.h"

#include <QApplication>

namespace veltora {

namespace {

template <class Window>
void createForm(Window*& global, QWidget* owner) {
    global = new Window(owner);
    ui::guarded([&] { global->FormCreate(); });
}

}  // namespace

void createWindows(const StartupOptions& options) {
    Form1 = new TForm1;
    if (options.splash) Form1->showSplash();
    ui::guarded([] { Form1->FormCreate(); });
    createForm(AboutForm, Form1);
    createForm(Form2, Form1);
    createForm(Form3, Form1);
    createForm(Form4, Form1);
    createForm(MapForm, Form1);
}

int runProgram(QApplication& app, const std::function<void()>& create) {
    try {
        ui::installFonts();
        ui::installQtTranslations();
        ui::guardFileDialogs();
        if (create) create();
        else createWindows({});
        Form1->show();
        app.exec();
    } catch (const std::exception& e) {
        ui::showException(e);
    } catch (...) {
        ui::showError(QString());
    }
    delete Form1;  // owns the dialogs
    Form1 = nullptr;
    return 0;
}

}  // namespace veltora
