#pragma once
// The source editor's text and its .src files: one byte per character, lines ended by
// CR LF as the text holds them, no header.
#include "toolchain/state.h"

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;
class QTextCursor;
class QTextDocument;

namespace toolchain {

// A source for an image of 2 KB; the largest program generates a hundredth of this.
constexpr qint64 kMaxSourceBytes = 16 * 1024 * 1024;

struct SourceFileState {
    // The .src file last chosen in the open or save dialog.
    QString LastSourcePath;
    // The editor's text as it was closed, character for character (GenSource's bytes
    // would turn a character without a byte into "?"), and whether it had changed since
    // it was opened or saved. The next opening shows it, until a code generation
    // replaces GenSource.
    std::optional<QString> closedText;
    bool closedTextChanged = false;
};
SourceFileState &sfs();

// The editor text of a file's bytes: each byte one character, then CR LF unless the
// bytes already end with one, so that opening and saving a file leaves it as it was.
QString loadSourceBytes(const QByteArray &bytes);
// The file's bytes of an editor text: each character one byte of the code page.
QByteArray saveSourceBytes(const QString &text);

// The first character of an editor text that has no byte in the code page: its line
// and column as the editor shows them (from 1; a lone CR or LF stays within its line)
// and the character itself. Nothing when the whole text can be saved.
struct UnsavableCharacter {
    int line = 0;
    int column = 0;
    QString character;
};
std::optional<UnsavableCharacter> firstUnsavableCharacter(const QString &text);
// The character as the messages name it: "Ω" (U+03A9).
QString characterName(const UnsavableCharacter &bad);

// The text box's document of an editor text and back. A line break of the box is
// CR LF. A CR or LF standing alone shows as an arrow in the format of the editor's own
// marks, so every byte of a file survives the box; only a mark becomes a CR or LF
// again, and an arrow the user typed or pasted stays an arrow (which no file holds).
// Qt gives typed text no object type, the mark's property; pasted text takes
// insertedFormat. The document is left without undo steps and unmodified.
void setSourceDocument(QTextDocument &document, const QString &text);
QString sourceOfDocument(const QTextDocument &document);
// The format of text inserted where the format is `format`: never a mark.
QTextCharFormat insertedFormat(QTextCharFormat format);
// Inserts an editor text at the cursor in place of its selection, as one edit: its lone
// CR and LF become marks, as setSourceDocument shows them.
void insertSource(QTextCursor &cursor, const QString &text);

// The editor's own copy, cut or drag carries the selection as an editor text in this
// format besides the text others read, so that a mark it moves stays a mark.
extern const char *const kSourceMimeType;
void addSourceOfSelection(QMimeData &data, const QTextCursor &selection);
// What a paste or a drop brings, inserted at the cursor in place of its selection: the
// editor's own copy with its marks, any other text without (its arrows stay arrows).
// False when it brings no text.
bool insertMimeSource(QTextCursor &cursor, const QMimeData &data);

// OpenSource without its window: the open dialog, then the chosen file's text.
// Nothing when the dialog was cancelled or the file could not be read (reported).
std::optional<QString> openSourceFile();
// SaveSource without its window: the save dialog, then the text written whole. False
// when the dialog was cancelled or the write failed (reported; the old file stays), or,
// before any dialog, when the text holds a character the file cannot (reported).
bool saveSourceFile(const QString &text);

// The save question before a changed editor text goes (Nuevo, Abrir, a code generation,
// the end of the application): true when it may go (No, or Sí and `save` saved it),
// false when it stays (Cancelar, or a save that was cancelled or failed).
bool askToSaveSource(const std::function<bool()> &save);
// The same for the closed editor's text, which its next opening shows: nothing is asked
// when it has not changed, and Sí saves it as Guardar does.
bool closedSourceMayGo();

// The hidden dump of an image: bytes 0..128, each as two hex digits and a blank.
constexpr int kDumpBytes = 129;
QString imageHexDump(const std::array<uint8_t, kImageBytes> &image);

// The editor's labels after a build; warnings are not in ErrorCount.
QString errorsLabel(int16_t errorCount);
QString progSizeLabel(int32_t progCounter);

} // namespace toolchain
