#pragma once
// Tokens and hexadecimal digits, shared by the library parser, the template
// expander, the assembler and the program-file reader. Positions count from 1.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace toolchain {

// Takes the next token from `pos` up to `separator` (one character, matched in any
// letter case), skipping blanks before it; moves `pos` past the separator. Without a
// separator further on, the token ends at the next carriage return, else at the end
// of the text; once the text is used up every call gives an empty token.
QString NextToken(const QString &text, int &pos, const QString &separator);
// The same on bytes, one character per byte.
QByteArray NextToken(const QByteArray &text, int &pos, char separator);

uint8_t HexDigitValue(const QString &digit);
// Two digits at most; any other length gives 0.
uint8_t HexByteValue(const QString &digits);
// Four digits at most, 0..65535; any other length gives 0.
int32_t HexWordValue(const QString &digits);
// Two upper-case digits.
QString ByteToHex(uint8_t value);

// Upper case one character for one character, keeping every character that has
// no single upper-case form in the code page, as the system's texts expect.
QString upperAnsi(const QString &text);

} // namespace toolchain
