/*
 * Declares the roof window class and its global pointer, which starts null.
 */
#pragma once

#include "ui/Form.h"

class TForm3 : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    void FormCreate();
};

extern TForm3* Form3;
