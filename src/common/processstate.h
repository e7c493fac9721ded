#pragma once
// One reset for the whole process. Every accessor of a state struct and every seam
// slot registers how it starts afresh, the first time it is used; resetProcessState()
// runs them all, so that each test (each test binary's main calls it before every
// test) starts as the process does.
namespace common {

// Registers `reset` once; returns true, so that an accessor can register from the
// initializer of a function-local static.
bool registerReset(void (*reset)());
void resetProcessState();

} // namespace common
