/*
 * Builds and reads the byte that a PC message block keeps in Arg2, and writes the record's new,
 * chosen and confirmed states. The byte is the action's base value OR'd with the format's two low
 * bits.
 */
#include "blocks/pcmessage.h"

#include <array>

namespace blocks {

using namespace program;

namespace {

constexpr std::array<int, kPcActionCount> kActionBytes{0x84, 0x90, 0x88, 0x80};

} // namespace

int16_t pcMessageByte(int format, int action)
{
    Q_ASSERT(action >= 0 && action < kPcActionCount);
    // Masking the format with 3 keeps it out of the action bits. FormatDec with NoAction gives
    // 0x80 | 1 = 129.
    return int16_t(kActionBytes[size_t(action)] | (format & 3));
}

PcMessageChoice decodePcMessage(int16_t arg2)
{
    const int b = arg2 & 0xFF;
    PcMessageChoice c;
    c.format = b & 3;
    const int actionBits = b & ~3;
    c.action = NoAction;
    // The loop stops before NoAction because 0x80 is part of every action byte. A byte with none
    // of the other action bits set falls through to NoAction, and 0x94 decodes as ClearFirst.
    for (int i = 0; i < NoAction; ++i) {
        if ((actionBits & kActionBytes[size_t(i)]) == kActionBytes[size_t(i)]) {
            c.action = i;
            break;
        }
    }
    return c;
}

void newPcMessage(GrafoRecord &r)
{
    r.Type = Salidas;
    r.Subtype = SalidaMensaje;
    r.Variant = CargarPorVariable;
    r.Arg1 = VRoja;
    r.Arg2 = pcMessageByte(FormatDec, NoAction);
}

void choosePcVariable(GrafoRecord &r, int item)
{
    r.Arg1 = int16_t(item);
    r.Variant = CargarPorVariable;
}

void completePcMessage(GrafoRecord &r, PcMessageChoice c)
{
    if (r.Variant == EnviarTexto)
        return;
    r.Arg2 = pcMessageByte(c.format, c.action);
    r.Result = 0;
}

} // namespace blocks
