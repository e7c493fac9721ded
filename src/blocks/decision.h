#pragma once
// The decision and repeat dialogs' rules: comparisons, sensor decisions, the repeat block.
#include "blocks/operands.h"

#include <QString>

namespace blocks {

// Operator item i is Subtype i + 9 and shows picture 12 + i.
constexpr OperatorList kComparisons{9, 13, 6};
// The compared second operand: Arg2, a constant (Variant 10) or a variable (Variant 11).
constexpr ConstOrVariable kCompareSecond{program::CompConstante, program::CompVariable,
                                         &program::GrafoRecord::Arg2};

// "Continuar por NO, Saltar por SI" ticked makes the inverted decision.
uint8_t decisionType(bool inverted);
bool isInverted(const program::GrafoRecord &r);

// A new comparison: 15/10/11, the red variable against itself.
void newComparison(program::GrafoRecord &r);
// A new sensor or error decision; its Subtype is the palette's preset.
void newSensorDecision(program::GrafoRecord &r);
// A decision's target as its dialog loads it: a stored one as it is (even one that names no
// label), an empty one becomes the sheet's first label.
QString decisionTargetAtLoad(const QString &stored, const QString &first);

// The repeat block is always 15/21/11, with Arg2 1.
constexpr int16_t kRepeatArg2 = 1;
void newRepeat(program::GrafoRecord &r, const QString &target);
void chooseRepeatCounter(program::GrafoRecord &r, int n);

} // namespace blocks
