// The load combinations of БДС EN 1990 for buildings, persistent and
// transient design situations: the ULS STR/GEO combinations of 6.4.3.2 and
// the SLS combinations of 6.5.3, one row a combination, with no widgets.
//
// The actions are the rows of the window's two tables: permanent actions Gk
// (name, value, optionally favourable) and variable actions Qk (name, value,
// kind). Every value is a text as typed; a combination is computed only when
// every text of the actions and of the factors reads (problems()).
//
// The rows, in this order:
//   ULS, method 6.10:      6.10 with each variable action leading in turn;
//   ULS, method 6.10a/b:   6.10a once (every variable action with ψ0: it has no
//                          leading action), then 6.10b with each variable
//                          action leading in turn;
//   SLS:                   6.14b characteristic with each variable action
//                          leading in turn, 6.15b frequent the same, then
//                          6.16b quasi-permanent once.
// An expression with a leading action but no variable action at all gives one
// row of the permanent actions alone. Where a permanent action is marked
// favourable, each ULS row is followed by its γG,inf variant: the marked
// actions at γG,inf (and without ξ in 6.10b, ξ reducing the unfavourable
// permanent actions only), the others as in the row before it. Without any
// action there is no row.
//
// The arithmetic is Extended, every factor and value read by StrToFloat from
// its text. The permanent actions of a group (all of them; or the unmarked
// and the marked ones of a γG,inf variant) are added in row order, and a
// group's term is its factors times that sum, multiplied left to right as the
// expression writes it (0.85 × 1.35 × 6.02 is (0.85 × 1.35) × 6.02). A variable
// action's term is its factors times Qk, left to right. The value is the
// permanent terms (γG,sup group first) and then the variable terms added to
// them smallest first, so that it does not depend on the order of the
// variable actions' rows.
//
// The expression writes the values as typed (trimmed) and the factors as the
// factor set holds them; a group of several permanent actions is written as
// its sum, by FloatToStr:
//   "1.35 × 6.02 + 1.50 × 2.00 + 1.50 × 0.50 × 1.02"
// The terms stand in the order permanent, leading, the other variable actions
// in row order. A row's value is written as the slab window writes its loads:
// held in a double and written by FloatToStr, unrounded ("11.127", "1.1").
#pragma once

#include "combinations/Factors.h"

#include <QString>

#include <vector>

namespace veltora::combinations {

struct PermanentAction {
    QString name;
    QString value;  // Gk
    bool favourable = false;
};

struct VariableAction {
    QString name;
    QString value;  // Qk
    Kind kind = Kind::ImposedA;
};

struct Actions {
    std::vector<PermanentAction> permanent;
    std::vector<VariableAction> variable;
};

// The choice of the ULS expressions (EN 1990 A1.3.1 (1)).
enum class Method {
    Eq610,    // 6.10
    Eq610ab,  // the less favourable of 6.10a and 6.10b
};

// The expressions of EN 1990 6.4.3.2 and 6.5.3.
enum class Eq { Eq610, Eq610a, Eq610b, Eq614b, Eq615b, Eq616b };

enum class LimitState { Ultimate, Serviceability };
LimitState limitStateOf(Eq eq);
const char* eqNumber(Eq eq);  // "6.10", "6.10a", ... "6.16b"
// The combination's name: "основна" (6.10 to 6.10b), "характеристична",
// "честа", "квазипостоянна".
QString combinationName(Eq eq);

// A text that does not read, in the window's words.
enum class Field { Permanent, Variable, Psi, Partial };
struct Problem {
    Field field;
    int row = -1;                          // Permanent, Variable: the action's row
    Kind kind = Kind::ImposedA;            // Psi
    Psi psi = Psi::Psi0;                   // Psi
    Partial partial = Partial::GammaGSup;  // Partial
    QString reason;
};
// Every value of the actions and every factor of the set, in that order.
std::vector<Problem> problems(const Actions& actions, const FactorSet& factors);

struct Row {
    Eq eq = Eq::Eq610;
    int leading = -1;       // the leading variable action's row; -1 without one
    bool inferior = false;  // the γG,inf variant of the row before it
    QString name;  // "ULS 6.10b, водещо: сняг", "ULS 6.10, водещо: сняг, γG,inf", "SLS 6.16b"
    QString expression;  // the factors and values put in
    QString formula;     // "γG,sup·ΣGk + γQ·Qk,1 + Σ γQ·ψ0,i·Qk,i"
    Extended value = 0;
    QString text;            // the value as shown
    bool governing = false;  // the largest ULS row, and the largest 6.14b row (the first of equals)
};

struct Result {
    std::vector<Row> rows;          // empty while there are problems
    std::vector<Problem> problems;  // problems(actions, factors)
};
Result combine(const Actions& actions, const FactorSet& factors, Method method);

// A value as a row shows it: FloatToStr of the value held in a double, or of
// the Extended value itself where it would not fit in a double.
QString valueText(Extended value);

}  // namespace veltora::combinations
