#include "toolchain/generator.h"

#include "common/processstate.h"

#include "common/strings.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "program/program.h"

#include <algorithm>
#include <cstdlib>

namespace toolchain {

namespace {

// The state genState() hands out; resetGenState replaces it whole with default values.
GenState g_gen;

constexpr char kLineEnd[] = "\r\n";
constexpr int kMaxTourSteps = 20;
// Four payload bytes per note.
constexpr int kMaxMelodyNotes = program::kPayloadSize / 4;
// Every melody note expands this one template; only the note bytes copied into expandState()
// differ between expansions.
constexpr TemplateKey kMelodyNoteKey{11, 12, 14};

// A description stays one comment line: a line end inside it (the text of a PC-text
// block may hold one) would end the comment and hand the rest to the assembler.
QByteArray commentText(const QString &description)
{
    return common::replaceControls(common::toAnsi(description), ' ');
}

class Emitter {
public:
    Emitter(const TemplateSource &lib, program::GrafoRecord &record, int16_t sheet, QByteArray &text)
        : lib_(lib), record_(record), sheet_(sheet), text_(text)
    {
    }

    // Keys outside 9..26 (odd payload codes) have no template.
    bool has(TemplateKey k) const { return k.valid() && lib_.codeIndex(k) != 0; }

    // `counted` adds the key's FSIZE to the image size estimate; the path end template is the only
    // one expanded uncounted.
    void expand(TemplateKey k, bool counted)
    {
        text_ += ExpandTemplate(lib_, lib_.codeIndex(k), record_, sheet_);
        if (counted)
            genState().GenCodeSize += lib_.funcSize(k);
    }

    void comment()
    {
        if (!record_.Description.isEmpty())
            text_ += ';' + commentText(record_.Description) + kLineEnd;
    }

    // With no DEFAULT template in the library nothing is written and bit 0 of GenFlags keeps its
    // value.
    void standIn()
    {
        if (!has(DefaultKey))
            return;
        expand(DefaultKey, true);
        genState().GenFlags |= 1;
    }

