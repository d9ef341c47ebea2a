/*
 * A 641 by 366 roof window with minimise and close; its FormCreate is empty.
 */
#include "Roof.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Велтора за покриви"), QSize(641, 366), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {}

void TForm3::FormCreate() {}
