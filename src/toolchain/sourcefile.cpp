#include "toolchain/sourcefile.h"

#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/processstate.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QDir>

namespace toolchain {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFilter = QStringLiteral("Archivos Fuente de Bajo Nivel (*.src)");
// A CR that stands alone shows as a left arrow (back to the line's start), an LF as a
// down arrow (down a line); the code page has neither, so no byte of a file is one.
constexpr char16_t kLoneCr = u'\u2190';
constexpr char16_t kLoneLf = u'\u2193';

// The dialog starts at the last chosen file, or in the home folder.
QString dialogStart()
{
    const QString &last = sfs().LastSourcePath;
    return last.size() > 2 ? last : QDir::homePath();
}

} // namespace

SourceFileState &sfs() { return common::processState<SourceFileState>(); }

QString loadSourceBytes(const QByteArray &bytes)
{
    QString text = common::fromAnsi(bytes);
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    return text;
}

QByteArray saveSourceBytes(const QString &text) { return common::toAnsi(text); }

std::optional<UnsavableCharacter> firstUnsavableCharacter(const QString &text)
{
    int line = 1;
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++line;
            column = 0;
            ++i;
            continue;
        }
        ++column;
        unsigned char byte = 0;
        if (common::charToAnsi(c, byte))
            continue;
        // A character beyond 16 bits is one, in two halves.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        return UnsavableCharacter{line, column, text.mid(i, length)};
    }
    return std::nullopt;
}

QString sourceToDisplay(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown += u'\n';
            ++i;
        } else if (c == u'\r') {
            shown += QChar(kLoneCr);
        } else if (c == u'\n') {
            shown += QChar(kLoneLf);
        } else {
            shown += c;
        }
    }
    return shown;
}

QString sourceFromDisplay(const QString &shown)
{
    QString text;
    text.reserve(shown.size() + shown.size() / 16);
    for (const QChar c : shown) {
        // The box ends its paragraphs and its soft line breaks with these.
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text += kCrLf;
        else if (c == QChar(kLoneCr))
            text += u'\r';
        else if (c == QChar(kLoneLf))
            text += u'\n';
        else
            text += c;
    }
    return text;
}

std::optional<QString> openSourceFile()
{
    const std::optional<QString> chosen = common::fileChooser().openFile(
        QStringLiteral("Abrir Programa en Lenguaje Fuente"), dialogStart(), kFilter);
    if (!chosen)
        return std::nullopt;
    sfs().LastSourcePath = *chosen;
    const common::FileResult<QByteArray> bytes = common::readWholeFile(*chosen, kMaxSourceBytes);
    if (!bytes) {
        common::showMessage(QStringLiteral("Error"),
                            QStringLiteral("No se pudo abrir el archivo fuente ") + *chosen + kCrLf +
                                bytes.error().text,
                            common::MsgIcon::Critical);
        return std::nullopt;
    }
    return loadSourceBytes(*bytes);
}

bool saveSourceFile(const QString &text)
{
    // Written as "?", the character would be lost without a word.
    if (const std::optional<UnsavableCharacter> bad = firstUnsavableCharacter(text)) {
        const char32_t code = bad->character.size() == 2
                                  ? QChar::surrogateToUcs4(bad->character[0], bad->character[1])
                                  : bad->character[0].unicode();
        const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
        common::showMessage(QStringLiteral("Error"),
                            QStringLiteral("El archivo fuente no puede guardar el caracter \"%1\" (U+%2) de la "
                                           "linea %3, columna %4: no se guardo nada.\r\n"
                                           "Cambielo o borrelo y vuelva a guardar.")
                                .arg(bad->character, hex, QString::number(bad->line), QString::number(bad->column)),
                            common::MsgIcon::Exclamation);
        return false;
    }
    const std::optional<QString> chosen = common::chooseSaveFile(
        QStringLiteral("Guardar Programa en Lenguaje Fuente"), dialogStart(), kFilter, QString());
    if (!chosen)
        return false;
    sfs().LastSourcePath = *chosen;
    // Written whole and then put in place: no byte of an older, longer file remains,
    // and a failed write leaves that file as it was.
    if (const common::FileResult<void> written = common::writeWholeFile(*chosen, saveSourceBytes(text)); !written.ok()) {
        common::showMessage(QStringLiteral("Error"),
                            QStringLiteral("No se pudo guardar el archivo fuente en ") + *chosen + kCrLf +
                                written.error().text,
                            common::MsgIcon::Critical);
        return false;
    }
    return true;
}

QString imageHexDump(const std::array<uint8_t, kImageBytes> &image)
{
    QString dump;
    dump.reserve(kDumpBytes * 3);
    for (int i = 0; i < kDumpBytes; ++i)
        dump += ByteToHex(image[size_t(i)]) + u' ';
    return dump;
}

QString errorsLabel(int16_t errorCount) { return QStringLiteral("Errores : (%1)").arg(errorCount); }

QString progSizeLabel(int32_t progCounter) { return QStringLiteral("Memoria: %1").arg(progCounter); }

} // namespace toolchain
