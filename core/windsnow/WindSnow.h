// Wind and snow for a place: the peak velocity pressure by height and terrain
// category, and the snow on a pitched (duopitch) roof by its pitch, as data
// and functions on double values and cell texts alone, with no widgets.
//
// Everything is computed in double precision with std::log and std::pow, in
// the order the functions below give, so every cell shows the same text on
// every CPU. Cells are written with two decimals, correctly rounded from the
// double (twoDecimals).
//
// Wind table (6 x 22, fixed column 0 and row 0): z in m in column 0, the
// terrain categories "0", "I", "II", "III", "IV" in columns 1 to 5, qp(z) in
// kN/m2 in the cells. Snow table (4 x 14, fixed column 0 and row 0): the pitch
// α in degrees in column 0, then μ1, s and 0.5·s in kN/m2.
#pragma once

#include "grid/GridLook.h"
#include "grid/TableInputs.h"
#include "grid/TextGrid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace veltora::windsnow {

// --- Numbers ----------------------------------------------------------------

// The double with exactly two decimals and a decimal point, correctly rounded
// from its exact binary value (a tie goes to the even hundredth):
//   1.0 -> "1.00", 0.125 -> "0.12", 0.375 -> "0.38", 2.675 -> "2.67" (the
//   double lies below the half), -0.0 -> "0.00".
std::string twoDecimals(double value);

// --- Wind: EN 1991-1-4 ------------------------------------------------------

struct Terrain {
    const char* name;  // the column heading
    double z0;         // roughness length, m
    double zmin;       // minimum height, m
};

// EN 1991-1-4 Table 4.1: the terrain categories 0 to IV.
inline constexpr std::array<Terrain, 5> kTerrains{{
    {"0", 0.003, 1},
    {"I", 0.01, 1},
    {"II", 0.05, 2},
    {"III", 0.3, 5},
    {"IV", 1.0, 10},
}};

// The heights of the wind table's rows, m.
inline constexpr std::array<int, 21> kHeights{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12,
                                              14, 16, 18, 20, 25, 30, 35, 40, 45, 50};

// Recommended values, EN 1991-1-4: air density ρ (4.5 (1) Note 2), kN per N.
inline constexpr double kAirDensity = 1.25;  // kg/m3

// 4.3.2 (4.5): terrain factor kr = 0.19 · (z0 / z0,II)^0.07, z0,II = 0.05 m.
double terrainFactor(double z0);
// 4.3.2 (4.4): ze = max(z, zmin), the height the roughness factor works at.
double effectiveHeight(double z, const Terrain& t);
// 4.3.2 (4.4): roughness factor cr(z) = kr · ln(ze / z0).
double roughnessFactor(double z, const Terrain& t);
// 4.4 (4.7): turbulence intensity Iv(z) = kI / (c0 · ln(ze / z0)), with the
// recommended values kI = 1 and orography factor c0 = 1.
double turbulenceIntensity(double z, const Terrain& t);
// 4.3.1 (4.3): mean wind velocity vm(z) = cr(z) · c0 · vb, with c0 = 1 and
// vb = cdir · cseason · vb,0, the recommended values cdir = cseason = 1 (4.2 (2)).
double meanVelocity(double vb0, double z, const Terrain& t);
// 4.5 (4.8): peak velocity pressure qp(z) = (1 + 7 · Iv) · 0.5 · ρ · vm² in
// N/m2, here / 1000 in kN/m2.
double peakPressure(double vb0, double z, const Terrain& t);

// --- Snow: EN 1991-1-3 ------------------------------------------------------

// The pitches of the snow table's rows: 0 to 60 degrees in steps of 5.
inline constexpr int kPitchCount = 13;
inline constexpr int pitchOf(int i) { return 5 * i; }

// Table 5.2: shape coefficient μ1 for a roof of pitch α in degrees:
// 0.8 up to 30°, 0.8 · (60 − α) / 30 between, 0 from 60°.
double shapeCoefficient(double alpha);
// 5.2 (5.1): snow on the roof s = μ1 · Ce · Ct · sk, with the thermal
// coefficient Ct = 1, the recommended value (5.2 (8)).
double roofSnow(double mu1, double ce, double sk);

// Table 5.1: the exposure coefficient Ce, by drop-down item.
QStringList exposureItems();  // "0.8 (открит терен)", "1.0 (нормален)", "1.2 (защитен)"
inline constexpr int kNormalExposure = 1;

// --- Reading the inputs -----------------------------------------------------

// A field's text read as a positive number (the program's number text:
// decimal point, optional exponent, blanks around). Either a value or the
// reason it is not one, in the words the field's tool tip shows.
struct Reading {
    std::optional<double> value;
    QString reason;  // empty when there is a value
};
Reading positiveNumber(const QString& text);
// The exposure drop-down's text: an item, or a number typed alone.
Reading exposureOf(const QString& text);

// --- The tables -------------------------------------------------------------

inline constexpr int kWindColumns = 1 + static_cast<int>(kTerrains.size());  // "z [m]", then a terrain a column
inline constexpr int kWindRows = 1 + static_cast<int>(kHeights.size());      // the headings, then a height a row
inline constexpr int kSnowColumns = 4;                                       // "α [°]", "μ1", "s", "0.5·s"
enum SnowColumn { kPitchCol, kMuCol, kRoofSnowCol, kHalfSnowCol };
inline constexpr int kSnowRows = 1 + kPitchCount;

QString windTitle();  // "Върхово налягане qp(z), kN/m2"
QString snowTitle();  // "Сняг върху двускатен покрив, kN/m2"

// Writes the headings and the first column.
void fillWindHeadings(TextGrid& g);
void fillSnowHeadings(TextGrid& g);
// Writes every number cell; without a value every number cell is empty.
void fillWind(TextGrid& g, std::optional<double> vb0);
void fillSnow(TextGrid& g, std::optional<double> sk, std::optional<double> ce);

GridLook windLook();
GridLook snowLook();

// The note under the tables: what was assumed, where sk comes from, and what
// to check.
QString note();

// --- Where sk comes from --------------------------------------------------------

// Whether a field's text reads as the same positive number as the town's own
// value (the title's "— друго място" once it does not).
bool isTownValue(const QString& text, const QString& townText);
// The source of the sk a field holds, given the town's sk of the National
// Annex (empty without a town):
//   the town's value    -> "БДС EN 1991-1-3/NA, табл. NA.F.1"
//   another value       -> "въведена стойност; БДС EN 1991-1-3/NA, табл. NA.F.1: 1.28 kN/m2"
QString skSource(const QString& sk, const QString& townSk);
// "за място над надморската височина на града или извън табл. NA.F.1 — sk по
// картата на БДС EN 1991-1-3/NA"
QString skElsewhere();
// The sk field's tool tip for a value: its source and skElsewhere(), e.g.
// "sk = 1.28 kN/m2 (БДС EN 1991-1-3/NA, табл. NA.F.1);\nза място над ...".
QString skToolTip(const QString& sk, const QString& townSk);

// The inputs as the printouts state them under a table's title, one a line:
// "Място: София", "vb,0: 26.1 m/s",
// "sk: 1.28 kN/m2 (БДС EN 1991-1-3/NA, табл. NA.F.1)", "Ce: 1.0 (нормален)",
// "Забележка: " and skElsewhere().
TableInputs inputs(const QString& town, const QString& vb0, const QString& sk, const QString& ce,
                   const QString& townSk);

}  // namespace veltora::windsnow
