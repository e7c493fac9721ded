#pragma once
// Windows-1252: every file the system reads or writes holds one byte per character in it.
#include <QByteArray>
#include <QString>

namespace common {

// Byte -> character. All 256 values map; the five bytes 1252 leaves undefined
// (81, 8D, 8F, 90, 9D) map to the C1 control of the same number so they round-trip.
QChar ansiToChar(unsigned char byte);
// Character -> byte; false when the character has no byte in the code page.
bool charToAnsi(QChar ch, unsigned char &byte);

QString fromAnsi(const QByteArray &bytes);
// Characters without a byte become '?'.
QByteArray toAnsi(const QString &text);
// The characters of a text that have a byte: what a box keeps of what was typed, so
// that a name reads back from a file as it was entered.
QString withAnsiBytesOnly(const QString &text);

} // namespace common
