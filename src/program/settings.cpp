/*
 * Converts millisecond times into whole steps of a tick size, rounding half to even, and back into
 * the time that is actually waited.
 */
#include "program/settings.h"

#include "common/numbers.h"

#include <algorithm>

namespace program {

int timeOutSteps(int ms, int stepMs)
{
    const int steps = int(std::max(common::roundHalfEven(double(ms) / stepMs), 0.0));
    // A positive time takes at least one step: 10 ms at a 50 ms step gives 0.2, which rounds to 0
    // and becomes 1.
    return ms > 0 ? std::max(steps, 1) : steps;
}

int timeOutAsWaited(int ms, int stepMs) { return timeOutSteps(ms, stepMs) * stepMs; }

int spinSteps(int ms)
{
    const int steps = int(common::roundHalfEven(double(ms) / kMotorSpinStep));
    return ms > 0 ? std::max(steps, 1) : steps;
}

int spinAsWaited(int ms) { return spinSteps(ms) * kMotorSpinStep; }

int motorTimeSteps(int ms) { return timeOutSteps(ms, kMotorTimeStep); }

int motorTimeAsPulsed(int ms) { return motorTimeSteps(ms) * kMotorTimeStep; }

} // namespace program
