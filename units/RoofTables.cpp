/*
 * Fills two roof tables held in text grids: layer loads per tile type, and beam self-weights per
 * section. fillPitched writes one type's constant texts, then totals the column 6 loads of rows 1,
 * 3, 4 and 5 into [6,6]. fillBeams and setBeamWidth write widths and heights, then recompute each
 * weight in column 2. The explain functions rebuild one computed cell's formula text from the
 * grid, and return empty for any other cell or for an unreadable number.
 */
#include "RoofTables.h"

#include "FormulaText.h"
#include "LoadFormulas.h"

namespace veltora::roof {

namespace {

// One tile type: its drop-down item, row 1 (the tile) and row 3 (the battens).
// A null text is a cell the refill does not write.
struct TileType {
    const char* item;
    // Indexed by column; column 6 is the layer's load in kN/m2, one of the four addends of the
    // total.
    const char* tile[kPitchedColumns];
    const char* battens[kPitchedColumns];
};

// clang-format off
constexpr TileType kTypes[kTileTypes] = {
    {"Bramac Pro",
     {"Керемиди Bramac Pro", "0.333", "0.42", "0.140", "4.9", "10", "0.49"},
     {"Летви 5/3", "0.05", "0.03", "0.0015", "3", "7", "0.032"}},
    {"Турски",
     {"Турски керемиди", "0.190", "0.42", "0.08", "2.4", "30", "0.72"},
     {"Летви 5/3", "0.05", "0.03", "0.0015", "5.26", "7", "0.055"}},
    {"Марсилски",
     {"Марсилски керемиди", "0.235", "0.41", "0.096", "2.8", "15", "0.42"},
     {"Летви 5/3", "0.05", "0.03", "0.0015", "3", "7", "0.032"}},
    {"Еролдсбахер-турска",
     {"Еролдсбахер-турски керемиди", "0.415", "0.245", "0.102", "4.8", "14.5", "0.75"},
     {"Летви 5/3", "0.05", "0.03", "0.0015", "3", "7", "0.032"}},
    {"Bramac Classic",
     {"Bramac Classic", "0.330", "0.42", "0.139", "4.3", "10", "0.43"},
     {"Летви 5/3", "0.05", "0.03", "0.0015", "3", "7", "0.032"}},
    {"Битумни ",  // the item ends in a blank
     {"Керемиди Битумни", "0", "0", "0", "0", "10", "0.05"},
     {nullptr, "0", "0", "0", "0", "0", "0"}},  // no batten label
};

// Rows that are the same for every type. [6,2] is never written.
constexpr const char* kTileHeaders[kPitchedColumns] = {"Материал", "Ширина", "Височина", "m2", "кг./бр.", "бр./m2", "kN/m2"};
constexpr const char* kTimberHeaders[kPitchedColumns] = {"Материал", "Ширина", "Височина", "m2", "бр./m", "kN/m3", nullptr};
constexpr const char* kRafters[kPitchedColumns] = {"Ребра/40см", "0.05", "0.10", "0.005", "2.5", "7", "0.088"};
// Empty texts, unlike null ones, do overwrite cells, so columns 2 to 4 of row 5 come out blank.
constexpr const char* kBoarding[kPitchedColumns] = {"Обшивка", "0.02", "", "", "", "7", "0.140"};
// clang-format on

constexpr int kTotalCol = 6, kTotalRow = 6;

// The text of [c,r] for type k, rows 0 to 5; null where nothing is written.
const char* pitchedText(int k, int c, int r) {
    // fillPitched asks only for rows 0 to 5, so its loops never reach the default.
    switch (r) {
        case 0:
            return kTileHeaders[c];
        case 1:
            return kTypes[k].tile[c];
        case 2:
            return kTimberHeaders[c];
        case 3:
            return kTypes[k].battens[c];
        case 4:
            return kRafters[c];
        case 5:
            return kBoarding[c];
        default:
            return nullptr;
    }
}

// Beam row i is given height 15 + 5 × (i − 1): row 1 gets 15, row 3 gets 25.
constexpr int kFirstHeight = 15, kHeightStep = 5;
constexpr const char* kBeamHeaders[kBeamColumns] = {"b", "h", "kN/m"};
// A multiple of 5, so it is also one of the widthItems entries.
constexpr const char* kStartWidth = "15";

GridLook baseLook(std::vector<int> colWidths) { return bandedLook(std::move(colWidths), 70); }

}  // namespace

// The items keep the order of kTypes, so an item's index is the k that fillPitched expects.
QStringList tileItems() {
    QStringList items;
    for (const TileType& t : kTypes) items << QString::fromUtf8(t.item);
    return items;
}

void fillPitched(TextGrid& g, int k) {
    // Only this type clears first, so that cells its null texts skip, such as the batten label, do
    // not keep the previous type's text.
    if (k == kBituminous) g.clearCells();
    // Column by column, each from the top; the total column last.
    for (int c = 0; c < kTotalCol; ++c)
        for (int r = 0; r < kTotalRow; ++r)
            if (const char* text = pitchedText(k, c, r)) g.setCell(c, r, text);
    for (int r = 0; r < kTotalRow; ++r)
        if (const char* text = pitchedText(k, kTotalCol, r)) g.setCell(kTotalCol, r, text);

    // These are read back from the texts just written; nothing here catches a failure to read them
    // as numbers.
    const Extended r1 = g.number(6, 1), r3 = g.number(6, 3), r4 = g.number(6, 4), r5 = g.number(6, 5);
    // For Bramac Pro the addends are 0.49, 0.032, 0.088 and 0.140, the column 6 texts of rows 1,
    // 3, 4 and 5.
    g.setNumber(kTotalCol, kTotalRow, ToDouble(formula::roofTotal(r1, r3, r4, r5)));
}

QStringList widthItems() {
    QStringList items;
    // Twenty items: 5, 10, and so on up to 100.
    for (int b = 5; b <= 100; b += 5) items << QString::number(b);
    return items;
}

void fillBeams(TextGrid& g) {
    for (int c = 0; c < kBeamColumns; ++c) g.setCell(c, 0, kBeamHeaders[c]);
    for (int i = kFirstBeamRow; i <= kLastBeamRow; ++i) {
        g.setCell(0, i, kStartWidth);
        g.setCell(1, i, QString::number(kFirstHeight + kHeightStep * (i - 1)));
    }
    // The weights depend on the widths and heights written above, so this call must come after the
    // loop.
    computeBeamWeights(g);
}

// Every beam row gets the same width, and each weight is then recomputed from it.
void setBeamWidth(TextGrid& g, const QString& width) {
    for (int i = kFirstBeamRow; i <= kLastBeamRow; ++i) g.setCell(0, i, width);
    computeBeamWeights(g);
}

void computeBeamWeights(TextGrid& g) {
    for (int j = kFirstBeamRow; j <= kLastBeamRow; ++j) {
        const Extended h = g.number(1, j);
        const Extended b = g.number(0, j);
        g.setNumber(2, j, ToDouble(formula::beamWeight(b, h)));
    }
}

// Trimmed, so the item that ends in a blank is shown without that blank.
TableInputs pitchedInputs(const QString& tile) { return {{QStringLiteral("Керемиди"), tile.trimmed()}}; }

TableInputs beamInputs(const QString& width) { return {{QStringLiteral("b"), width + QStringLiteral(" cm")}}; }

// Only the total cell [6,6] has an explanation; the cell's current text is passed along with the
// recomputed value.
QString explainPitched(const TextGrid& g, int col, int row) {
    if (col != kTotalCol || row != kTotalRow) return {};
    try {
        const Extended r1 = g.number(6, 1), r3 = g.number(6, 3), r4 = g.number(6, 4), r5 = g.number(6, 5);
        return formula::explained(formula::plus({g.cell(6, 1), g.cell(6, 3), g.cell(6, 4), g.cell(6, 5)}),
                                  ToDouble(formula::roofTotal(r1, r3, r4, r5)), g.cell(kTotalCol, kTotalRow));
    } catch (const Error&) {
        return {};
    }
}

QString explainBeam(const TextGrid& g, int col, int row) {
    if (col != 2 || row < kFirstBeamRow || row > kLastBeamRow) return {};
    try {
        const Extended h = g.number(1, row), b = g.number(0, row);
        // Shown as width times height times 25, over 10000, built from the texts in this row.
        const QString shown =
            formula::times({g.cell(0, row), g.cell(1, row), QStringLiteral("25")}) + QStringLiteral(" / 10000");
        return formula::explained(shown, ToDouble(formula::beamWeight(b, h)), g.cell(2, row));
    } catch (const Error&) {
        return {};  // a width that is not a number: the weights are those of the last one accepted
    }
}

// Seven widths, with a wide first column for the material names.
GridLook pitchedLook() { return baseLook({200, 70, 70, 70, 70, 70, 70}); }

GridLook beamLook() { return baseLook({70, 70, 70}); }

}  // namespace veltora::roof
