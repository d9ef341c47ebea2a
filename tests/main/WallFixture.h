// A main window created offscreen as at start-up, with its table filled.
#pragma once

#include "GuiTest.h"
#include "Main.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

namespace veltora::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm1;
        form->FormCreate();
        form->cells().flushChanges();
        takeErrors();
    }
    void TearDown() override {
        delete form;
        takeErrors();
    }
    QString cell(int c, int r) { return form->cells().cell(c, r); }
    std::vector<QString> snapshot() { return test::snapshot(form->cells()); }
    TForm1* form = nullptr;
};

}  // namespace veltora::test
