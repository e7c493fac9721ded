#include "toolchain/sourcefile.h"

#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/processstate.h"
#include "common/services.h"
#include "common/textfile.h"

#include <algorithm>

#include <QDir>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace toolchain {

const char *const kSourceMimeType = "application/x-tarvoklab-source";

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

// An editor text as the box shows it: CR LF a line break, a CR or LF standing alone an
// arrow; and the runs of those arrows, each its first position in `text` and its length.
struct ShownSource {
    QString text;
    QList<std::pair<qsizetype, qsizetype>> marks;
};

ShownSource shownSource(const QString &text)
{
    ShownSource shown;
    shown.text.reserve(text.size());
    const auto mark = [&shown](char16_t arrow) {
        auto &marks = shown.marks;
        if (!marks.isEmpty() && marks.back().first + marks.back().second == shown.text.size())
            ++marks.back().second;
        else
            marks.append({shown.text.size(), 1});
        shown.text += QChar(arrow);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown.text += u'\n';
            ++i;
        } else if (c == u'\r') {
            mark(kLoneCr);
        } else if (c == u'\n') {
            mark(kLoneLf);
        } else {
            shown.text += c;
        }
    }
    return shown;
}

// Gives the runs, counted from `start` in the document, the format of the editor's marks.
void markRuns(QTextCursor &cursor, int start, const QList<std::pair<qsizetype, qsizetype>> &marks)
{
    QTextCharFormat markFormat;
    markFormat.setObjectType(kLoneBreakMark);
    for (const auto &[at, length] : marks) {
        cursor.setPosition(start + int(at));
        cursor.setPosition(start + int(at + length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(markFormat);
    }
}

// The document's text from position `from` up to `to` as an editor text.
QString sourceOfRange(const QTextDocument &document, int from, int to)
{
    QString text;
    if (from >= to)
        return text;
    text.reserve(to - from);
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // The break before this block lies within the range.
        if (block.position() > from)
            text += kCrLf;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int begin = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (begin >= end)
                continue;
            const bool marks = isMark(fragment.charFormat());
            const QString part = fragment.text().mid(begin - fragment.position(), end - begin);
            for (const QChar c : part) {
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
    const ShownSource shown = shownSource(text);
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Every line end of `shown` is one position of the document, as in the string.
    document.setPlainText(shown.text);
    QTextCursor cursor(&document);
    // One edit: the document tells its layout once, not at every mark.
    cursor.beginEditBlock();
    markRuns(cursor, 0, shown.marks);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

QString sourceOfDocument(const QTextDocument &document)
{
    return sourceOfRange(document, 0, document.characterCount() - 1);
}

void insertSource(QTextCursor &cursor, const QString &text)
{
    const ShownSource shown = shownSource(text);
    cursor.beginEditBlock();
    const int start = cursor.selectionStart();
    cursor.insertText(shown.text, insertedFormat(cursor.charFormat()));
    QTextCursor marks(cursor.document());
    markRuns(marks, start, shown.marks);
    cursor.endEditBlock();
}

void addSourceOfSelection(QMimeData &data, const QTextCursor &selection)
{
    data.setData(QString::fromLatin1(kSourceMimeType),
                 sourceOfRange(*selection.document(), selection.selectionStart(), selection.selectionEnd()).toUtf8());
}

bool insertMimeSource(QTextCursor &cursor, const QMimeData &data)
{
    if (data.hasFormat(QString::fromLatin1(kSourceMimeType))) {
        insertSource(cursor, QString::fromUtf8(data.data(QString::fromLatin1(kSourceMimeType))));
        return true;
    }
    if (!data.hasText())
        return false;
    cursor.beginEditBlock();
    cursor.insertText(data.text(), insertedFormat(cursor.charFormat()));
    cursor.endEditBlock();
    return true;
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

bool askToSaveSource(const std::function<bool()> &save)
{
    const common::MsgAnswer a =
        common::showMessage(QStringLiteral("Aviso"),
                            QStringLiteral("Desea Guardar los Cambios Realizados en el Codigo Fuente?"),
                            common::MsgIcon::Question, common::MsgButtons::YesNoCancel);
    if (a == common::MsgAnswer::Cancel)
        return false;
    return a == common::MsgAnswer::No || save();
}

bool closedSourceMayGo()
{
    SourceFileState &closed = sfs();
    if (!closed.closedText || !closed.closedTextChanged)
        return true;
    return askToSaveSource([&closed] {
        if (!saveSourceFile(*closed.closedText))
            return false;
        closed.closedTextChanged = false;
        return true;
    });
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
