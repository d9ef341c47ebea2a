/*
 * A fixed 250 by 542 about window with a bare title bar; FormCreate does nothing.
 */
#include "About.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("За програмата"), QSize(250, 542), veltora::ui::Form::TitleBar::Bare, parent) {}

void TAboutForm::FormCreate() {}
