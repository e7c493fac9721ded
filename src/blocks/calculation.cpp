/*
 * Fills GrafoRecord fields for the calculation blocks. The two tables tell the arithmetic dialog
 * from the logic one, the new functions set up a fresh block, and the choose and show functions
 * map list choices to and from Variant and the Args.
 */
#include "blocks/calculation.h"

namespace blocks {

using namespace program;

const CalculationTable &calculoMatematico()
{
    // Built once on first use; the values follow CalculationTable's field order: name, design
    // caption, caption, width and height in twips, operator list, and constant label height.
    static const CalculationTable t{QStringLiteral("formCalculoMatematico"), QStringLiteral("Calculos Matematicos"),
                                    QStringLiteral("Calculo Matematico"), 8730, 3165, {9, 8, 2}, 195};
    return t;
}

const CalculationTable &calculoLogico()
{
    static const CalculationTable t{QStringLiteral("formCalculoLogico"), QStringLiteral("Calculo Logico"),
                                    QStringLiteral("Calculo Logico"), 8745, 3135, {11, 10, 3}, 255};
    return t;
}

void newCalculation(GrafoRecord &r, const CalculationTable &t)
{
    r.Type = Calculo;
    // The Subtype of operator item 1 of this table's list.
    r.Subtype = operatorSubtype(t.operators, 1);
    r.Variant = ArgVariable;
    r.Arg1 = VRoja;
    r.Arg2 = VRoja;
    r.Result = VRoja;
}

void chooseCalcVariable(GrafoRecord &r, int n)
{
    r.Arg1 = static_cast<int16_t>(n);
    r.Result = static_cast<uint8_t>(n);
}

void showCalculation(GrafoRecord &r)
{
    // With a constant second operand, Result keeps its stored value instead of being resynced to
    // Arg1.
    if (!holdsConstant(r, kCalcSecond))
        r.Result = static_cast<uint8_t>(r.Arg1);
}

void newLoad(GrafoRecord &r)
{
    r.Type = Calculo;
    r.Subtype = CalcCarga;
    r.Variant = ArgConstante;
    r.Arg1 = 1;
    r.Arg2 = VRoja;
}

void chooseLoadSource(GrafoRecord &r, int item, int16_t constValue)
{
    // The tests run in order: constant item, then random item, then anything else as a variable
    // number. So kConstantItem and kRandomItem can never stand for a variable.
    if (item == kConstantItem) {
        r.Variant = ArgConstante;
        r.Arg1 = constValue;
    } else if (item == kRandomItem) {
        r.Variant = ArgAzar;
        r.Arg1 = OperandoAzar;
    } else {
        r.Variant = ArgVariable;
        r.Arg1 = static_cast<int16_t>(item);
    }
}

int loadSourceItem(const GrafoRecord &r)
{
    if (r.Variant == ArgConstante)
        return kConstantItem;
    if (r.Variant == ArgAzar)
        return kRandomItem;
    // The inverse of chooseLoadSource: for a variable source, Arg1 is itself the list item.
    return r.Arg1;
}

bool loadsConstant(const GrafoRecord &r) { return r.Variant == ArgConstante; }

} // namespace blocks
