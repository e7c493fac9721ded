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

// Blocks as their dialogs and palette cells commit them, descriptions included.
namespace commit {
struct TourStep {
    uint8_t tenths;
    uint8_t turn;  // 10..17, or 18 for a light event
    uint8_t light; // 10 a segment, 11 light off, 12 light on
};
struct Note {
    int16_t hz, ms;
    uint8_t volume;
};
program::GrafoRecord start(uint8_t variant = program::InicioNormal);
program::GrafoRecord motor(int subtype, bool a, bool b);
program::GrafoRecord turn(int subtype);
program::GrafoRecord path(uint8_t zoom, const std::vector<TourStep> &steps);
program::GrafoRecord frontLight(int variant, int16_t variable = 1);
program::GrafoRecord display(int variant, const char *pattern, int16_t variable = 1);
// A tone or note that the encoder refuses throws std::invalid_argument.
program::GrafoRecord tone(int16_t hz, int16_t ms, uint8_t volume);
program::GrafoRecord toneFromVariables();
program::GrafoRecord beep(int variant);
program::GrafoRecord melody(const std::vector<Note> &notes);
program::GrafoRecord pcMessage(int16_t variable, int16_t messageByte);
program::GrafoRecord input(int subtype, int variant, int16_t variable);
program::GrafoRecord timedWait(int subtype, int variant, int16_t value);
program::GrafoRecord sensorWait(int subtype, int variant);
program::GrafoRecord calculation(int subtype, int variant, int16_t variable, int16_t second);
program::GrafoRecord load(int variant, int16_t source, int16_t destination);
program::GrafoRecord compare(int type, int subtype, int variant, int16_t variable, int16_t second, const char *label);
program::GrafoRecord sensorDecision(int type, int subtype, const char *label);
program::GrafoRecord repeat(int16_t counter, const char *label);
program::GrafoRecord label(const char *name);
program::GrafoRecord jump(const char *name);
program::GrafoRecord subroutineStart(const char *name);
program::GrafoRecord call(const char *name);
program::GrafoRecord subroutineEnd();
program::GrafoRecord end(int variant);
} // namespace commit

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