    // The key is written with spacedBytes, so each positive part gets a leading blank, followed by
    // the trimmed description in parentheses.
    void noCode(TemplateKey k)
    {
        text_ += ";No Code for: " + spacedBytes(k.Type) + ", " + spacedBytes(k.Subtype) + ", " +
                 spacedBytes(k.Variant) + "  (" + common::trimBlanks(commentText(record_.Description)) + ")" + kLineEnd;
        standIn();
    }

private:
    const TemplateSource &lib_;
    program::GrafoRecord &record_;
    int16_t sheet_;
    QByteArray &text_;
};

// The light blocks pick their template by the kind of light reference.
TemplateKey chosenKey(TemplateKey own, uint8_t setLuz)
{
    // SetLuz values of 246 and above mark a variable light reference. Example: own {13,12,12} with
    // SetLuz 250 gives {13,12,14}; {15,16,x} with SetLuz 100 gives {15,16,10}, whatever its own
    // variant.
    const bool variableLight = setLuz >= 246;
    if (own.Type == 13 && own.Subtype == 12 && (own.Variant == 12 || own.Variant == 13) && variableLight)
        return {13, 12, own.Variant + 2};
    if ((own.Type == 15 || own.Type == 16) && own.Subtype == 16)
        return {own.Type, 16, variableLight ? 11 : 10};
    return own;
}

// Zoom 0 keeps the tenths, zoom 1 takes half again rounded half to even (5 gives 8, 3 gives 4
// since 4.5 rounds to 4), zoom 2 doubles them; any other zoom leaves the record's current value.
int16_t scaledTenths(int16_t current, uint8_t zoom, uint8_t tenths)
{
    switch (zoom) {
    case 0: return tenths;
    case 1: return static_cast<int16_t>(common::roundHalfEven(tenths * 1.5));
    case 2: return static_cast<int16_t>(2 * tenths);
    default: return current;
    }
}

} // namespace

GenState &genState()
{
    // The static initialiser passes resetGenState to registerReset on the first call only.
    static const bool registered = common::registerReset(resetGenState);
    (void)registered;
    return g_gen;
}
void resetGenState() { g_gen = GenState{}; }

bool hasRouteSteps(const program::GrafoRecord &record)
{
    return record.Type == program::Motores && record.Subtype == program::MotorRecorrido && record.Arg1 > 0;
}

void startGenerationPass()
{
    genState().GenFlags = 0;
    genState().GenBlockCount = 0;
    expandState().AutoLabelCount = 0;
    expandState().heldSettings = {};
}

QByteArray GenerateGrafoCode(const TemplateSource &library, program::GrafoRecord &record, int16_t sheet)
{
    const program::ProgramSettings &settings = program::prog().Settings;
    QByteArray text;
    Emitter out(library, record, sheet, text);
    const int T = record.Type, S = record.Subtype, V = record.Variant;

    if (genState().GenBlockCount == 0) {
        if (out.has(HeaderKey)) {
            text = ExpandTemplate(library, library.codeIndex(HeaderKey), record, 0) + kLineEnd;
            genState().GenCodeSize = library.funcSize(HeaderKey);
        } else {
            genState().GenCodeSize = 0;
        }
        ++genState().GenBlockCount;
    }

    // Subroutine starts and ends adjust OpenSubCount whether or not their block has a template.
    if (T == program::Saltos && S == program::InicioSubrutina)
        ++genState().OpenSubCount;
    else if (T == program::Saltos && S == program::FinSubrutina)
        genState().OpenSubCount = std::abs(genState().OpenSubCount - 1);

    const bool melody = T == program::Salidas && S == program::SalidaSonido && V == program::EjecutarSecuencia;
    auto inBlockRange = [](int v) { return v >= 10 && v <= 26; };
    // Only keys with all three parts in 10..26 have block templates; the melody block is handled
    // by its own loop below instead.
    if (inBlockRange(T) && inBlockRange(S) && inBlockRange(V) && !melody) {
        const TemplateKey own{T, S, V};
        if (out.has(own)) {
            const TemplateKey chosen = chosenKey(own, settings.SetLuz);
            // A substitute the library lacks is reported like any block without code.
            if (out.has(chosen)) {
                out.comment();
                out.expand(chosen, true);
            } else {
                out.noCode(chosen);
            }
        } else {
            out.noCode(own);
        }
    }

    if (hasRouteSteps(record)) {
        const program::PayloadBytes &tour = record.Payload;
        const uint8_t zoom = tour[0];
        // Twenty steps of three bytes after the zoom byte fill payload bytes 1..60; the clamped
        // count stays in the record.
        if (record.Arg1 > kMaxTourSteps)
            record.Arg1 = kMaxTourSteps;
        // A robot's steps for a type that is neither, which stops the build.
        const int stepType = steeringType(settings.DirMode, expandState().heldSettings) == 1 ? 19 : 18;
        // Step k reads payload bytes 1+3k to 3+3k; step 2, for example, takes tenths from byte 7,
        // the turn from byte 8 and the light from the low four bits of byte 9.
        for (int k = 0; k < record.Arg1; ++k) {
            const uint8_t tenths = tour[1 + 3 * k];
            const uint8_t turn = tour[2 + 3 * k];
            const uint8_t light = tour[3 + 3 * k] & 15;
            // Each step stores its scaled time in Arg2 before its template is expanded with the
            // record; after the loop Arg2 holds the last step's time.
            record.Arg2 = scaledTenths(record.Arg2, zoom, tenths);
            const TemplateKey step{stepType, turn, light};
            if (out.has(step)) {
                out.expand(step, true);
            } else {
                // A step without a template is noted by turn and light alone, then stood in for by
                // DEFAULT.
                text += ";No Code for: TrueTour," + spacedBytes(turn) + ", " + spacedBytes(light) + ", " + kLineEnd;
                out.standIn();
            }
        }
        if (out.has(TourEndKey))
            out.expand(TourEndKey, false);
    }

    if (melody && record.Arg1 > 0) {
        out.comment();
        // Notes past the payload's 64 bytes do not exist.
        const int notes = std::min<int>(record.Arg1, kMaxMelodyNotes);
        // Bytes 0..3 of the shared note buffer are rewritten before each expansion; bytes 4 and 5
        // are left untouched.
        std::array<uint8_t, 6> &note = expandState().NoteBytes;
        for (int k = 0; k < notes; ++k) {
            for (int i = 0; i < 4; ++i)
                note[i] = record.Payload[4 * k + i];
            if (out.has(kMelodyNoteKey))
                out.expand(kMelodyNoteKey, true);
            else
                out.noCode(kMelodyNoteKey);
        }
    }

    // The count advances even for records that produced nothing, and the result always gets one
    // more CR LF, so such a record still yields one blank line.
    ++genState().GenBlockCount;
    return text + kLineEnd;
}

} // namespace toolchain
