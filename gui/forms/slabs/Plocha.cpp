#include "forms/slabs/Plocha.h"

#include "slabs/SlabTables.h"
#include "combinations/Sources.h"

#include "forms/combinations/CombinationsForm.h"

#include "window/Controls.h"
#include "window/Accessible.h"
#include "window/ErrorDisplay.h"
#include "output/SaveAs.h"
#include "output/TableMenu.h"
#include "xls/GridExport.h"

using veltora::GridLook;
using veltora::GridView;
using veltora::TextGrid;
using veltora::ui::connectGuarded;
using veltora::ui::DropDown;

namespace {

const QString kExcelFilter = QStringLiteral("Excel file (*.xls)");

}  // namespace

TForm2::TForm2(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Велтора за плочи"), QSize(624, 456),
                        veltora::ui::Form::TitleBar::MinimiseAndClose, parent),
      SaveDialog1(this, QStringLiteral("xls"), QStringLiteral("veltora postoyanni"), kExcelFilter),
      SaveDialog2(this, QStringLiteral("xls"), QStringLiteral("veltora ekspl"), kExcelFilter) {
    buildLayout();
    wireHandlers();
}

GridView* TForm2::table(int rows, bool editable, int top, int height) {
    auto* grid = new TextGrid(veltora::slab::kColumns, rows, this);
    grid->setFixed(1, 1);
    grid->setEditable(editable);
    GridLook look = veltora::slab::look();
    look.alignment = [this](int col, int row) { return StringGrid1GetAlignment(col, row); };
    auto* view = new GridView(grid, std::move(look), this);
    view->setGeometry(8, top, 609, height);
    return view;
}

void TForm2::buildLayout() {
    using veltora::ui::button;
    using veltora::ui::dropDown;
    using veltora::ui::label;

    // First line: "Постоянни товари " [screed] "за таван" [ceiling] "за под" [floor finish].
    Label1 = label(this, QStringLiteral("Постоянни товари "), 8, 8);
    ComboBox3 = dropDown(this, veltora::slab::screedItems(), 110, 4, 129);
    Label6 = label(this, QStringLiteral("за таван"), 249, 8);
    ComboBox4 = dropDown(this, veltora::slab::ceilingItems(), 299, 4, 115);
    Label2 = label(this, QStringLiteral("за под"), 420, 8);
    ComboBox1 = dropDown(this, veltora::slab::floorFinishItems(), 459, 4, 106);
    ComboBox3->setText(QStringLiteral("сухи помещения"));
    ComboBox4->selectItem(0);
    ComboBox1->setText(QStringLiteral("паркет"));

    StringGrid1 = table(veltora::slab::kPermanentRows, true, 27, 118);
    const QSize pic32(32, 32);
    OKBtn =
        button(this, QStringLiteral("Изчисли"), QStringLiteral(":/buttons/calculate-32.png"), pic32, 376, 150, 97, 38);
    Save_BitBtn =
        button(this, QStringLiteral("Запис"), QStringLiteral(":/buttons/save-32.png"), pic32, 479, 150, 90, 38);

    Label3 = label(this, QStringLiteral("Експлоатационни натоварвания(временни)"), 16, 175);
    StringGrid2 = table(veltora::slab::kLiveRows, false, 194, 171);
    Label4 = label(this, QStringLiteral("Категория"), 16, 371);
    ComboBox2 = dropDown(this, veltora::slab::categoryItems(), 76, 369, 342);
    ComboBox2->selectItem(0);
    Label5 = label(this, QStringLiteral("yn-коеф.за сигурност по предназначение"), 16, 394);
    BitBtn2 = button(this, QStringLiteral("Запис"), QStringLiteral(":/buttons/save-32.png"), pic32, 527, 371, 90, 38);

    BitBtn1 = button(this, QStringLiteral("Изход"), QStringLiteral(":/buttons/exit-24.png"), QSize(24, 24), 468, 415,
                     151, 38);

    // Enter presses Calculate; a button with the focus takes Enter itself.
    for (QPushButton* b : {OKBtn, Save_BitBtn, BitBtn2, BitBtn1}) b->setAutoDefault(true);
    OKBtn->setDefault(true);

    // Tab order of the window.
    tabOrder(
        {StringGrid1, BitBtn1, ComboBox1, StringGrid2, ComboBox2, ComboBox3, ComboBox4, Save_BitBtn, BitBtn2, OKBtn});

    // Printouts and the menu's workbooks state the drop-downs' choices ("Запис" keeps its one
    // sheet); the computed cells explain themselves.
    veltora::ui::TableMenu::attach(StringGrid1, Label1->text().trimmed(), SaveDialog1.fileName(), [this] {
        return veltora::slab::permanentInputs(ComboBox3->text(), ComboBox4->text(), ComboBox1->text());
    });
    veltora::ui::TableMenu::attach(StringGrid2, Label3->text(), SaveDialog2.fileName(),
                                   [this] { return veltora::slab::liveInputs(ComboBox2->text()); });
    // Both tables' menus open the combinations of this floor: the live loads'
    // at the room the menu opened at, the permanent loads' at the room of the
    // live loads' current cell.
    const QString combinationsItem = QStringLiteral("Комбинации на натоварванията…");
    auto fromPermanent = [this](QPoint) { combinationsFor(StringGrid2->currentCell().y())->ShowModal(); };
    auto fromLive = [this](QPoint at) {
        const int row = at.y() >= StringGrid2->fixedHeight() ? StringGrid2->rowAt(at.y()) : -1;
        combinationsFor(row >= 1 ? row : StringGrid2->currentCell().y())->ShowModal();
    };
    veltora::ui::TableMenu::of(StringGrid1)->addItem({combinationsItem, {}, fromPermanent});
    veltora::ui::TableMenu::of(StringGrid2)->addItem({combinationsItem, {}, fromLive});
    permanent().setExplain([this](int col, int row) { return veltora::slab::explainPermanent(permanent(), col, row); });
    live().setExplain([this](int col, int row) { return veltora::slab::explainLive(live(), col, row); });

    // Names for screen readers; each "Запис" names the table it saves.
    using veltora::ui::caption;
    veltora::ui::nameControls({{ComboBox3, Label1},
                               {ComboBox4, Label6},
                               {ComboBox1, Label2},
                               {ComboBox2, Label4},
                               {Save_BitBtn, caption(Save_BitBtn->text(), Label1)},
                               {BitBtn2, caption(BitBtn2->text(), Label3)}});
}

