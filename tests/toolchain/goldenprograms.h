#pragma once
// The golden programs: small programs that together use every block kind, built from
// records as the block dialogs, the palettes and the path recorder commit them, each
// with the description CommitGrafo gives it. Their source and image are checked in
// under tests/fixtures/toolchain/golden/.
#include "program/grafo.h"
#include "program/settings.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// The sheets of a program: (0, main sheet), then (n, subroutine n).
using Sheets = std::vector<std::pair<int16_t, std::vector<program::GrafoRecord>>>;

struct GoldenProgram {
    const char *name;
    std::function<void(program::ProgramSettings &)> settings; // from the defaults
    // Run after the settings: descriptions quote the code sizes they select.
    std::function<Sheets()> sheets;
};

// Descriptions quote the code sizes of the loaded library, as in the application.
void describeWithLoadedLibrary();

const std::vector<GoldenProgram> &goldenPrograms();
const GoldenProgram &goldenProgram(const char *name);
// A fresh program model holding the program, with its settings; the sheets it used.
Sheets loadGoldenProgram(const GoldenProgram &program);

} // namespace testing_support
