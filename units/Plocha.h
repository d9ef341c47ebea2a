/*
 * Declares this window class and its global pointer, which starts null.
 */
#pragma once

#include "ui/Form.h"

class TForm2 : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    void FormCreate();
};

extern TForm2* Form2;
