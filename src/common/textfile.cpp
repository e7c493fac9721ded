#include "common/textfile.h"

#include "common/codepage.h"

#include <QFile>
#include <QSaveFile>

namespace common {

FileResult<QByteArray> readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileError{.text = f.errorString()};
    return f.readAll();
}

FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return FileError{.text = f.errorString()};
    // A buffered write fails only at the flush, and commit() of some Qt versions then
    // still replaces the file with what reached the disk: flush and ask first.
    const bool written = f.write(bytes) == bytes.size() && f.flush() && f.error() == QFileDevice::NoError;
    if (!written) {
        const QString why = f.errorString();
        f.cancelWriting();
        return FileError{.text = why};
    }
    if (!f.commit())
        return FileError{.text = f.errorString()};
    return {};
}

FileResult<void> createFileIfMissing(const QString &path)
{
    QFile f(path);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        return FileError{.text = f.errorString()};
    return {};
}

QStringList ansiLines(const QByteArray &bytes)
{
    QStringList lines;
    QByteArray cur;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines << fromAnsi(cur);
            cur.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            cur.append(c);
        }
    }
    if (!cur.isEmpty())
        lines << fromAnsi(cur);
    return lines;
}

QByteArray ansiText(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += toAnsi(l);
        out += "\r\n";
    }
    return out;
}

} // namespace common
