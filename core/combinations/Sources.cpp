#include "combinations/Sources.h"

#include <array>

namespace veltora::combinations {

namespace {

// The slab window's tables: the permanent loads' layer names in column 0 of
// rows 1 to 3 and the gн total in [3,4]; the live loads' rooms in column 0
// and vn in column 1 of rows 1 to 6.
constexpr int kLayerRows[] = {1, 2, 3};
constexpr int kGnCol = 3, kTotalRow = 4;
constexpr int kRoomCol = 0, kVnCol = 1;
constexpr std::array<Kind, 6> kRoomKinds{Kind::ImposedA, Kind::ImposedF, Kind::ImposedB,
                                         Kind::ImposedC, Kind::ImposedD, Kind::ImposedE};

// The wind and snow window's tables: z in column 0 and the terrains in row 0
// of the wind table; α in column 0 and s in column 2 of the snow table.
constexpr int kSnowCol = 2;

}  // namespace

Kind liveRoomKind(int row) {
    const int i = row >= 1 && row <= static_cast<int>(kRoomKinds.size()) ? row - 1 : 0;
    return kRoomKinds[static_cast<std::size_t>(i)];
}

Actions fromSlab(const TextGrid& permanent, const TextGrid& live, int liveRow) {
    QStringList layers;
    for (const int r : kLayerRows)
        if (!permanent.cell(0, r).trimmed().isEmpty()) layers << permanent.cell(0, r).trimmed();
    Actions a;
    a.permanent.push_back({QStringLiteral("Подова конструкция: ") + layers.join(QStringLiteral(", ")),
                           permanent.cell(kGnCol, kTotalRow)});
    if (liveRow < 1 || liveRow > static_cast<int>(kRoomKinds.size())) liveRow = 1;
    a.variable.push_back({live.cell(kRoomCol, liveRow), live.cell(kVnCol, liveRow), liveRoomKind(liveRow)});
    return a;
}

Actions fromWindSnow(const TextGrid& wind, int windCol, int windRow, const TextGrid& snow, int snowRow) {
    Actions a;
    if (snowRow >= 1 && !snow.cell(kSnowCol, snowRow).isEmpty())
        a.variable.push_back({QStringLiteral("Сняг, s при α = %1°").arg(snow.cell(0, snowRow)),
                              snow.cell(kSnowCol, snowRow), Kind::SnowUpTo});
    if (windCol >= 1 && windRow >= 1 && !wind.cell(windCol, windRow).isEmpty())
        a.variable.push_back(
            {QStringLiteral("Вятър, qp при z = %1 m, терен %2").arg(wind.cell(0, windRow), wind.cell(windCol, 0)),
             wind.cell(windCol, windRow), Kind::Wind});
    return a;
}

}  // namespace veltora::combinations
