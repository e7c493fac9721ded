#include "editor/config.h"

#include "editor/model.h"

#include "common/codepage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QList>

namespace editor {

using namespace program;

int16_t withDontShow(int16_t dontShows, int16_t bit, bool on)
{
    if (on)
        return static_cast<int16_t>(dontShows | bit);
    if (bit == kDontShowWelcome)
        return static_cast<int16_t>(dontShows & 0x7FFE);
    return static_cast<int16_t>(dontShows & ~bit);
}

QString configFilePath() { return common::programFile(QStringLiteral("Config.txt")); }

QString defaultLibraryPath() { return common::programFile(QStringLiteral("Clib_K3Q5_USB0.LIB")); }

namespace {

// The bytes of a line up to its first CR.
QByteArray value(const QByteArray &line)
{
    const qsizetype cr = line.indexOf('\r');
    return cr < 0 ? line : line.left(cr);
}

int digitValue(const QByteArray &line)
{
    if (line.isEmpty())
        return 0;
    const char c = line[0];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool isOne(const QByteArray &line) { return !line.isEmpty() && line[0] == '1'; }

} // namespace

ConfigReading parseConfig(const QByteArray &bytes, const AppConfig &start)
{
    ConfigReading r;
    r.config = start;
    if (bytes.size() < 3 || bytes[0] == '0') {
        r.useDefaults = true;
        return r;
    }
    // Only lines the file really holds: text after the last LF is a line too.
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    const auto has = [&](int n) { return lines.size() >= n; };
    const auto line = [&](int n) { return lines[n - 1]; };
    AppConfig &c = r.config;
    if (has(2))
        c.ComInUse = static_cast<int16_t>(digitValue(line(2)));
    if (has(3))
        c.ShowEmptyIcons = isOne(line(3));
    if (has(4))
        c.StoreScrFile = isOne(line(4));
    if (has(5))
        c.FullMode = isOne(line(5));
    if (has(6))
        c.DontShows = common::roundToInt16(common::readNumber(common::fromAnsi(value(line(6))))).value_or(0);
    if (has(7))
        c.CLibFile = common::fromAnsi(value(line(7)));
    return r;
}

QByteArray serializeConfig(const AppConfig &c)
{
    const auto flag = [](bool b) { return QByteArray(b ? "1" : "0"); };
    QByteArray out;
    out += "1\r\n";
    out += common::toAnsi(common::plain(c.ComInUse)) + "\r\n";
    out += flag(c.ShowEmptyIcons) + "\r\n";
    out += flag(c.StoreScrFile) + "\r\n";
    out += flag(c.FullMode) + "\r\n";
    out += common::toAnsi(common::plain(c.DontShows)) + "\r\n";
    out += common::toAnsi(c.CLibFile) + "\r\n";
    out += "\r\n";
    return out;
}

bool configCanHold(const QString &text) { return common::fromAnsi(common::toAnsi(text)) == text; }

common::FileResult<void> StoreConfig()
{
    const QByteArray bytes = serializeConfig(ed().Config);
    // Unchanged lines are not written again: a program folder that cannot be written
    // (a read-only installation) then starts and keeps its settings without a failure.
    if (common::readWholeFile(ed().ConfigFile, kMaxConfigBytes) == bytes)
        return {};
    return common::writeWholeFile(ed().ConfigFile, bytes);
}

} // namespace editor
