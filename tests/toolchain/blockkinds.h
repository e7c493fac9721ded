#pragma once
// The keys the generator can look up in a compile library, and a record of each
// kind that exercises its template.
#include "toolchain/state.h"

#include "program/grafo.h"

#include <vector>

namespace testing_support {

// The 118 block kinds a program can hold.
std::vector<toolchain::TemplateKey> blockKinds();
// The kinds, the four light-reference substitutes, the 20 path steps, the header
// and DEFAULT: 144 keys.
std::vector<toolchain::TemplateKey> lookedUpKeys();
// The substitutes stand in for a light block when the reference is a variable.
bool isLightSubstitute(toolchain::TemplateKey key);
// A record of the key's kind with values every template accepts: variables 1 and 2,
// small constants, labels "Fin" (the Text of motor and output blocks names motors
// and LEDs instead).
program::GrafoRecord representative(toolchain::TemplateKey key);

} // namespace testing_support
