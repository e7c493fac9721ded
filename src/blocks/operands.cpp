/*
 * Reads and writes an operand or operator choice in a record. The pointer to member lets one set
 * of functions serve whichever Arg field the dialog uses.
 */
#include "blocks/operands.h"

namespace blocks {

using program::GrafoRecord;

void chooseOperand(GrafoRecord &r, const ConstOrVariable &op, int item, int16_t constValue)
{
    if (item == kConstantItem) {
        r.Variant = op.constantVariant;
        r.*op.field = constValue;
    } else {
        r.Variant = op.variableVariant;
        r.*op.field = static_cast<int16_t>(item);
    }
}

bool holdsConstant(const GrafoRecord &r, const ConstOrVariable &op) { return r.Variant == op.constantVariant; }

int operandItem(const GrafoRecord &r, const ConstOrVariable &op)
{
    return holdsConstant(r, op) ? kConstantItem : r.*op.field;
}

uint8_t operatorSubtype(const OperatorList &ops, int item) { return static_cast<uint8_t>(ops.base + item); }

int operatorItem(const OperatorList &ops, uint8_t subtype)
{
    // With base b, Subtype b+3 gives item 3, while b itself or b+count+1 give 0.
    const int item = subtype - ops.base;
    return item >= 1 && item <= ops.count ? item : 0;
}

} // namespace blocks
