/*
 * Declares the maps window class and its global pointer, which starts null.
 */
#pragma once

#include "ui/Form.h"

class TMapForm : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TMapForm(QWidget* parent = nullptr);
    void FormCreate();
};

extern TMapForm* MapForm;
