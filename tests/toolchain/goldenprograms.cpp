#include "goldenprograms.h"

#include "blocks/motor.h"
#include "blocks/palettes.h"
#include "editor/descriptions.h"
#include "editor/grid.h"
#include "program/program.h"
#include "program/tone.h"
#include "toolchain/state.h"

#include <QString>

#include <stdexcept>
#include <string>

using program::GrafoRecord;

namespace testing_support {

namespace {

// What CommitGrafo adds to the record a dialog wrote.
GrafoRecord committed(GrafoRecord r)
{
    editor::BuildGrafoHelp(r);
    return r;
}

GrafoRecord block(int type, int subtype, int variant, int16_t arg1 = 0, int16_t arg2 = 0, uint8_t result = 0,
                  const char *text = "")
{
    GrafoRecord r;
    r.Type = uint8_t(type);
    r.Subtype = uint8_t(subtype);
    r.Variant = uint8_t(variant);
    r.Arg1 = arg1;
    r.Arg2 = arg2;
    r.Result = result;
    r.Text = QString::fromLatin1(text);
    return r;
}

GrafoRecord withPayload(GrafoRecord r, const std::vector<uint8_t> &bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        r.Payload[i] = bytes[i];
    return r;
}

} // namespace

namespace commit {

// ---- The blocks as their dialogs and palette cells commit them.

// The start block as New appends it, or with the touch start its dialog sets.
GrafoRecord start(uint8_t variant)
{
    return committed(block(17, 10, variant, 0, 0, 0, "Inicio"));
}

// formMotoresBasico: forward (10), backward (11) or off (17) for the motors ticked.
GrafoRecord motor(int subtype, bool a, bool b)
{
    const blocks::MotorChoice c{a, b};
    GrafoRecord r = block(10, subtype, *blocks::variantForSet(c), 1);
    r.Text = blocks::motorSet(c);
    return committed(r);
}

// A turn cell commits at once, its Variant by the steering mode.
GrafoRecord turn(int subtype)
{
    return committed(block(10, subtype, blocks::turnVariant(program::prog().Settings.DirMode)));
}


// The path recorder: the zoom item, then three bytes per step; a light event lasts one
// tenth and carries the code 18.
GrafoRecord path(uint8_t zoom, const std::vector<TourStep> &steps)
{
    std::vector<uint8_t> code{zoom};
    for (const TourStep &s : steps)
        code.insert(code.end(), {s.tenths, s.turn, s.light});
    GrafoRecord r = withPayload(block(10, 16, 10, int16_t(steps.size()), 0, 0, "Camino 1"), code);
    for (size_t i = code.size(); i < r.Payload.size(); ++i)
        r.Payload[i] = ' ';
    return committed(r);
}
constexpr TourStep segment(uint8_t tenths, uint8_t turn) { return {tenths, turn, 10}; }
constexpr TourStep lightOff() { return {1, 18, 11}; }
constexpr TourStep lightOn() { return {1, 18, 12}; }

// formSalidaLuces: from a variable (10), on (12, item 6), off (13, item 7).
GrafoRecord frontLight(int variant, int16_t variable)
{
    return committed(block(11, 10, variant, variant == 10 ? variable : variant == 12 ? 6 : 7));
}

// formSalidaPantalla: from a variable (10), a pattern (11), pattern on (12), pattern off (13).
GrafoRecord display(int variant, const char *pattern, int16_t variable)
{
    const int16_t item = variant == 10 ? variable : int16_t(variant - 5);
    return committed(block(11, 11, variant, item, 0, 0, pattern));
}

// A tone the encoder refuses plays another pitch on the brick: no program built here
// stores one.
std::vector<uint8_t> toneCode(int16_t hz, int16_t ms, int16_t volume)
{
    program::ToneTicks ticks;
    const int16_t asked = hz, askedVolume = volume;
    if (program::EncodeToneTicks(ticks, hz, volume, ms) != 0)
        throw std::invalid_argument("the brick cannot play " + std::to_string(asked) + " Hz for " +
                                    std::to_string(ms) + " ms at volume " + std::to_string(askedVolume));
    const auto code = program::ToneCode(ticks);
    return {code.begin(), code.end()};
}

// formSalidaSonido: a constant tone, its ToneCode and 60 blanks in the payload.
GrafoRecord tone(int16_t hz, int16_t ms, uint8_t volume)
{
    std::vector<uint8_t> payload = toneCode(hz, ms, volume);
    payload.resize(program::kPayloadSize, ' ');
    return committed(withPayload(block(11, 12, 11, ms, hz, volume), payload));
}
// The new block's defaults stay for the tone from variables (Arg1 32) and the beeps.
GrafoRecord toneFromVariables() { return committed(block(11, 12, 10, 32, 440, 20)); }
GrafoRecord beep(int variant) { return committed(block(11, 12, variant, 100, 440, 20)); }

// formSalidaSonidoTour: one ToneCode per note.
GrafoRecord melody(const std::vector<Note> &notes)
{
    std::vector<uint8_t> payload;
    for (const Note &n : notes) {
        const std::vector<uint8_t> code = toneCode(n.hz, n.ms, n.volume);
        payload.insert(payload.end(), code.begin(), code.end());
    }
    payload.resize(program::kPayloadSize, ' ');
    return committed(withPayload(block(11, 12, 14, int16_t(notes.size()), 0, 0, "Melodia 1"), payload));
}

// formSalidaMensaje: the variable, then the message byte (format and screen action).
GrafoRecord pcMessage(int16_t variable, int16_t messageByte)
{
    return committed(block(11, 13, 10, variable, messageByte));
}

// The input dialogs: the reading and its destination variable.
GrafoRecord input(int subtype, int variant, int16_t variable)
{
    return committed(block(12, subtype, variant, variable));
}

// formEsperaTiempo: a constant (10) of the base's units or a variable (11).
GrafoRecord timedWait(int subtype, int variant, int16_t value)
{
    return committed(block(13, subtype, variant, value));
}
// formEsperaDirecta: while (12) or until (13) the palette's condition holds.
GrafoRecord sensorWait(int subtype, int variant) { return committed(block(13, subtype, variant, 1)); }

// formCalculoMatematico and formCalculoLogico: the variable, in place, with a constant
// (11) or another variable (12).
GrafoRecord calculation(int subtype, int variant, int16_t variable, int16_t second)
{
    return committed(block(14, subtype, variant, variable, second, uint8_t(variable)));
}
// formCalculoCarga: a constant, a variable or the random value 7 into a variable.
GrafoRecord load(int variant, int16_t source, int16_t destination)
{
    return committed(block(14, 15, variant, source, destination));
}

// formDecisionComparar: a variable against a constant (10) or a variable (11).
GrafoRecord compare(int type, int subtype, int variant, int16_t variable, int16_t second, const char *label)
{
    return committed(block(type, subtype, variant, variable, second, 0, label));
}
// formDecisionDirecta: the palette's sensor.
GrafoRecord sensorDecision(int type, int subtype, const char *label)
{
    return committed(block(type, subtype, 10, 1, 0, 0, label));
}
// formSaltosRepetir.
GrafoRecord repeat(int16_t counter, const char *label) { return committed(block(15, 21, 11, counter, 1, 0, label)); }

GrafoRecord label(const char *name) { return committed(block(17, 11, 10, 0, 0, 0, name)); }
GrafoRecord jump(const char *name) { return committed(block(17, 12, 10, 1, 0, 0, name)); }
GrafoRecord subroutineStart(const char *name) { return committed(block(17, 13, 10, 0, 0, 0, name)); }
GrafoRecord call(const char *name) { return committed(block(17, 14, 10, 1, 0, 0, name)); }
GrafoRecord subroutineEnd() { return committed(block(17, 15, 10)); }
GrafoRecord end(int variant) { return committed(block(17, 16, variant)); }

} // namespace commit

namespace {

using namespace commit;

// ---- Kinds no dialog writes, which a program file may still hold.

// Centiseconds: a wait code that neither wait dialog writes.
GrafoRecord centisecondWait(int variant, int16_t value) { return committed(block(13, 17, variant, value)); }
// Six characters to the PC.
GrafoRecord pcText(const std::vector<uint8_t> &characters)
{
    return committed(withPayload(block(11, 13, 15), characters));
}
// A turn with neither steering Variant: the library has no code for it.
GrafoRecord turnWithoutCode() { return committed(block(10, 12, 10)); }

std::vector<GoldenProgram> makePrograms()
{
    using S = program::ProgramSettings;
    std::vector<GoldenProgram> p;
    p.push_back({"motores", {}, [] {
                     return Sheets{{0,
                                    {start(), motor(10, true, true), motor(10, true, false), motor(10, false, true),
                                     motor(11, true, true), motor(11, true, false), motor(11, false, true),
                                     motor(17, true, true), motor(17, true, false), motor(17, false, true),
                                     turn(12), turn(13), turn(14), turn(15), end(10)}}};
                 }});
    // Every turn code, both light events, then the path's end.
    p.push_back({"recorrido_robot", {}, [] {
                     return Sheets{{0,
                                    {start(),
                                     path(0, {segment(12, 10), segment(20, 11), segment(5, 12), segment(30, 13),
                                              segment(15, 14), segment(25, 15), lightOff(), segment(40, 16),
                                              segment(10, 17), lightOn()}),
                                     end(11)}}};
                 }});
    // A vehicle with steering: its turns, and a path at 1.5 X.
    p.push_back({"recorrido_auto", [](S &s) { s.DirMode = 1; }, [] {
                     return Sheets{{0,
                                    {start(program::InicioConTacto), turn(12), turn(13), turn(14), turn(15),
                                     path(1, {segment(12, 10), segment(20, 11), segment(5, 12), segment(30, 13),
                                              segment(15, 14), segment(25, 15), lightOff(), segment(40, 16),
                                              segment(10, 17), lightOn()}),
                                     end(12)}}};
                 }});
    p.push_back({"salidas_entradas", {}, [] {
                     return Sheets{{0,
                                    {start(), frontLight(10, 2), frontLight(12), frontLight(13), display(10, "---", 3),
                                     display(11, "A-C"), display(12, "AB-"), display(13, "-BC"), toneFromVariables(),
                                     tone(440, 100, 20), melody({{262, 200, 32}, {330, 200, 32}, {392, 400, 20}}),
                                     beep(16), beep(17), pcMessage(4, 0x82), pcText({'H', 'o', 'l', 'a', '!', 13}),
                                     input(10, 10, 1), input(10, 11, 2), input(11, 10, 3), input(12, 10, 4),
                                     input(12, 12, 5), input(13, 10, 1), input(13, 13, 2), input(14, 12, 3),
                                     end(13)}}};
                 }});
    p.push_back({"esperas", [](S &s) { s.SenseTO = 2500; }, [] {
                     return Sheets{{0,
                                    {start(), timedWait(10, 10, 2), timedWait(10, 11, 1), timedWait(11, 10, 15),
                                     timedWait(11, 11, 2), centisecondWait(10, 50), centisecondWait(11, 3),
                                     timedWait(18, 10, 200), timedWait(18, 11, 4), sensorWait(12, 12),
                                     sensorWait(12, 13), sensorWait(13, 12), sensorWait(13, 13), sensorWait(14, 12),
                                     sensorWait(14, 13), sensorWait(15, 12), sensorWait(15, 13), sensorWait(16, 12),
                                     sensorWait(16, 13), end(10)}}};
                 }});
    // The light reference in a variable: the light blocks take their substitutes.
    p.push_back({"luz_en_variable", [](S &s) { s.SetLuz = 248; }, [] {
                     return Sheets{{0,
                                    {start(), label("Otra"), sensorWait(12, 12), sensorWait(12, 13),
                                     sensorDecision(15, 16, "Otra"), sensorDecision(16, 16, "Otra"), end(10)}}};
                 }});
    p.push_back({"calculo_decision", {}, [] {
                     std::vector<GrafoRecord> m = {start(), label("Otra")};
                     for (int s = 10; s <= 14; ++s) {
                         m.push_back(calculation(s, 11, 1, int16_t(s - 7)));
                         m.push_back(calculation(s, 12, 3, 2));
                     }
                     m.push_back(load(11, 251, 4));
                     m.push_back(load(12, 1, 5));
                     m.push_back(load(13, 7, 2));
                     for (int s = 10; s <= 15; ++s) {
                         m.push_back(compare(15, s, 10, 1, int16_t(10 * s), "Otra"));
                         m.push_back(compare(15, s, 11, 2, 3, "Otra"));
                     }
                     for (int s = 16; s <= 20; ++s)
                         m.push_back(sensorDecision(15, s, "Otra"));
                     m.push_back(end(10));
                     return Sheets{{0, m}};
                 }});
    p.push_back({"decision_inversa", {}, [] {
                     std::vector<GrafoRecord> m = {start(), label("Otra")};
                     for (int s = 10; s <= 15; ++s) {
                         m.push_back(compare(16, s, 10, 3, 255, "Otra"));
                         m.push_back(compare(16, s, 11, 4, 5, "Otra"));
                     }
                     for (int s = 16; s <= 20; ++s)
                         m.push_back(sensorDecision(16, s, "Otra"));
                     m.push_back(end(10));
                     return Sheets{{0, m}};
                 }});
    p.push_back({"saltos", {}, [] {
                     return Sheets{{0,
                                    {start(), load(11, 3, 1), label("Vuelta"), call("Sub1"), repeat(1, "Vuelta"),
                                     turnWithoutCode(), jump("Salida"), label("Salida"), end(14)}},
                                   {1, {subroutineStart("Sub1"), frontLight(12), subroutineEnd()}}};
                 }});
    // What a pupil may set up: a subroutine named like a motor action, a wait of 20 s, a
    // path with light events, and the longest turn time the settings dialog takes.
    p.push_back({"avanzar_espera_recorrido", [](S &s) { s.MotorSpin = 9999; }, [] {
                     return Sheets{{0,
                                    {start(), call("Avanzar"), timedWait(10, 10, 20),
                                     path(2, {segment(10, 12), lightOff(), segment(20, 16), lightOn(),
                                              segment(15, 15)}),
                                     end(10)}},
                                   {1,
                                    {subroutineStart("Avanzar"), motor(10, true, true), timedWait(11, 10, 5),
                                     motor(17, true, true), subroutineEnd()}}};
                 }});
    return p;
}

} // namespace

void describeWithLoadedLibrary()
{
    editor::setCodeSizeLookup([](int t, int s, int v) { return int(toolchain::tc().FuncSizeTable(t, s, v)); });
}

const std::vector<GoldenProgram> &goldenPrograms()
{
    static const std::vector<GoldenProgram> programs = makePrograms();
    return programs;
}

const GoldenProgram &goldenProgram(const char *name)
{
    for (const GoldenProgram &p : goldenPrograms())
        if (std::string(p.name) == name)
            return p;
    throw std::invalid_argument(name);
}

Sheets loadGoldenProgram(const GoldenProgram &p)
{
    program::resetProgramState();
    if (p.settings)
        p.settings(program::prog().Settings);
    const Sheets sheets = p.sheets();
    for (const auto &[sheet, records] : sheets) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (sheet == 0)
                program::prog().ProgGrafos[i] = records[i];
            else
                program::prog().SubGrafos[sheet][i] = records[i];
        }
    }
    // The start dialog writes its own description.
    if (program::prog().ProgGrafos[0].Variant == program::InicioConTacto)
        editor::setStartVariant(program::InicioConTacto);
    return sheets;
}

} // namespace testing_support
