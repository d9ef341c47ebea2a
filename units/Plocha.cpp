/*
 * A 624 by 456 window with minimise and close buttons; its FormCreate is empty.
 */
#include "Plocha.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Велтора за плочи"), QSize(624, 456), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {}

void TForm2::FormCreate() {}
