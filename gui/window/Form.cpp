#include "window/Form.h"

#include "window/Controls.h"
#include "window/Fonts.h"
#include "window/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace veltora::ui {

Form::Form(const QString& title, QSize client, TitleBar bar, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setFixedSize(client);
    setFont(tahoma());
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (bar == TitleBar::MinimiseAndClose)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

int Form::ShowModal() { return exec(); }

QSize Form::roomOnScreen() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return size();
    // Before the first showing the frame is not known yet: a title bar and
    // thin borders are assumed.
    QMargins frame(4, 30, 4, 4);
    if (const QWindow* native = windowHandle(); native && native->isVisible()) frame = native->frameMargins();
    return screen->availableGeometry().size().shrunkBy(frame);
}

void Form::showEvent(QShowEvent* event) {
    fitInto(roomOnScreen());
    centreOnScreen(this);
    QDialog::showEvent(event);
    if (firstControl_) firstControl_->setFocus(Qt::ActiveWindowFocusReason);
}

void Form::tabOrder(std::initializer_list<QWidget*> controls) { tabOrder(QList<QWidget*>(controls)); }

void Form::tabOrder(const QList<QWidget*>& controls) {
    ui::tabOrder(controls);
    firstControl_ = controls.isEmpty() ? nullptr : controls.front();
}

}  // namespace veltora::ui
