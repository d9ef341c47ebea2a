/*
 * Declares the about window class and its global pointer, which starts null.
 */
#pragma once

#include "ui/Form.h"

class TAboutForm : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void FormCreate();
};

extern TAboutForm* AboutForm;
