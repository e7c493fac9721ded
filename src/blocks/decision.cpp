/*
 * Sets GrafoRecord fields for the decision blocks: the plain or inverted Type, fresh comparisons,
 * sensor decisions and repeats, and the repeat's counter.
 */
#include "blocks/decision.h"

namespace blocks {

using namespace program;

uint8_t decisionType(bool inverted) { return inverted ? DecisionInvertida : Decision; }

bool isInverted(const GrafoRecord &r) { return r.Type == DecisionInvertida; }

void newComparison(GrafoRecord &r)
{
    r.Type = Decision;
    r.Subtype = CompIgual;
    r.Variant = CompVariable;
    r.Arg1 = VRoja;
    r.Arg2 = VRoja;
}

void newSensorDecision(GrafoRecord &r)
{
    r.Type = Decision;
    // Only Type and Arg1 are set; Subtype, Variant and Arg2 keep whatever the record already held.
    r.Arg1 = 1;
}

QString decisionTargetAtLoad(const QString &stored, const QString &first) { return stored.isEmpty() ? first : stored; }

void newRepeat(GrafoRecord &r, const QString &target)
{
    r.Type = Decision;
    r.Subtype = DecisionRepetir;
    r.Variant = CompVariable;
    r.Arg1 = VRoja;
    r.Text = target;
}

void chooseRepeatCounter(GrafoRecord &r, int n)
{
    // Variant is reset too, so choosing a counter always leaves the block on a variable.
    r.Variant = CompVariable;
    r.Arg1 = static_cast<int16_t>(n);
}

} // namespace blocks
