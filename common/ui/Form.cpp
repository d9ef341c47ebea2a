#include "ui/Form.h"

#include "grid/GridView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace veltora::ui {

QFont tahoma(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelSize);
    return bold ? boldFont(f) : f;
}

QIcon picture(const QString& resource) { return QIcon(resource); }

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

void Form::tabOrder(std::initializer_list<QWidget*> controls) {
    ui::tabOrder(controls);
    firstControl_ = controls.size() > 0 ? *controls.begin() : nullptr;
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void centreOnScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = window->frameGeometry();
        window->move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

void setStaysOnTop(QWidget* window, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* native = window->windowHandle()) {
        // QWidget::setWindowFlags would destroy and re-create the native window.
        window->overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
}

void fillBackground(QWidget* widget, std::uint32_t rgb) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(rgb));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void tabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

DropDown* dropDown(QWidget* parent, const QStringList& items, int left, int top, int width, int height) {
    auto* d = new DropDown(parent);
    d->setItems(items);
    d->setGeometry(left, top, width, height);
    return d;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& pictureResource, QSize pictureSize,
                    int left, int top, int width, int height) {
    auto* b = new PushButton(caption, parent);
    if (!pictureResource.isEmpty()) {
        b->setIcon(picture(pictureResource));
        b->setIconSize(pictureSize);
    }
    b->setGeometry(left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

}  // namespace veltora::ui
