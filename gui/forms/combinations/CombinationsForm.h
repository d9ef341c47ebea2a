// The load combinations window: the permanent and variable actions as rows
// the user edits, the factors of БДС EN 1990 (recommended values until the
// user types others) and the table of the ULS and SLS combinations (see
// combinations/Combinations.h for the rows and the arithmetic).
//
// It is opened from the slab window and from the wind and snow window, each
// of which owns one, with that window's values as its first rows:
//
//   form->setActions(combinations::fromSlab(permanent(), live(), row), Unit::PerSquareMetre,
//                    QStringLiteral("Велтора за плочи"));
//   form->ShowModal();
//
// Each opening puts the opener's values in place of the rows it put there
// before; the rows the user added stay below them, and so do the factors, the
// choice of expressions and the unit. Every keystroke recomputes the table. A
// text that is not a value frames its field in red, with the reason as its
// tool tip, and leaves the table with its heading alone until it is mended;
// nothing asks or reports in a box. A factor that differs from its
// recommended value is shown on a yellow ground, and the line under the
// factors names every such factor.
#pragma once

#include "combinations/CombinationTable.h"

#include "widgets/GridView.h"
#include "window/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <array>
#include <vector>

class TCombinationsForm : public veltora::ui::Form {
    Q_OBJECT
public:
    explicit TCombinationsForm(QWidget* parent = nullptr);

    // A permanent or variable action's row of controls.
    struct ActionRow {
        QLineEdit* name = nullptr;
        QLineEdit* value = nullptr;
        QCheckBox* favourable = nullptr;  // permanent actions only
        QComboBox* kind = nullptr;        // variable actions only
        QPushButton* remove = nullptr;    // "✕"
        bool fromOpener = false;          // put there by the window it was opened from

        // Its controls, in the order Tab visits them.
        QList<QWidget*> widgets() const {
            return {name, value, favourable ? static_cast<QWidget*>(favourable) : kind, remove};
        }
    };

    // Components.
    QLabel* Label1;           // "Единица"
    QComboBox* ComboBox1;     // kN/m2 or kN/m
    QLabel* Label2;           // "Основна комбинация (ULS)"
    QComboBox* ComboBox2;     // 6.10 or 6.10a/6.10b
    QLabel* Label3;           // "Постоянни въздействия Gk"
    QScrollArea* ScrollBox1;  // the permanent actions' rows
    QPushButton* Button1;     // "Добави Gk"
    QLabel* Label4;           // "Променливи въздействия Qk"
    QScrollArea* ScrollBox2;  // the variable actions' rows
    QPushButton* Button2;     // "Добави Qk"
    QLabel* Label5;           // the factors' title
    std::array<QLabel*, veltora::combinations::kKindCount> KindLabels;
    std::array<std::array<QLineEdit*, veltora::combinations::kPsiCount>, veltora::combinations::kKindCount> PsiEdits;
    std::array<QLineEdit*, veltora::combinations::kPartialCount> PartialEdits;
    QPushButton* Button3;            // "Препоръчителни стойности"
    QLabel* Label6;                  // which factors differ from the recommended ones
    QLabel* Label7;                  // the results' title
    veltora::GridView* StringGrid1;  // the combinations
    QPushButton* BitBtn1;            // "Затвори"

    std::vector<ActionRow> permanentRows, variableRows;

    // Fills the rows from the window it is opened from (see above).
    void setActions(const veltora::combinations::Actions& actions, veltora::combinations::Unit unit,
                    const QString& opener);

    // Handlers.
    void Button1Click();  // a new permanent action, its name field focused
    void Button2Click();  // a new variable action
    void Button3Click();  // every factor back to its recommended value
    void BitBtn1Click();
    void recompute();  // on every change of a text or a choice

    // The window's state as the core reads it.
    veltora::combinations::Actions actions() const;
    veltora::combinations::FactorSet factors() const;
    veltora::combinations::Method method() const;
    veltora::combinations::Unit unit() const;
    const veltora::combinations::Result& result() const { return result_; }
    veltora::TextGrid& cells() { return *StringGrid1->grid(); }
    veltora::TableInputs inputs() const;

private:
    void buildLayout();
    void buildFactors();
    ActionRow& addRow(bool permanent, const QString& name, const QString& value, bool fromOpener);
    void removeRow(QPushButton* button);
    void placeRows();
    void updateTabOrder();
    void markFactors(const veltora::combinations::FactorSet& set,
                     const std::vector<veltora::combinations::Problem>& problems);
    void markActions(const std::vector<veltora::combinations::Problem>& problems);

    veltora::combinations::Result result_;
    QString opener_;
};
