#include "slabs/SlabTables.h"

#include "loads/FormulaText.h"
#include "loads/LoadFormulas.h"

#include <cmath>
#include <iterator>

namespace veltora::slab {

namespace {

// --- Permanent loads --------------------------------------------------------

// One layer of the floor build-up as the table shows it: name, thickness in m,
// unit weight in kN/m3 (columns 0, 1, 2).
struct Layer {
    const char* cells[3];
};

constexpr const char* kPermanentHeadings[kColumns] = {"Пласт", "Дебелина [m]", "kN/m3", "gн kN/m2", "yf", "g kN/m2"};
constexpr Layer kStartLayers[] = {
    {{"Замазка", "0.03", "21"}},  // row 1: screed
    {{"Мазилка", "0.03", "18"}},  // row 2: ceiling finish
    {{"Паркет", "0.05", "7"}},    // row 3: floor finish
};
constexpr const char* kStartYf = "1.35";

struct Screed {
    const char* item;
    const char* thickness;
};
constexpr Screed kScreeds[] = {
    {"сухи помещения", "0.03"},
    {"бани,тераси,мокри пом.", "0.05"},
    {"плоски покриви", "0.07"},
};

// A ceiling or floor finish: the drop-down's item and the row it writes (the
// layer's name in the table is not the item's text).
struct Finish {
    const char* item;
    Layer row;
};
constexpr Finish kCeilings[] = {
    {"мазилка", {{"Мазилка", "0.03", "18"}}},
    {"ок.таван", {{"Ок.таван", "0.04", "8"}}},
};
constexpr Finish kFloorFinishes[] = {
    {"паркет", {{"Паркет", "0.05", "7"}}},    {"теракот/гранитогрес", {{"Теракот", "0.02", "21"}}},
    {"мрамор", {{"Мрамор", "0.03", "28"}}},   {"мозаечни/каменни/бетонни плочи", {{"Каменни плочи", "0.05", "24"}}},
    {"мозайка", {{"Мозайка", "0.03", "24"}}}, {"EPS", {{"EPS", "0.10", "1"}}},
    {"XPS", {{"XPS", "0.05", "1"}}},          {"асфалт", {{"асфалт", "0.08", "22"}}},
    {"почва", {{"почва", "0.20", "18"}}},
};

// --- Live loads -------------------------------------------------------------

constexpr const char* kLiveHeadings[kColumns] = {
    "Експлоатационни товари", "vn kN/m2", "yf", "v kN/m2", "yn", "v kN/m2"};

// A kind of room: its use and characteristic live load vn in kN/m2.
struct Room {
    const char* use;
    const char* vn;
};
constexpr Room kRooms[] = {
    {"Помещения в жил.сгради и хотели", "1.5"},
    {"Гаражи за леки автомобили", "2"},
    {"Стълбища,балкони,офиси", "3"},
    {"Помещения в сграда с места за зрители", "4"},
    {"Зали,салони,магазини", "5"},
    {"зони на струпване на хора,складове", "7.5"},
};
constexpr const char* kLiveYf = "1.30";

// The building's category (items end in a tab) and its reliability factor yn.
struct Category {
    const char* item;
    const char* yn;
};
constexpr Category kCategories[] = {
    {"I. 1,2,3 категория съгл. чл.137 ЗУТ\t", "1.1"},
    {"II. 4,5 категория съгл. чл.137 ЗУТ\t", "1"},
    {"III. 6 категория съгл. чл.137 - съгл. чл.54 ЗУТ\t", "0.9"},
};
constexpr int kStartCategory = 0;

// --- Arithmetic -------------------------------------------------------------
// Each result is held in a double, as its cell holds it; ToDouble reports an
// overflow instead.

// [col,row] = [a,row] x [b,row], [a,row] read first.
void product(TextGrid& g, int col, int row, int a, int b) {
    const Extended x = g.number(a, row);
    const Extended y = g.number(b, row);
    g.setNumber(col, row, ToDouble(formula::product(x, y)));
}

// [col,4] = ([col,3] + [col,2]) + [col,1], read in that order.
void total(TextGrid& g, int col) {
    const Extended floor = g.number(col, kFloorRow);
    const Extended ceiling = g.number(col, kCeilingRow);
    const Extended screed = g.number(col, kScreedRow);
    g.setNumber(col, kTotalRow, ToDouble(formula::layersTotal(floor, ceiling, screed)));
}

template <class T, std::size_t N>
const T* at(const T (&table)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? &table[index] : nullptr;
}

template <class T, std::size_t N, class Text>
QStringList itemsOf(const T (&table)[N], Text text) {
    QStringList out;
    for (const T& entry : table) out << QString::fromUtf8(text(entry));
    return out;
}

void writeLayer(TextGrid& g, int row, const Layer& layer) {
    for (int c = 0; c < 3; ++c) g.setCell(c, row, layer.cells[c]);
}

}  // namespace

GridLook look() { return bandedLook({250, 70, 70, 70, 70, 70}, 70); }

QStringList screedItems() {
    return itemsOf(kScreeds, [](const Screed& s) { return s.item; });
}
QStringList ceilingItems() {
    return itemsOf(kCeilings, [](const Finish& f) { return f.item; });
}
QStringList floorFinishItems() {
    return itemsOf(kFloorFinishes, [](const Finish& f) { return f.item; });
}
QStringList categoryItems() {
    return itemsOf(kCategories, [](const Category& c) { return c.item; });
}

void fillPermanent(TextGrid& g) {
    for (int c = 0; c < 3; ++c) {
        g.setCell(c, 0, kPermanentHeadings[c]);
        for (int r = kScreedRow; r <= kFloorRow; ++r) g.setCell(c, r, kStartLayers[r - kScreedRow].cells[c]);
    }
    g.setCell(kGn, 0, kPermanentHeadings[kGn]);
    for (int r = kScreedRow; r <= kFloorRow; ++r) product(g, kGn, r, kThickness, kUnitWeight);
    total(g, kGn);

    g.setCell(kYf, 0, kPermanentHeadings[kYf]);
    for (int r = kScreedRow; r <= kFloorRow; ++r) g.setCell(kYf, r, kStartYf);
    g.setCell(kG, 0, kPermanentHeadings[kG]);
    for (int r = kScreedRow; r <= kFloorRow; ++r) product(g, kG, r, kGn, kYf);
    total(g, kG);
}

void fillLive(TextGrid& g) {
    for (int r = 0; r < kLiveRows; ++r) g.setCell(0, r, r == 0 ? kLiveHeadings[0] : kRooms[r - 1].use);
    for (int r = 0; r < kLiveRows; ++r) g.setCell(kVn, r, r == 0 ? kLiveHeadings[kVn] : kRooms[r - 1].vn);
    for (int r = 0; r < kLiveRows; ++r) g.setCell(kLiveYfCol, r, r == 0 ? kLiveHeadings[kLiveYfCol] : kLiveYf);
    g.setCell(kV, 0, kLiveHeadings[kV]);
    for (int r = 1; r < kLiveRows; ++r) product(g, kV, r, kVn, kLiveYfCol);

    const char* startYn = kCategories[kStartCategory].yn;
    for (int r = 0; r < kLiveRows; ++r) g.setCell(kYn, r, r == 0 ? kLiveHeadings[kYn] : startYn);
    g.setCell(kVyn, 0, kLiveHeadings[kVyn]);
    for (int r = 1; r < kLiveRows; ++r) product(g, kVyn, r, kV, kYn);
}

void chooseScreed(TextGrid& g, int index) {
    if (const Screed* s = at(kScreeds, index)) g.setCell(kThickness, kScreedRow, s->thickness);
}

void chooseCeiling(TextGrid& g, int index) {
    if (const Finish* f = at(kCeilings, index)) writeLayer(g, kCeilingRow, f->row);
}

void chooseFloorFinish(TextGrid& g, int index) {
    if (const Finish* f = at(kFloorFinishes, index)) writeLayer(g, kFloorRow, f->row);
}

void calculate(TextGrid& g) {
    for (int r = kScreedRow; r <= kFloorRow; ++r) {
        product(g, kGn, r, kThickness, kUnitWeight);
        total(g, kGn);
        product(g, kG, r, kGn, kYf);
        total(g, kG);
    }
}

void chooseCategory(TextGrid& g, int index) {
    if (const Category* c = at(kCategories, index))
        for (int r = 1; r < kLiveRows; ++r) g.setCell(kYn, r, c->yn);
    for (int r = 1; r < kLiveRows; ++r) product(g, kVyn, r, kV, kYn);
}

TableInputs permanentInputs(const QString& screed, const QString& ceiling, const QString& floorFinish) {
    return {
        {QStringLiteral("Замазка"), screed}, {QStringLiteral("Таван"), ceiling}, {QStringLiteral("Под"), floorFinish}};
}

TableInputs liveInputs(const QString& category) { return {{QStringLiteral("Категория"), category.trimmed()}}; }

QString explainPermanent(const TextGrid& g, int col, int row) {
    using namespace formula;
    if (col != kGn && col != kG) return {};
    try {
        if (row >= kScreedRow && row <= kFloorRow) {
            const int a = col == kGn ? kThickness : kGn, b = col == kGn ? kUnitWeight : kYf;
            return explained(times({g.cell(a, row), g.cell(b, row)}),
                             ToDouble(formula::product(g.number(a, row), g.number(b, row))), g.cell(col, row));
        }
        if (row == kTotalRow)
            return explained(plus({g.cell(col, kFloorRow), g.cell(col, kCeilingRow), g.cell(col, kScreedRow)}),
                             ToDouble(formula::layersTotal(g.number(col, kFloorRow), g.number(col, kCeilingRow),
                                                           g.number(col, kScreedRow))),
                             g.cell(col, kTotalRow));
    } catch (const Error&) {
    }
    return {};  // a text that is not a number: the cell is not computed from it
}

QString explainLive(const TextGrid& g, int col, int row) {
    using namespace formula;
    if (row < 1 || row >= kLiveRows || (col != kV && col != kVyn)) return {};
    try {
        const Extended vn = g.number(kVn, row), yf = g.number(kLiveYfCol, row);
        const QString v = times({g.cell(kVn, row), g.cell(kLiveYfCol, row)});
        if (col == kV) return explained(v, ToDouble(formula::product(vn, yf)), g.cell(kV, row));
        // From the characteristic load on, as the row computes it; should the
        // chain in one go come out other than the cell, from v as it is written.
        const QString chain =
            explained(times({v, g.cell(kYn, row)}),
                      ToDouble(formula::product(formula::product(vn, yf), g.number(kYn, row))), g.cell(kVyn, row));
        if (!chain.isEmpty()) return chain;
        return explained(times({g.cell(kV, row), g.cell(kYn, row)}),
                         ToDouble(formula::product(g.number(kV, row), g.number(kYn, row))), g.cell(kVyn, row));
    } catch (const Error&) {
        return {};
    }
}

}  // namespace veltora::slab
