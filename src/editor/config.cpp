#include "editor/config.h"

#include "editor/frametexts.h"
#include "editor/model.h"

#include "common/codepage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QStringList>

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

int digitValue(const QString &line)
{
    const QChar c = line.isEmpty() ? QChar() : line[0];
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

bool isOne(const QString &line) { return line.startsWith(u'1'); }

constexpr int kConfigLines = 7;

// The lines the reader takes, whatever their line ends.
QStringList heldLines(const QByteArray &bytes) { return common::ansiLines(bytes).mid(0, kConfigLines); }

} // namespace

common::FileResult<QByteArray> readConfigFile(const QString &path)
{
    return common::readLeadingLines(path, kConfigLines, kMaxConfigBytes);
}

ConfigReading parseConfig(const QByteArray &bytes, const AppConfig &start)
{
    ConfigReading r;
    r.config = start;
    if (bytes.size() < 3 || bytes[0] == '0') {
        r.useDefaults = true;
        return r;
    }
    // Only lines the file really holds: text after the last line end is a line too.
    const QStringList lines = common::ansiLines(bytes);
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
        c.DontShows = common::roundToInt16(common::readNumber(line(6))).value_or(0);
    if (has(7))
        c.CLibFile = line(7);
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
    // Unchanged lines are not written again, whatever their line ends: the file stays as
    // the user left it, and a program folder that cannot be written (a read-only
    // installation) starts and keeps its settings without a failure.
    const common::FileResult<QByteArray> held = readConfigFile(ed().ConfigFile);
    if (held && heldLines(*held) == heldLines(bytes))
        return {};
    return common::writeWholeFile(ed().ConfigFile, bytes);
}

bool reportConfigWrite(const common::FileResult<void> &stored)
{
    return common::reportWrite(stored, [](const common::FileError &error) {
        common::showMessage(QStringLiteral("Error"), configWriteFailureText(ed().ConfigFile, error.text));
    });
}

} // namespace editor
