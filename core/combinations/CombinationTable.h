// The combinations window's data with no widgets: its choices, the results
// table written from combine()'s rows, the tool tips of its cells and the
// inputs its printouts state.
//
// Results table (4 columns, fixed row 0, a combination a row):
//   "Комбинация" | "Израз" | "Стойност [kN/m2]" | "Меродавна"
//   "ULS 6.10, водещо: полезен" | "1.35 × 6.02 + 1.50 × 2.0" | "11.127" | "◄ ULS"
// The governing ULS row and the governing SLS (characteristic) row carry
// "◄ ULS" and "◄ SLS". While an action or a factor does not read, the table
// has its heading row alone.
#pragma once

#include "combinations/Combinations.h"

#include "grid/GridLook.h"
#include "grid/TableInputs.h"
#include "grid/TextGrid.h"

#include <QString>
#include <QStringList>

namespace veltora::combinations {

// What the values are per: a square metre of floor or roof, or a metre of a
// line load (a wall on a beam).
enum class Unit { PerSquareMetre, PerMetre };
QStringList unitItems();      // "kN/m2 — на квадратен метър", "kN/m — на линеен метър"
QString unitText(Unit unit);  // "kN/m2", "kN/m"

// The drop-down of the ULS expressions, in the order of Method.
QStringList methodItems();  // "6.10", "6.10a и 6.10b — по-неблагоприятната"

// The window's title and the results table's title.
QString windowTitle();                    // "Комбинации на натоварванията (БДС EN 1990)"
QString resultsTitle(Unit unit);          // "Комбинации на натоварванията, kN/m2"
inline constexpr int kResultColumns = 4;  // name, expression, value, governing
enum ResultColumn { kNameCol, kExpressionCol, kValueCol, kGoverningCol };

GridLook resultsLook();

// Writes the headings and one row a combination; the row count follows the
// result (the heading row alone while there are problems).
void fillResults(TextGrid& g, const Result& result, Unit unit);

// A results cell's tool tip: the combination's kind and expression number,
// its formula with the symbols, and its value as computed.
//   [1, r] -> "Основна комбинация, израз (6.10) на БДС EN 1990:\n
//              γG,sup·ΣGk + γQ·Qk,1\n= 1.35 × 6.02 + 1.50 × 2.0 = 11.127"
QString explainResult(const Result& result, int col, int row);

// The inputs stated under the printout's title: the actions with their units,
// the choice of expressions and every factor the rows use, each marked
// recommended or typed:
//   "Постоянно въздействие: Плоча 1.52 kN/m2"
//   "Постоянно въздействие: Настилка 4.50 kN/m2 (благоприятно)"
//   "Променливо въздействие: полезен 2.0 kN/m2 (Категория A — жилищни площи)"
//   "ULS: израз 6.10"
//   "γG,sup, γG,inf, γQ, ξ: 1.35, 1.00, 1.50, 0.85 (препоръчителни, БДС EN 1990, табл. A1.2(B))"
//   "ψ0, ψ1, ψ2 — Категория A — жилищни площи: 0.7, 0.5, 0.3 (препоръчителни, БДС EN 1990, табл. A1.1)"
//   "Различни от препоръчителните: γQ: 1.30 (препоръчителна стойност 1.50)"   (one a difference)
TableInputs inputs(const Actions& actions, const FactorSet& factors, Method method, Unit unit);

// The line under the factors: which values differ from the recommended ones.
//   none   -> "Всички коефициенти са препоръчителните стойности на БДС EN 1990."
//   some   -> "Различни от препоръчителните: ψ0, Категория A — жилищни площи 0.5 (0.7); γQ 1.30 (1.50)"
QString differenceSummary(const FactorSet& factors);

}  // namespace veltora::combinations
