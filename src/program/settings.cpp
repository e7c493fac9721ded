#include "program/settings.h"

#include "common/numbers.h"

#include <algorithm>

namespace program {

int timeOutSteps(int ms, int stepMs)
{
    const int steps = int(std::clamp(common::roundHalfEven(double(ms) / stepMs), 0.0, 255.0));
    return ms > 0 ? std::max(steps, 1) : steps;
}

int timeOutAsWaited(int ms) { return timeOutSteps(ms, kTimeOutStep) * kTimeOutStep; }

int spinSteps(int ms)
{
    const int steps = int(common::roundHalfEven(double(ms) / kMotorSpinStep));
    return ms > 0 ? std::max(steps, 1) : steps;
}

int spinAsWaited(int ms) { return spinSteps(ms) * kMotorSpinStep; }

} // namespace program
