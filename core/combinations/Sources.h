// The actions the combinations window starts from, read from the window it
// is opened from: the slab window's tables, or the wind and snow window's.
#pragma once

#include "combinations/Combinations.h"

#include "grid/TextGrid.h"

namespace veltora::combinations {

// The kind of imposed load of each room of the slab window's live loads
// table (rows 1 to 6; EN 1991-1-1 Table 6.1): dwellings A, car parks F,
// stairs, balconies and offices B, rooms with seats C, halls and shops D,
// crowds and stores E (the larger ψ of the two).
Kind liveRoomKind(int row);

// From the slab window: the floor build-up's gн total as one permanent action
// named after its layers, and the live load vn of a room (rows 1 to 6) with
// its kind.
//   -> {{"Подова конструкция: Замазка, Мазилка, Паркет", "1.52"}},
//      {{"Помещения в жил.сгради и хотели", "1.5", Kind::ImposedA}}
Actions fromSlab(const TextGrid& permanent, const TextGrid& live, int liveRow);

// From the wind and snow window: the roof snow s of a row of the snow table
// (a site at or below 1000 m; the user may change the kind) and the peak
// velocity pressure qp of a cell of the wind table, each left out while its
// cell is empty (a field without a value).
//   -> {{"Сняг, s при α = 30°", "1.02", Kind::SnowUpTo}, {"Вятър, qp при z = 10 m, терен II", "0.93", Kind::Wind}}
Actions fromWindSnow(const TextGrid& wind, int windCol, int windRow, const TextGrid& snow, int snowRow);

}  // namespace veltora::combinations
