#pragma once
// The PC message dialog's rules: the variable sent and the byte that tells the PC how to
// show it (the format in bits 0-1, one screen action, bit 7 always set).
#include "program/grafo.h"

#include <cstdint>

namespace blocks {

// The formats by their code: 0 hexadecimal, 1 decimal, 2 base 2, 3 an ASCII character.
enum PcMessageFormat : int { FormatHex = 0, FormatDec = 1, FormatBin = 2, FormatAscii = 3 };
// The actions by their button index: clear the screen before, go down a line, go to the
// origin, none.
enum PcMessageAction : int { ClearFirst = 0, NewLine = 1, ToOrigin = 2, NoAction = 3 };
constexpr int kPcActionCount = 4;

// The byte of a format and an action: 0x84, 0x90, 0x88 or 0x80 with the format added.
int16_t pcMessageByte(int format, int action);

struct PcMessageChoice {
    int format = FormatDec;
    int action = NoAction;
    bool operator==(const PcMessageChoice &) const = default;
};
// The buttons a stored byte chooses; the action bits are tested in the order of the
// buttons, so a byte with several of them chooses the first.
PcMessageChoice decodePcMessage(int16_t arg2);

// A new block sends the red variable in decimal with no action (129).
void newPcMessage(program::GrafoRecord &r);
// The user's choice of a variable.
void choosePcVariable(program::GrafoRecord &r, int item);
// What OK writes. A block that sends a text (only from a file) is left as it is until a
// variable is chosen, which makes it a block that sends that variable.
void completePcMessage(program::GrafoRecord &r, PcMessageChoice c);

} // namespace blocks
