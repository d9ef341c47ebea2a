#include "Koef.h"

#include "ui/ErrorDisplay.h"
#include "ui/TableMenu.h"

using veltora::CellAlignment;
using veltora::GridLook;
using veltora::GridView;
using veltora::TextGrid;

TForm4* Form4 = nullptr;

namespace {

// The kind of load and its partial safety factor. The factors are display
// texts with a decimal comma; nothing reads them back.
struct Factor {
    const char* load;
    const char* factor;
};

constexpr Factor kFactors[] = {
    {"Стоманени конструкции-с.тегло", "1,10"},
    {"Стоманобетонни конструкции-с.тегло", "1,20"},
    {"Стационарно оборудване-с.тегло", "1,05"},
    {"Тегло на изолацията на стационарно оборудване", "1,20"},
    {"Транспортни средства вертикално", "1,20"},
    {"Течности-с.тегло", "1,00"},
    {"Насипни материали, шлам,суспензии", "1,10"},
    {"Тегло на Електрокари,мотокари(с товар)", "1,20"},
    {"Почва в природно състияние", "1,10"},
    {"Почва насипна", "1,15"},
    {"Бетон в заводски условия", "1,20"},
    {"Бетон на стр.площадка", "1,30"},
    {"Бетон до 1600кг/м3", "1,10"},
    {"Сняг", "1,40"},
    {"Вятър", "1,40"},
    {"Температура", "1,10"},
};

constexpr int kRows = static_cast<int>(std::size(kFactors));

}  // namespace

TForm4::TForm4(QWidget* parent)
    : veltora::ui::Form(QStringLiteral("Коефициенти на сигурност"), QSize(422, 415),
                        veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {
    buildLayout();
    wireHandlers();
}

void TForm4::buildLayout() {
    veltora::ui::fillBackground(this, veltora::colors::ButtonFace);

    auto* grid = new TextGrid(2, kRows, this);
    // No heading rows: rows 0, 2, 4, ... in the band colour; no highlight.
    GridLook look = veltora::bandedLook({300, 100}, 64, false);
    look.alignment = [this](int col, int row) { return StringGrid1GetAlignment(col, row); };
    StringGrid1 = new GridView(grid, look, this);
    StringGrid1->setGeometry(8, 8, 409, 361);
    // The table is a little taller than the grid: the vertical bar is always
    // there, and with it the horizontal one, so the last row needs scrolling.
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    BitBtn1 = veltora::ui::button(this, QStringLiteral("Изход"), QStringLiteral(":/buttons/exit-24.png"), QSize(24, 24),
                                  266, 375, 151, 38);
    tabOrder({StringGrid1, BitBtn1});
    veltora::ui::TableMenu::attach(StringGrid1, QString(),
                                   QStringLiteral("veltora koeficienti"));  // titled by the window
}

void TForm4::wireHandlers() {
    veltora::ui::on(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// --- Handlers -------------------------------------------------------------

void TForm4::BitBtn1Click() { Close(); }

void TForm4::FormCreate() {
    for (int r = 0; r < kRows; ++r) {
        cells().setCell(0, r, kFactors[r].load);
        cells().setCell(1, r, kFactors[r].factor);
    }
}

CellAlignment TForm4::StringGrid1GetAlignment(int, int) const { return veltora::kCentredOnBottom; }
