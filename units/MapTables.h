// The town table of the maps window: the design values of 30 towns, as
// display texts (nothing computes with them but the wind and snow window,
// which reads vb,0 and st from the table as a user could type them).
#pragma once

#include "grid/GridLook.h"
#include "grid/TextGrid.h"

#include <iterator>

namespace veltora::maps {

struct Town {
    const char* name;
    const char* snow;      // st, the ground snow load
    const char* seismic;   // kc, the seismic coefficient
    const char* wind;      // vb,0, the basic wind velocity
    const char* pressure;  // qb,0, the basic wind velocity pressure
};

// The columns, as headed in row 0: the running number, then a town's values.
inline constexpr const char* kTownHeadings[] = {"No", "Град", "st", "kc", "vb,0", "qb,0"};
inline constexpr int kNumberCol = 0, kNameCol = 1, kSnowCol = 2, kSeismicCol = 3, kWindCol = 4, kPressureCol = 5;

// In alphabetical order; the running number is the row.
inline constexpr Town kTowns[] = {
    {"Благоевград", "0.9", "0.27", "26.4", "0.44"}, {"Бургас", "0.86", "0.1", "33.5", "0.70"},
    {"Варна", "0.56", "0.1", "31", "0.60"},         {"Велико Търново", "1.58", "0.15", "24", "0.36"},
    {"Видин", "2.04", "0.1", "25.3", "0.40"},       {"Враца", "1.78", "0.1", "26.1", "0.42"},
    {"Габрово", "2.0", "0.1", "27.5", "0.47"},      {"Добрич", "1.48", "0.15", "24.7", "0.38"},
    {"Карнобат", "0.7", "0.1", "24.7", "0.38"},     {"Кърджали", "1.10", "0.15", "27.7", "0.48"},
    {"Кюстендил", "1.30", "0.15", "25.7", "0.41"},  {"Ловеч", "1.70", "0.10", "27", "0.46"},
    {"Монтана", "1.60", "0.10", "24.1", "0.36"},    {"Пазарджик", "1.10", "0.27", "24.7", "0.38"},
    {"Перник", "1.14", "0.15", "24.7", "0.38"},     {"Плевен", "1.52", "0.10", "24.8", "0.38"},
    {"Пловдив", "0.96", "0.27", "27.1", "0.46"},    {"Разград", "1.60", "0.10", "27.7", "0.48"},
    {"Русе", "1.80", "0.15", "27.7", "0.48"},       {"Свищов", "2.0", "0.15", "26.6", "0.44"},
    {"Силистра", "1.58", "0.15", "25.9", "0.42"},   {"Сливен", "1.5", "0.15", "35.8", "0.80"},
    {"Смолян", "1.4", "0.10", "24.7", "0.38"},      {"София", "1.0", "0.27", "26.1", "0.43"},
    {"Ст.Загора", "1.12", "0.15", "27.2", "0.46"},  {"Търговище", "1.72", "0.15", "24.7", "0.38"},
    {"Хасково", "1.18", "0.27", "26.8", "0.45"},    {"Чирпан", "1.10", "0.27", "25.6", "0.41"},
    {"Шумен", "1.54", "0.10", "27.7", "0.48"},      {"Ямбол", "0.94", "0.15", "24.7", "0.38"},
};

inline constexpr int kTownColumns = static_cast<int>(std::size(kTownHeadings));
inline constexpr int kTownRows = 1 + static_cast<int>(std::size(kTowns));  // the heading row, then a town a row

// Row 0 the headings; row r (1..30) the r-th town, numbered r.
void fillTowns(TextGrid& g);

// One heading row in bold 13 px, no bands, no highlight, left and top.
GridLook townLook();

}  // namespace veltora::maps
