#pragma once
// One reset for the whole process. Every accessor of a state struct and every seam
// slot registers how it starts afresh, the first time it is used; resetProcessState()
// runs them all, so that each test (each test binary's main calls it before every
// test) starts as the process does.
#include <memory>

namespace common {

// Registers `reset` once; returns true, so that an accessor can register from the
// initializer of a function-local static.
bool registerReset(void (*reset)());
void resetProcessState();

// One process-wide state struct: made on first use, made afresh by resetState and by
// resetProcessState. The state structs' accessors (ed(), prog(), tc(), ...) are these.
template <typename State>
std::unique_ptr<State> &stateSlot()
{
    static std::unique_ptr<State> slot;
    return slot;
}

template <typename State>
void resetState()
{
    stateSlot<State>() = std::make_unique<State>();
}

template <typename State>
State &processState()
{
    static const bool registered = registerReset(resetState<State>);
    (void)registered;
    std::unique_ptr<State> &slot = stateSlot<State>();
    if (!slot)
        slot = std::make_unique<State>();
    return *slot;
}

} // namespace common
