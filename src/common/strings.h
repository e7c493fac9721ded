#pragma once
#include <QByteArray>
#include <QString>

namespace common {

// Strips leading and trailing blanks only: other white space is part of a text.
QString trimBlanks(const QString &text);
QByteArray trimBlanks(const QByteArray &text);

} // namespace common
