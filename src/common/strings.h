#pragma once
#include <QByteArray>
#include <QString>

namespace common {

// Strips leading and trailing blanks only: other white space is part of a text.
QString trimBlanks(const QString &text);
QByteArray trimBlanks(const QByteArray &text);

// Replaces every control character (0..31 and 127) by `with`: text from a file must
// never break or end a line of generated source.
QByteArray replaceControls(QByteArray text, char with);

} // namespace common
