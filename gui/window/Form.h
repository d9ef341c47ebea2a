// The base of the program's windows: a fixed-size window placed at the
// centre of the screen, its controls visited by Tab in a set order.
#pragma once

#include <QDialog>
#include <QList>
#include <QSize>

#include <initializer_list>

namespace veltora::ui {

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
    void tabOrder(const QList<QWidget*>& controls);  // a window whose controls come and go

protected:
    void showEvent(QShowEvent* event) override;
    // Called before each showing with roomOnScreen(); a window larger than a
    // small screen rearranges itself to fit. The default keeps the design size.
    virtual void fitInto(QSize room) { Q_UNUSED(room); }

private:
    QWidget* firstControl_ = nullptr;
};

}  // namespace veltora::ui
