#pragma once
// The calculation dialogs' rules: the arithmetic and logic blocks work in place (the
// result is the first operand), the load block copies a source into a destination.
#include "blocks/operands.h"

#include <QString>

namespace blocks {

// What tells the arithmetic dialog from the logic one.
struct CalculationTable {
    QString name;          // "formCalculoMatematico"
    QString designCaption; // the window's design caption, shown by neither mode
    QString caption;       // new mode; modify mode adds " [Modificar]"
    int widthTw;
    int heightTw;
    OperatorList operators;
    int lblConstantHeightTw;
};

const CalculationTable &calculoMatematico();
const CalculationTable &calculoLogico();

// The second operand: Arg2, a constant (Variant 11) or a variable (Variant 12).
constexpr ConstOrVariable kCalcSecond{program::ArgConstante, program::ArgVariable, &program::GrafoRecord::Arg2};

// A new block: 14 / first operator / 12, the red variable three times.
void newCalculation(program::GrafoRecord &r, const CalculationTable &t);
// The result list and the first-operand list are one choice: Arg1 = Result = n.
void chooseCalcVariable(program::GrafoRecord &r, int n);
// A stored block with a variable second operand takes its result from Arg1.
void showCalculation(program::GrafoRecord &r);

// The load block: Arg1 the source, Arg2 the destination.
// A new one: 14/15/11, the constant 1 into the red variable.
void newLoad(program::GrafoRecord &r);
// Item 6 the constant (Variant 11, Arg1 the constant), item 7 the random value (Variant 13,
// Arg1 7), any other a variable (Variant 12, Arg1 the variable).
void chooseLoadSource(program::GrafoRecord &r, int item, int16_t constValue);
int loadSourceItem(const program::GrafoRecord &r);
bool loadsConstant(const program::GrafoRecord &r);

} // namespace blocks
