#pragma once
// The code generator: one block record becomes source text through the library's
// templates, with the program header before the first block of a pass.
#include "toolchain/expander.h"

namespace toolchain {

struct GenState {
    // Records generated in this pass plus one for the header; 0 while the header is due.
    int32_t GenBlockCount = 0;
    // Bit 0: a DEFAULT template stood in for a block without code.
    uint8_t GenFlags = 0;
    // The estimated image size: the FSIZE values of the templates emitted.
    int32_t GenCodeSize = 0;
    // Subroutine starts less ends met in this build (0 when balanced).
    int32_t OpenSubCount = 0;
};

GenState &genState();
void resetGenState();

// What a generation pass starts from: no header written yet, no flags, labels numbered from 1.
void startGenerationPass();

// A recorded path with steps: each takes the template of its turn for the steering type.
bool hasRouteSteps(const program::GrafoRecord &record);

// The source text of `record` on `sheet` (0 main, n subroutine n), ending with CR LF.
// A recorded path writes its step count (at most 20) and its last step's scaled time
// back into the record. Settings come from program::prog().Settings.
QByteArray GenerateGrafoCode(const TemplateSource &library, program::GrafoRecord &record, int16_t sheet);

} // namespace toolchain
