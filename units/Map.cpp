/*
 * A 1328 by 521 maps window with minimise and close; its FormCreate is empty.
 */
#include "Map.h"

TMapForm* MapForm = nullptr;

TMapForm::TMapForm(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Карти"), QSize(1328, 521), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {}

void TMapForm::FormCreate() {}
