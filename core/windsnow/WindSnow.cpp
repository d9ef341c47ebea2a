#include "windsnow/WindSnow.h"

#include "maps/MapTables.h"
#include "base/Error.h"
#include "number/QtNumText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace veltora::windsnow {

// --- Numbers ----------------------------------------------------------------

std::string twoDecimals(double value) {
    if (value == 0) value = 0;  // -0.0 is shown as "0.00"
    char text[400];             // the widest double in fixed notation, with room to spare
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return {};
    return std::string(text, end);
}

// --- Wind -------------------------------------------------------------------

// EN 1991-1-4 4.3.2 (4.5): kr = 0.19 · (z0 / z0,II)^0.07 with z0,II = 0.05 m.
double terrainFactor(double z0) { return 0.19 * std::pow(z0 / 0.05, 0.07); }

// EN 1991-1-4 4.3.2 (4.4): below zmin the factor of zmin holds.
double effectiveHeight(double z, const Terrain& t) { return std::max(z, t.zmin); }

// EN 1991-1-4 4.3.2 (4.4): cr(z) = kr · ln(ze / z0).
double roughnessFactor(double z, const Terrain& t) {
    return terrainFactor(t.z0) * std::log(effectiveHeight(z, t) / t.z0);
}

// EN 1991-1-4 4.4 (4.7): Iv(z) = kI / (c0 · ln(ze / z0)); the recommended
// value kI = 1 and c0 = 1 (no orography) leave 1 / ln(ze / z0).
double turbulenceIntensity(double z, const Terrain& t) { return 1 / std::log(effectiveHeight(z, t) / t.z0); }

// EN 1991-1-4 4.3.1 (4.3): vm(z) = cr(z) · c0(z) · vb, with c0 = 1 and, by
// 4.2 (2) (4.1), vb = cdir · cseason · vb,0 with the recommended values
// cdir = cseason = 1.
double meanVelocity(double vb0, double z, const Terrain& t) { return roughnessFactor(z, t) * vb0; }

// EN 1991-1-4 4.5 (4.8): qp(z) = (1 + 7 · Iv(z)) · ½ · ρ · vm²(z), ρ = 1.25
// kg/m3 the recommended value; N/m2 / 1000 = kN/m2.
double peakPressure(double vb0, double z, const Terrain& t) {
    const double iv = turbulenceIntensity(z, t);
    const double vm = meanVelocity(vb0, z, t);
    return (1 + 7 * iv) * 0.5 * kAirDensity * (vm * vm) / 1000;
}

// --- Snow -------------------------------------------------------------------

// EN 1991-1-3 5.3.2 Table 5.2: μ1 of a roof pitched at α degrees.
double shapeCoefficient(double alpha) {
    if (alpha <= 30) return 0.8;
    if (alpha < 60) return 0.8 * (60 - alpha) / 30;
    return 0;
}

// EN 1991-1-3 5.2 (5.1): s = μ1 · Ce · Ct · sk; Ct = 1, the recommended value.
double roofSnow(double mu1, double ce, double sk) {
    constexpr double ct = 1;
    return mu1 * ce * ct * sk;
}

// EN 1991-1-3 5.2 (7) Table 5.1: Ce windswept, normal, sheltered (the
// recommended values).
QStringList exposureItems() {
    return {QStringLiteral("0.8 (открит терен)"), QStringLiteral("1.0 (нормален)"), QStringLiteral("1.2 (защитен)")};
}

// --- Reading the inputs -----------------------------------------------------

Reading positiveNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return {std::nullopt, QStringLiteral("Въведете стойност — положително число")};
    double value = 0;
    try {
        value = ToDouble(numberOf(text));
    } catch (const ConvertError&) {
        return {std::nullopt, QStringLiteral("„%1“ не е число: пишете цифри с десетична точка, напр. 27.5").arg(text)};
    } catch (const Error&) {
        return {std::nullopt, QStringLiteral("Числото е твърде голямо")};
    }
    if (!(value > 0)) return {std::nullopt, QStringLiteral("Стойността трябва да е по-голяма от нула")};
    if (!std::isfinite(value)) return {std::nullopt, QStringLiteral("Числото е твърде голямо")};
    return {value, QString()};
}

Reading exposureOf(const QString& text) {
    // An item is its number and, after a blank, its words in brackets.
    const QStringList items = exposureItems();
    for (const QString& item : items)
        if (text == item) return positiveNumber(item.section(QLatin1Char(' '), 0, 0));
    return positiveNumber(text);
}

// --- The tables -------------------------------------------------------------

QString windTitle() { return QStringLiteral("Върхово налягане qp(z), kN/m2"); }
QString snowTitle() { return QStringLiteral("Сняг върху двускатен покрив, kN/m2"); }

void fillWindHeadings(TextGrid& g) {
    g.setCell(0, 0, "z [m]");
    for (std::size_t c = 0; c < kTerrains.size(); ++c) g.setCell(static_cast<int>(c) + 1, 0, kTerrains[c].name);
    for (std::size_t r = 0; r < kHeights.size(); ++r)
        g.setCell(0, static_cast<int>(r) + 1, QString::number(kHeights[r]));
}

