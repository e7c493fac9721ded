#pragma once
// The rules of the dialogs' picture lists: an operand that is a variable or a constant,
// and an operator list whose items are Subtypes.
#include "program/grafo.h"

#include <cstdint>

namespace blocks {

// Item 6 of an operand list stands for the constant of the constant editor, item 7 for
// the random value; items 1..5 are the variables.
constexpr int kVariableCount = 5;
constexpr int kConstantItem = program::OperandoConstante;
constexpr int kRandomItem = program::OperandoAzar;

// One operand that is either a variable or the dialog's constant, told apart by Variant.
struct ConstOrVariable {
    uint8_t constantVariant;
    uint8_t variableVariant;
    int16_t program::GrafoRecord::*field;
};

// Item 6 stores the constant (`constValue`) with the constant Variant; any other item
// stores its number with the variable Variant.
void chooseOperand(program::GrafoRecord &r, const ConstOrVariable &op, int item, int16_t constValue);
bool holdsConstant(const program::GrafoRecord &r, const ConstOrVariable &op);
// The item that shows the record's operand: 6 for a constant, else the variable itself.
int operandItem(const program::GrafoRecord &r, const ConstOrVariable &op);

// An operator list: item i (from 1) is Subtype `base` + i and shows picture `firstPicture` + i - 1.
struct OperatorList {
    uint8_t base;
    int firstPicture;
    int count;
};

uint8_t operatorSubtype(const OperatorList &ops, int item);
// The item of a stored Subtype; outside the list (a damaged file) no item, 0.
int operatorItem(const OperatorList &ops, uint8_t subtype);

} // namespace blocks
