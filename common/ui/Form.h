// Building blocks of the program's windows: a fixed-size window placed at the
// centre of the screen, and small helpers that put controls at their pixel
// positions in the client area.
#pragma once

#include "ui/DropDown.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSize>

#include <cstdint>
#include <initializer_list>

namespace veltora::ui {

// The program's font: Tahoma at the given pixel height (11 px = 8 pt at 96 dpi).
QFont tahoma(int pixelSize = 11, bool bold = false);

// A picture compiled into the program, by its resource path (":/buttons/exit-24.png").
QIcon picture(const QString& resource);

class Form : public QDialog {
    Q_OBJECT
public:
    enum class TitleBar {
        MinimiseAndClose,  // system menu, minimise and close boxes, no maximise
        Bare,              // a title only: no buttons, no system menu
    };
    Form(const QString& title, QSize client, TitleBar bar = TitleBar::MinimiseAndClose, QWidget* parent = nullptr);

    // Shows the window modally until it is closed; it is hidden, not destroyed.
    int ShowModal();
    void Close() { reject(); }

    // The client area the screen leaves for this window: the available part of
    // its screen less the window's frame.
    QSize roomOnScreen() const;

    // Sets the order in which Tab visits the window's controls, first to last;
    // the first one has the focus whenever the window opens.
    void tabOrder(std::initializer_list<QWidget*> controls);

protected:
    void showEvent(QShowEvent* event) override;
    // Called before each showing with roomOnScreen(); a window larger than a
    // small screen rearranges itself to fit. The default keeps the design size.
    virtual void fitInto(QSize room) { Q_UNUSED(room); }

private:
    QWidget* firstControl_ = nullptr;
};

// A push button that Enter presses as well as Space while it has the focus,
// as on the desktop the program's users come from.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Places a window at the centre of the primary screen's available area.
void centreOnScreen(QWidget* window);

// Keeps a top-level window above the windows of other programs, or stops it.
// An existing native window changes its stacking in place (no flicker, the
// focus stays where it was); one not yet created takes the flag when it is.
void setStaysOnTop(QWidget* window, bool on);

// Paints a widget's background in one colour (0xRRGGBB).
void fillBackground(QWidget* widget, std::uint32_t rgb);

// Sets the order in which Tab visits the controls, first to last.
void tabOrder(std::initializer_list<QWidget*> controls);

QLabel* label(QWidget* parent, const QString& text, int left, int top);
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
DropDown* dropDown(QWidget* parent, const QStringList& items, int left, int top, int width, int height = 21);
QPushButton* button(QWidget* parent, const QString& caption, const QString& pictureResource, QSize pictureSize,
                    int left, int top, int width, int height);

}  // namespace veltora::ui
