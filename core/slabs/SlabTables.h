// The two tables of the slab window, per square metre of floor, working on
// the tables' cell texts alone, with no widgets.
//
// Permanent loads (6 x 5): rows 1 to 3 are the screed, the ceiling finish and
// the floor finish, each with thickness [1,r] in m and unit weight [2,r] in
// kN/m3; row 4 holds the totals in columns 3 and 5 only.
//   gн [3,r] = [1,r] x [2,r]        g [5,r] = [3,r] x [4,r]   (yf in [4,r])
//   gн total [3,4] = ([3,3] + [3,2]) + [3,1], g total [5,4] likewise
// Live loads (6 x 7): six kinds of rooms.
//   v [3,r] = vn [1,r] x yf [2,r]   v with yn [5,r] = [3,r] x yn [4,r]
//
// Every operand is read anew from its cell text (StrToFloat, extended
// precision), every result is held in a double and written unrounded
// (FloatToStr). A cell that does not hold a number stops the computation at
// that read; what was written before stays written.
#pragma once

#include "grid/GridLook.h"
#include "grid/TableInputs.h"
#include "grid/TextGrid.h"

#include <QStringList>

namespace veltora::slab {

inline constexpr int kColumns = 6;
inline constexpr int kPermanentRows = 5;  // heading, three layers, totals
inline constexpr int kLiveRows = 7;       // heading, six kinds of rooms

// Where the tables keep their values.
inline constexpr int kScreedRow = 1, kCeilingRow = 2, kFloorRow = 3, kTotalRow = 4;  // permanent loads
inline constexpr int kLayerCol = 0, kThickness = 1, kUnitWeight = 2, kGn = 3, kYf = 4, kG = 5;
inline constexpr int kRoomCol = 0, kVn = 1, kLiveYfCol = 2, kV = 3, kYn = 4, kVyn = 5;  // live loads

// Looks of both tables; the window adds the alignment and, for the permanent
// loads, in-place editing.
GridLook look();

// The drop-downs' items, in list order.
QStringList screedItems();
QStringList ceilingItems();
QStringList floorFinishItems();
QStringList categoryItems();  // each ends in a tab, as the list shows them

// Creation: the whole table from the built-in data, then its computed cells.
void fillPermanent(TextGrid& g);
void fillLive(TextGrid& g);

// The drop-downs write input cells only; an index that is no item (-1 after
// a typed text) writes nothing.
void chooseScreed(TextGrid& g, int index);       // [1,1]
void chooseCeiling(TextGrid& g, int index);      // [0,2], [1,2], [2,2]
void chooseFloorFinish(TextGrid& g, int index);  // [0,3], [1,3], [2,3]

// Recomputes columns 3 and 5 of the permanent loads: for rows 1, 2, 3 in
// turn gн of the row, the gн total, g of the row, the g total.
void calculate(TextGrid& g);

// Writes the category's yn into [4,1..6] (nothing for -1), then always
// recomputes [5,1..6].
void chooseCategory(TextGrid& g, int index);

// The inputs stated under a printout's title: the drop-downs' texts.
//   "Замазка: сухи помещения", "Таван: мазилка", "Под: паркет"
TableInputs permanentInputs(const QString& screed, const QString& ceiling, const QString& floorFinish);
//   "Категория: I. 1,2,3 категория съгл. чл.137 ЗУТ" (the item's closing tab left out)
TableInputs liveInputs(const QString& category);

// The formula of a computed cell with the values put in, in the order it is
// computed, ending in the cell's text (see FormulaText.h); empty for the
// other cells, and for a cell that "Изчисли" has not yet computed from the
// texts now in the table.
//   gн [3,1]: "0.03 × 21 = 0.63"      g [5,1]: "0.63 × 1.35 = 0.8505"
//   totals [3,4]: "0.35 + 0.54 + 0.63 = 1.52" (floor finish, ceiling, screed)
QString explainPermanent(const TextGrid& g, int col, int row);
//   v [3,1]: "1.5 × 1.30 = 1.95"      v with yn [5,1]: "1.5 × 1.30 × 1.1 = 2.145"
QString explainLive(const TextGrid& g, int col, int row);

}  // namespace veltora::slab
