#include "toolchain/sourcefile.h"

#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/processstate.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace toolchain {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFilter = QStringLiteral("Archivos Fuente de Bajo Nivel (*.src)");
// A CR that stands alone shows as a left arrow (back to the line's start), an LF as a
// down arrow (down a line); the code page has neither, so no byte of a file is one.
constexpr char16_t kLoneCr = u'\u2190';
constexpr char16_t kLoneLf = u'\u2193';
// The object type that tells the editor's marks from arrows the user typed.
constexpr int kLoneBreakMark = QTextFormat::UserObject + 1;

bool isMark(const QTextCharFormat &format) { return format.objectType() == kLoneBreakMark; }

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

QString characterName(const UnsavableCharacter &bad)
{
    const QString &c = bad.character;
    const char32_t code = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
    return QStringLiteral("\"%1\" (U+%2)").arg(c, QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

void setSourceDocument(QTextDocument &document, const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    // Runs of marks: their first position in the document, and their length.
    QList<std::pair<qsizetype, qsizetype>> marks;
    const auto mark = [&](char16_t arrow) {
        if (!marks.isEmpty() && marks.back().first + marks.back().second == shown.size())
            ++marks.back().second;
        else
            marks.append({shown.size(), 1});
        shown += QChar(arrow);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown += u'\n';
            ++i;
        } else if (c == u'\r') {
            mark(kLoneCr);
        } else if (c == u'\n') {
            mark(kLoneLf);
        } else {
            shown += c;
        }
    }
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Every line end of `shown` is one position of the document, as in the string.
    document.setPlainText(shown);
    QTextCharFormat markFormat;
    markFormat.setObjectType(kLoneBreakMark);
    QTextCursor cursor(&document);
    // One edit: the document tells its layout once, not at every mark.
    cursor.beginEditBlock();
    for (const auto &[at, length] : marks) {
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(markFormat);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

QString sourceOfDocument(const QTextDocument &document)
{
    QString text;
    text.reserve(document.characterCount() + document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += kCrLf;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool marks = isMark(fragment.charFormat());
            for (const QChar c : fragment.text()) {
                if (marks && c == QChar(kLoneCr))
                    text += u'\r';
                else if (marks && c == QChar(kLoneLf))
                    text += u'\n';
                // A soft line break of the box (Shift+Enter) is a line end too.
                else if (c == QChar::LineSeparator)
                    text += kCrLf;
                else
                    text += c;
            }
        }
    }
    return text;
}

QTextCharFormat insertedFormat(QTextCharFormat format)
{
    if (isMark(format))
        format.clearProperty(QTextFormat::ObjectType);
    return format;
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
        common::showMessage(QStringLiteral("Error"),
                            QStringLiteral("El archivo fuente no puede guardar el caracter %1 de la "
                                           "linea %2, columna %3: no se guardo nada.\r\n"
                                           "Cambielo o borrelo y vuelva a guardar.")
                                .arg(characterName(*bad), QString::number(bad->line), QString::number(bad->column)),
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
    return common::reportWrite(common::writeWholeFile(*chosen, saveSourceBytes(text)),
                               QStringLiteral("No se pudo guardar el archivo fuente en ") + *chosen);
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
