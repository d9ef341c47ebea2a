// The wind and snow window of a place: opened from the maps window's town
// table, it shows the peak velocity pressure by height and terrain category
// and the snow on a duopitch roof by its pitch, for the town's vb,0 and its
// sk of the National Annex (БДС EN 1991-1-3/NA, Table NA.F.1; not the town
// table's st) or any other values typed in (see WindSnow.h for the formulas).
//
// Every keystroke in a field recomputes both tables. A text that is not a
// positive number frames its field in red, with the reason as its tool tip,
// and empties the number cells of the table that depends on it; nothing asks
// or reports in a box. The sk field's tool tip otherwise says where its value
// comes from. Once vb,0 or sk is not the town's value, the title ends in
// " — друго място".
#pragma once

#include "windsnow/WindSnow.h"

#include "widgets/GridView.h"
#include "widgets/DropDown.h"
#include "window/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TCombinationsForm;

class TWindSnowForm : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TWindSnowForm(QWidget* parent = nullptr);

    // Components.
    QLabel* Label1;                    // "vb,0 [m/s]"
    QLineEdit* Edit1;                  // vb,0
    QLabel* Label2;                    // "sk [kN/m2]"
    QLineEdit* Edit2;                  // sk
    QLabel* Label3;                    // "Ce"
    veltora::ui::DropDown* ComboBox1;  // Ce
    QLabel* Label4;                    // the wind table's title
    veltora::GridView* StringGrid1;    // wind table
    QLabel* Label5;                    // the snow table's title
    veltora::GridView* StringGrid2;    // snow table
    QLabel* Label6;                    // the note
    QPushButton* BitBtn2;              // "Комбинации…"
    QPushButton* BitBtn1;              // "Затвори"

    // Fills the fields from a town: its name and "vb,0" text of the town
    // table and its sk of the National Annex (maps::Town::sk); Ce back to
    // 1.0, and computes both tables.
    void setPlace(const QString& town, const QString& vb0, const QString& sk);
    const QString& town() const { return town_; }

    // Handlers.
    void Edit1Change();
    void Edit2Change();
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();  // the combinations of the current cells' snow and wind

    // The load combinations of the roof snow of a snow table row and the qp
    // of a wind table cell. Made on first use.
    TCombinationsForm* combinationsFor(QPoint windCell, int snowRow);
    TCombinationsForm* CombinationsForm1 = nullptr;

    veltora::TextGrid& windCells() { return *StringGrid1->grid(); }
    veltora::TextGrid& snowCells() { return *StringGrid2->grid(); }

    // The inputs as the printouts state them.
    veltora::TableInputs inputs() const;

private:
    void buildLayout();
    void wireHandlers();
    void recomputeWind();
    void recomputeSnow();
    void updateTitle();

    QString town_, townVb0_, townSk_;  // townSk_: the town's sk of the National Annex
};
