#include "Koef.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Коефициенти на сигурност"), QSize(422, 415), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {}

void TForm4::FormCreate() {}
