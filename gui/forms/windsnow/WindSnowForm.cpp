#include "forms/windsnow/WindSnowForm.h"

#include "combinations/Sources.h"

#include "forms/combinations/CombinationsForm.h"

#include "window/Controls.h"
#include "window/Fonts.h"
#include "window/Accessible.h"
#include "window/ErrorDisplay.h"
#include "output/TableMenu.h"

#include <QScrollBar>

using veltora::GridView;
using veltora::TextGrid;
using veltora::ui::connectGuarded;
using veltora::ui::DropDown;
namespace windsnow = veltora::windsnow;

namespace {

QLineEdit* edit(QWidget* parent, int left, int top, int width) {
    auto* e = new QLineEdit(parent);
    e->setFont(veltora::ui::tahoma(11));
    e->setGeometry(left, top, width, 21);
    return e;
}

QString titleOf(const QString& town) { return QStringLiteral("Вятър и сняг — ") + town; }

}  // namespace

TWindSnowForm::TWindSnowForm(QWidget* parent)
    : veltora::ui::Form(titleOf(QString()), QSize(600, 536), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {
    buildLayout();
    wireHandlers();
}

void TWindSnowForm::buildLayout() {
    using veltora::ui::label;
    veltora::ui::fillBackground(this, veltora::colors::Face);

    Label1 = label(this, QStringLiteral("vb,0 [m/s]"), 8, 12, 62, 13);
    Edit1 = edit(this, 72, 8, 60);
    Label2 = label(this, QStringLiteral("sk [kN/m2]"), 156, 12, 64, 13);
    Edit2 = edit(this, 222, 8, 60);
    Label3 = label(this, QStringLiteral("Ce"), 306, 12, 16, 13);
    ComboBox1 = veltora::ui::dropDown(this, windsnow::exposureItems(), 326, 8, 130);
    ComboBox1->selectItem(windsnow::kNormalExposure);

    Label4 = label(this, windsnow::windTitle(), 8, 40, 330, 14);
    Label4->setFont(veltora::ui::tahoma(11, true));
    auto* wind = new TextGrid(windsnow::kWindColumns, windsnow::kWindRows, this);
    wind->setFixed(1, 1);
    StringGrid1 = new GridView(wind, windsnow::windLook(), this);
    StringGrid1->setGeometry(8, 58, 332, 332);  // fifteen rows in view, the bar beside them
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Label5 = label(this, windsnow::snowTitle(), 356, 40, 236, 14);
    Label5->setFont(veltora::ui::tahoma(11, true));
    auto* snow = new TextGrid(windsnow::kSnowColumns, windsnow::kSnowRows, this);
    snow->setFixed(1, 1);
    StringGrid2 = new GridView(snow, windsnow::snowLook(), this);
    StringGrid2->setGeometry(356, 58, 210, 310);  // every row in view
    StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Label6 = label(this, windsnow::note(), 8, 398, 584, 84);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setFont(veltora::ui::tahoma(10));

    BitBtn2 = veltora::ui::button(this, QStringLiteral("Комбинации…"), QStringLiteral(":/buttons/calculate-32.png"),
                                  QSize(32, 32), 8, 490, 151, 38);
    BitBtn2->setToolTip(
        QStringLiteral("Комбинации на натоварванията (БДС EN 1990) със снега на реда от таблицата "
                       "за сняг и с qp на клетката от таблицата за вятър"));
    BitBtn1 = veltora::ui::button(this, QStringLiteral("Затвори"), QStringLiteral(":/buttons/close-24.png"),
                                  QSize(24, 24), 441, 490, 151, 38);

    windsnow::fillWindHeadings(windCells());
    windsnow::fillSnowHeadings(snowCells());

    tabOrder({Edit1, Edit2, ComboBox1, StringGrid1, StringGrid2, BitBtn2, BitBtn1});
    for (GridView* table : {StringGrid1, StringGrid2}) {
        veltora::ui::TableMenu::attach(table, table == StringGrid1 ? Label4->text() : Label5->text(),
                                       QStringLiteral("veltora vyatar i snyag"), [this] { return inputs(); });
    }
    // Each table's menu opens the combinations at the cell it opened at, with
    // the other table's current cell.
    const QString combinationsItem = QStringLiteral("Комбинации на натоварванията…");
    // Over a heading the current cell counts.
    auto windCellAt = [this](QPoint at) {
        const QModelIndex i = StringGrid1->indexAt(at);
        const bool body = at.y() >= StringGrid1->fixedHeight() && i.isValid() && i.column() >= 1;
        return body ? QPoint(i.column(), i.row()) : StringGrid1->currentCell();
    };
    auto snowRowAt = [this](QPoint at) {
        const int row = at.y() >= StringGrid2->fixedHeight() ? StringGrid2->rowAt(at.y()) : -1;
        return row >= 1 ? row : StringGrid2->currentCell().y();
    };
    auto fromWind = [=, this](QPoint at) {
        combinationsFor(windCellAt(at), StringGrid2->currentCell().y())->ShowModal();
    };
    auto fromSnow = [=, this](QPoint at) { combinationsFor(StringGrid1->currentCell(), snowRowAt(at))->ShowModal(); };
    veltora::ui::TableMenu::of(StringGrid1)->addItem({combinationsItem, {}, fromWind});
    veltora::ui::TableMenu::of(StringGrid2)->addItem({combinationsItem, {}, fromSnow});
    veltora::ui::nameControls({{Edit1, Label1}, {Edit2, Label2}, {ComboBox1, Label3}});
}

void TWindSnowForm::wireHandlers() {
    connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connectGuarded(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connectGuarded(ComboBox1, &DropDown::changed, this, [this] { ComboBox1Change(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TWindSnowForm::setPlace(const QString& town, const QString& vb0, const QString& sk) {
    town_ = town;
    townVb0_ = vb0;
    townSk_ = sk;
    {
        const QSignalBlocker b1(Edit1), b2(Edit2);
        Edit1->setText(vb0);
        Edit2->setText(sk);
    }
    ComboBox1->selectItem(windsnow::kNormalExposure);
    recomputeWind();
    recomputeSnow();
    updateTitle();
    // A new place starts at the top of both tables.
    for (GridView* table : {StringGrid1, StringGrid2}) {
        table->setCurrentCell(1, 1);
        table->verticalScrollBar()->setValue(0);
    }
}

veltora::TableInputs TWindSnowForm::inputs() const {
    return windsnow::inputs(town_, Edit1->text(), Edit2->text(), ComboBox1->text(), townSk_);
}

// --- Handlers -------------------------------------------------------------

void TWindSnowForm::Edit1Change() {
    recomputeWind();
    updateTitle();
}

void TWindSnowForm::Edit2Change() {
    recomputeSnow();
    updateTitle();
}

void TWindSnowForm::ComboBox1Change() { recomputeSnow(); }

void TWindSnowForm::BitBtn1Click() { Close(); }

void TWindSnowForm::BitBtn2Click() {
    combinationsFor(StringGrid1->currentCell(), StringGrid2->currentCell().y())->ShowModal();
}

TCombinationsForm* TWindSnowForm::combinationsFor(QPoint windCell, int snowRow) {
    if (!CombinationsForm1) CombinationsForm1 = new TCombinationsForm(this);
    CombinationsForm1->setActions(
        veltora::combinations::fromWindSnow(windCells(), windCell.x(), windCell.y(), snowCells(), snowRow),
        veltora::combinations::Unit::PerSquareMetre, windowTitle());
    return CombinationsForm1;
}

void TWindSnowForm::recomputeWind() {
    const windsnow::Reading vb0 = windsnow::positiveNumber(Edit1->text());
    veltora::ui::markField(Edit1, vb0.reason);
    windsnow::fillWind(windCells(), vb0.value);
}

void TWindSnowForm::recomputeSnow() {
    const windsnow::Reading sk = windsnow::positiveNumber(Edit2->text());
    const windsnow::Reading ce = windsnow::exposureOf(ComboBox1->text());
    veltora::ui::markField(Edit2, sk.reason, sk.value ? windsnow::skToolTip(Edit2->text(), townSk_) : QString());
    veltora::ui::markField(ComboBox1, ce.reason);
    windsnow::fillSnow(snowCells(), sk.value, ce.value);
}

// "— друго място" once a field does not hold the town's own value (for sk
// the National Annex's).
void TWindSnowForm::updateTitle() {
    QString title = titleOf(town_);
    if (!windsnow::isTownValue(Edit1->text(), townVb0_) || !windsnow::isTownValue(Edit2->text(), townSk_))
        title += QStringLiteral(" — друго място");
    if (windowTitle() != title) setWindowTitle(title);
}
