#include "combinations/Sources.h"

#include "slabs/SlabTables.h"
#include "windsnow/WindSnow.h"

#include <array>

namespace veltora::combinations {

namespace {

// The imposed-load category of each room of the live loads table, in its row order.
constexpr std::array<Kind, slab::kLiveRows - 1> kRoomKinds{Kind::ImposedA, Kind::ImposedF, Kind::ImposedB,
                                                           Kind::ImposedC, Kind::ImposedD, Kind::ImposedE};

}  // namespace

Kind liveRoomKind(int row) {
    const int i = row >= 1 && row <= static_cast<int>(kRoomKinds.size()) ? row - 1 : 0;
    return kRoomKinds[static_cast<std::size_t>(i)];
}

Actions fromSlab(const TextGrid& permanent, const TextGrid& live, int liveRow) {
    QStringList layers;
    for (const int r : {slab::kScreedRow, slab::kCeilingRow, slab::kFloorRow})
        if (!permanent.cell(slab::kLayerCol, r).trimmed().isEmpty())
            layers << permanent.cell(slab::kLayerCol, r).trimmed();
    Actions a;
    a.permanent.push_back({QStringLiteral("Подова конструкция: ") + layers.join(QStringLiteral(", ")),
                           permanent.cell(slab::kGn, slab::kTotalRow)});
    if (liveRow < 1 || liveRow > static_cast<int>(kRoomKinds.size())) liveRow = 1;
    a.variable.push_back({live.cell(slab::kRoomCol, liveRow), live.cell(slab::kVn, liveRow), liveRoomKind(liveRow)});
    return a;
}

Actions fromWindSnow(const TextGrid& wind, int windCol, int windRow, const TextGrid& snow, int snowRow) {
    Actions a;
    if (snowRow >= 1 && !snow.cell(windsnow::kRoofSnowCol, snowRow).isEmpty())
        a.variable.push_back({QStringLiteral("Сняг, s при α = %1°").arg(snow.cell(windsnow::kPitchCol, snowRow)),
                              snow.cell(windsnow::kRoofSnowCol, snowRow), Kind::SnowUpTo});
    if (windCol >= 1 && windRow >= 1 && !wind.cell(windCol, windRow).isEmpty())
        a.variable.push_back(
            {QStringLiteral("Вятър, qp при z = %1 m, терен %2").arg(wind.cell(0, windRow), wind.cell(windCol, 0)),
             wind.cell(windCol, windRow), Kind::Wind});
    return a;
}

}  // namespace veltora::combinations
