/*
 * Declares the safety-factor window class and its global pointer; FormCreate fills its table.
 */
#pragma once

#include "ui/Form.h"

class TForm4 : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    void FormCreate();
};

extern TForm4* Form4;