void fillSnowHeadings(TextGrid& g) {
    const char* headings[kSnowColumns] = {"α [°]", "μ1", "s", "0.5·s"};
    for (int c = 0; c < kSnowColumns; ++c) g.setCell(c, 0, headings[c]);
    for (int i = 0; i < kPitchCount; ++i) g.setCell(0, i + 1, QString::number(pitchOf(i)));
}

void fillWind(TextGrid& g, std::optional<double> vb0) {
    for (std::size_t r = 0; r < kHeights.size(); ++r)
        for (std::size_t c = 0; c < kTerrains.size(); ++c)
            g.setCell(
                static_cast<int>(c) + 1, static_cast<int>(r) + 1,
                vb0 ? QString::fromStdString(twoDecimals(peakPressure(*vb0, kHeights[r], kTerrains[c]))) : QString());
}

void fillSnow(TextGrid& g, std::optional<double> sk, std::optional<double> ce) {
    for (int i = 0; i < kPitchCount; ++i) {
        const int r = i + 1;
        if (!sk || !ce) {
            for (int c = 1; c < kSnowColumns; ++c) g.setCell(c, r, QString());
            continue;
        }
        const double mu1 = shapeCoefficient(pitchOf(i));
        const double s = roofSnow(mu1, *ce, *sk);
        g.setCell(kMuCol, r, QString::fromStdString(twoDecimals(mu1)));
        g.setCell(kRoofSnowCol, r, QString::fromStdString(twoDecimals(s)));
        g.setCell(kHalfSnowCol, r, QString::fromStdString(twoDecimals(0.5 * s)));
    }
}

GridLook windLook() {
    GridLook l = bandedLook({50, 52, 52, 52, 52, 52}, 52);
    l.fontPixelSize = 11;
    l.fixedFontPixelSize = 11;
    l.alignment = [](int col, int row) {
        return col == 0 || row == 0 ? CellAlignment{HAlign::Center, VAlign::Center}
                                    : CellAlignment{HAlign::Right, VAlign::Center};
    };
    return l;
}

GridLook snowLook() {
    GridLook l = windLook();
    l.colWidths = {50, 52, 52, 52};
    return l;
}

namespace {

// "БДС EN 1991-1-3/NA, табл. NA.F.1"
QString annexTable() {
    return QString::fromUtf8(maps::kSnowAnnex) + QStringLiteral(", ") + QString::fromUtf8(maps::kSnowAnnexTable);
}

}  // namespace

QString note() {
    return QStringLiteral(
               "Приети: БДС EN 1991-1-4 — 4.2 (4.1), 4.3.1 (4.3), 4.3.2 (4.4), (4.5), 4.4 (4.7), 4.5 (4.8), "
               "z0 / zmin по таблица 4.1 (0: 0.003 / 1 m; I: 0.01 / 1; II: 0.05 / 2; III: 0.3 / 5; IV: 1.0 / 10), "
               "препоръчителни стойности cdir = cseason = 1, c0 = 1 (равнинен терен), kI = 1, ρ = 1.25 kg/m3; "
               "БДС EN 1991-1-3 — 5.2 (5.1), таблица 5.1 (Ce), таблица 5.2 (μ1, двускатен покрив 5.3.3: "
               "s без навяване, 0.5·s на разтоварения скат при навяване), препоръчителна стойност Ct = 1. "
               "sk на града: %1; %2. "
               "Националното приложение и мястото (орография, надморска височина над 1000 m, изключителен сняг) "
               "може да изискват други стойности — проверете преди употреба.")
        .arg(annexTable(), skElsewhere());
}

// --- Where sk comes from --------------------------------------------------------

bool isTownValue(const QString& text, const QString& townText) {
    const std::optional<double> typed = positiveNumber(text).value;
    return typed && typed == positiveNumber(townText).value;
}

QString skSource(const QString& sk, const QString& townSk) {
    if (isTownValue(sk, townSk)) return annexTable();
    const QString typed = QStringLiteral("въведена стойност");
    if (townSk.isEmpty()) return typed;
    return typed + QStringLiteral("; ") + annexTable() + QStringLiteral(": ") + townSk + QStringLiteral(" kN/m2");
}

QString skElsewhere() {
    return QStringLiteral("за място над надморската височина на града или извън ") +
           QString::fromUtf8(maps::kSnowAnnexTable) + QStringLiteral(" — sk по картата на ") +
           QString::fromUtf8(maps::kSnowAnnex);
}

QString skToolTip(const QString& sk, const QString& townSk) {
    return QStringLiteral("sk = %1 kN/m2 (%2);\n%3").arg(sk.trimmed(), skSource(sk, townSk), skElsewhere());
}

TableInputs inputs(const QString& town, const QString& vb0, const QString& sk, const QString& ce,
                   const QString& townSk) {
    return {{QStringLiteral("Място"), town},
            {QStringLiteral("vb,0"), vb0.trimmed() + QStringLiteral(" m/s")},
            {QStringLiteral("sk"), sk.trimmed() + QStringLiteral(" kN/m2 (") + skSource(sk, townSk) + QLatin1Char(')')},
            {QStringLiteral("Ce"), ce.trimmed()},
            {QStringLiteral("Забележка"), skElsewhere()}};
}

}  // namespace veltora::windsnow
