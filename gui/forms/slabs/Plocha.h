// The slab window: the permanent loads of a floor build-up with its three
// layer drop-downs and the Calculate button, the live loads of six kinds of
// rooms with the building category, and a Save button for each table that
// writes it to an Excel 97-2003 workbook.
#pragma once

#include "widgets/GridView.h"
#include "widgets/DropDown.h"
#include "window/Form.h"
#include "output/SaveDialog.h"

class TCombinationsForm;

#include <QLabel>
#include <QPushButton>

class TForm2 : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Components, in the window's declaration order.
    QLabel* Label1;
    veltora::ui::DropDown* ComboBox3;  // screed by room use
    QLabel* Label6;
    veltora::ui::DropDown* ComboBox4;  // ceiling finish
    QLabel* Label2;
    veltora::ui::DropDown* ComboBox1;  // floor finish
    veltora::GridView* StringGrid1;    // permanent loads
    QPushButton* OKBtn;
    QPushButton* Save_BitBtn;
    QPushButton* BitBtn1;
    QLabel* Label3;
    veltora::GridView* StringGrid2;  // live loads
    QLabel* Label4;
    veltora::ui::DropDown* ComboBox2;  // building category
    QLabel* Label5;
    QPushButton* BitBtn2;
    veltora::ui::SaveDialog SaveDialog1;  // permanent loads
    veltora::ui::SaveDialog SaveDialog2;  // live loads

    // Handlers.
    void FormCreate();
    void ComboBox3Change();
    void ComboBox4Change();
    void ComboBox1Change();
    void OKBtnClick();
    void BitBtn1Click();
    void ComboBox2Change();
    void Save_BitBtnClick();
    void BitBtn2Click();
    veltora::CellAlignment StringGrid1GetAlignment(int col, int row) const;

    // The load combinations of this floor: the build-up's gн and the live
    // load of a room (1 to 6) of the live loads table. Made on first use.
    TCombinationsForm* combinationsFor(int liveRow);
    TCombinationsForm* CombinationsForm1 = nullptr;

    veltora::TextGrid& permanent() { return *StringGrid1->grid(); }
    veltora::TextGrid& live() { return *StringGrid2->grid(); }

private:
    veltora::GridView* table(int rows, bool editable, int top, int height);
    void buildLayout();
    void wireHandlers();
    void exportTable(veltora::ui::SaveDialog& dialog, const veltora::GridView& grid);
};