void TForm2::wireHandlers() {
    connectGuarded(ComboBox3, &DropDown::changed, this, [this] { ComboBox3Change(); });
    connectGuarded(ComboBox4, &DropDown::changed, this, [this] { ComboBox4Change(); });
    connectGuarded(ComboBox1, &DropDown::changed, this, [this] { ComboBox1Change(); });
    connectGuarded(ComboBox2, &DropDown::changed, this, [this] { ComboBox2Change(); });
    connectGuarded(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connectGuarded(Save_BitBtn, &QPushButton::clicked, this, [this] { Save_BitBtnClick(); });
    connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Writes the table to the file the user names. An existing file is replaced
// only after the user agrees, and only once the new one is complete: the
// writer builds it beside the old one, which stays as it was if writing fails.
void TForm2::exportTable(veltora::ui::SaveDialog& dialog, const GridView& grid) {
    veltora::ui::saveAs(this, dialog,
                        [&](const QString& path) { veltora::xls::exportGridToXls(*grid.grid(), grid.look(), path); });
}

TCombinationsForm* TForm2::combinationsFor(int liveRow) {
    if (!CombinationsForm1) CombinationsForm1 = new TCombinationsForm(this);
    CombinationsForm1->setActions(veltora::combinations::fromSlab(permanent(), live(), liveRow),
                                  veltora::combinations::Unit::PerSquareMetre, windowTitle());
    return CombinationsForm1;
}

// --- Handlers -------------------------------------------------------------

void TForm2::FormCreate() {
    veltora::slab::fillPermanent(permanent());
    veltora::slab::fillLive(live());
}

void TForm2::ComboBox3Change() { veltora::slab::chooseScreed(permanent(), ComboBox3->itemIndex()); }
void TForm2::ComboBox4Change() { veltora::slab::chooseCeiling(permanent(), ComboBox4->itemIndex()); }
void TForm2::ComboBox1Change() { veltora::slab::chooseFloorFinish(permanent(), ComboBox1->itemIndex()); }
void TForm2::ComboBox2Change() { veltora::slab::chooseCategory(live(), ComboBox2->itemIndex()); }

void TForm2::OKBtnClick() { veltora::slab::calculate(permanent()); }

void TForm2::BitBtn1Click() { Close(); }

void TForm2::Save_BitBtnClick() { exportTable(SaveDialog1, *StringGrid1); }
void TForm2::BitBtn2Click() { exportTable(SaveDialog2, *StringGrid2); }

veltora::CellAlignment TForm2::StringGrid1GetAlignment(int, int) const { return veltora::kCentredOnBottom; }
