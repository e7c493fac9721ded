/*
 * Trims only the space character from both ends of a text and replaces control bytes, sharing one
 * template for QString and QByteArray.
 */
#include "common/strings.h"

namespace common {

namespace {
// For example "  a b \t " gives "a b \t": the tab stops the trim at the end.
template <typename S>
S trimmed(const S &t)
{
    qsizetype from = 0, to = t.size();
    while (from < to && t[from] == ' ')
        ++from;
    while (to > from && t[to - 1] == ' ')
        --to;
    return t.mid(from, to - from);
}
} // namespace

QString trimBlanks(const QString &text) { return trimmed(text); }
QByteArray trimBlanks(const QByteArray &text) { return trimmed(text); }

QByteArray replaceControls(QByteArray text, char with)
{
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = with;
    return text;
}

} // namespace common
