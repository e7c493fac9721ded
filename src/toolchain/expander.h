#pragma once
// Template expansion: one library template becomes source lines for one block.
// Texts are bytes, one character per byte (Windows-1252), as in the library and the
// generated source.
#include "toolchain/state.h"

#include "program/grafo.h"
#include "program/settings.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace toolchain {

// What the expander and the generator need of the loaded compile library.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // `CodeIndex`: the 1-based byte position of the key's template in bytes(); 0 when
    // the key has no template.
    virtual int32_t codeIndex(TemplateKey key) const = 0;
    // `FuncSizeTable`: the key's FSIZE; 0 when the library gave none.
    virtual uint8_t funcSize(TemplateKey key) const = 0;
    // The library file as the last load read it: positions point into these bytes.
    virtual const QByteArray &bytes() const = 0;
};

constexpr int kAutoLabelSlots = 128;
constexpr int kTemplateVars = 31;

// Values that outlive one template: labels and variables carry over between
// templates, records and builds; only the label counter starts again per pass.
struct ExpandState {
    int32_t AutoLabelCount = 0;
    std::array<int32_t, kAutoLabelSlots> AutoLabels{};
    std::array<int32_t, kTemplateVars> TemplateVars{};
    // The melody note being generated; bytes 4 and 5 stay 0.
    std::array<uint8_t, 6> NoteBytes{};
    // The settings this pass held to what their placeholders hold; each pass starts without.
    HeldSettings heldSettings;
};

ExpandState &expandState();
void resetExpandState();

// Expands the template at `position` of the library for `record` on `sheet` (0 main,
// 1..8 subroutine). Each produced line ends with CR LF. Program settings come from
// program::prog().Settings.
QByteArray ExpandTemplate(const TemplateSource &library, int32_t position, const program::GrafoRecord &record,
                          int16_t sheet);
// The text of one operand: a placeholder's value, an arithmetic form's value, or the
// operand unchanged. Beside the placeholders of every library, _SLABEL gives a
// subroutine's call target "S_" & Text, which the directive _PLACESLABEL: places.
QByteArray ResolveArgument(const QByteArray &operand, const program::GrafoRecord &record, int16_t sheet);
QByteArray VarName(int16_t code);
// A number in the spaced form: a blank stands where a minus sign would.
QByteArray spacedBytes(long long value);
// 0..255 as they are; above 255 gives 255, below 0 gives 0.
uint8_t ClampByte(int32_t value);
// The steering type as a template or a route's steps take it; one that is neither type
// is noted in `held`, for the build to stop on.
uint8_t steeringType(uint8_t dirMode, HeldSettings &held);
// How the library's templates wait a time-out, by the placeholders they use for it;
// the tenths when they use none.
program::TimeOutWait timeOutWait(const TemplateSource &library, program::TimeOut which);
// How the library's templates wait the 45-degree time, by the most turns one of their
// placeholders waits at once; one when they use none.
program::SpinWait spinWait(const TemplateSource &library);
// What the library's templates read of `settings`: each settings placeholder they use
// with its value, and a setting none can hold as it is stored. Settings alike in it
// build the same image.
QByteArray settingsAsRead(const TemplateSource &library, const program::ProgramSettings &settings);
// Without every CR and LF at the end, respectively at the start.
QByteArray TrimLineEnd(const QByteArray &text);
QByteArray TrimLineStart(const QByteArray &text);

} // namespace toolchain
