#pragma once
// The compile library: the loader that reads a library file into the tables of
// tc(), and the integrity check of the loaded tables against the library's
// control code.
//
// The loader records where each template and help text starts (1-based byte
// positions, CodeIndex and HelpIndex) and keeps the bytes it read them from: the
// positions hold for those bytes only, so a library changed on disk takes effect at
// its next load.
#include "toolchain/state.h"

#include "common/fileresult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace toolchain {

// A library is a text of templates and help: the shipped one is a hundredth of this.
constexpr qint64 kMaxLibraryBytes = 4 * 1024 * 1024;

// The default library, in the program folder.
QString defaultLibPath();

// What a load that could open neither the library nor the default one reports.
common::FileError cannotOpenLibrary(const QString &path);

// The library's values as they stand before any load: model "Desconocido", memory 0,
// no control code, versions, instructions or names. A load sets only what its library
// declares, so another library is read over these, as at the start.
void setLibraryStartValues();

// Clears the key tables and opens the library for line reading, or the default
// library (and CLibFile becomes its path) when it cannot be opened, keeping why in
// fallbackReason. False when neither opens.
bool OpenCompLib(const QString &path);
// The next line, without its line end; "END" once the library is used up or closed.
QString ReadLibLine();
// Applies one line to the tables; the line is left cut and trimmed. False when the
// line breaks the library (a number out of range, too many SET lines, FSIZE before
// any key): the load must stop there.
bool ParseLibLine(QString &line);
void CloseCompLib();

// After OpenCompLib: lines up to END, then CloseCompLib. A broken line is reported
// with the file, its number (from 1) and the line as read.
common::FileResult<void> readCompLibLines();
// The full load as start-up and settings run it: open, lines up to END, close.
common::FileResult<void> loadCompLib(const QString &path);
// The full load of `path` alone, never the default library in its place: fails naming
// the file and why it cannot be opened (its size, when it is larger than a library can be).
common::FileResult<void> loadNamedCompLib(const QString &path);

// The bytes the last load read, as they were then; nothing when no library opened.
std::optional<QByteArray> readLoadedLibrary();
// The help text at a HelpIndex position: up to the byte A1 ("¡") or the end of the
// file, line-end bytes skipped, "|" turned into CR LF.
QString helpTextAt(const QByteArray &library, int32_t position);
// The same in the loaded library: what the quick help shows for a HelpIndex entry.
QString loadedHelpText(int32_t position);

// The integrity check.
struct ControlCodeKeys {
    int32_t positionSeed;
    int32_t sizeSeed;
    uint32_t positionMask;
    uint32_t sizeMask;
};
// The keys every shipped library's ZEMOBYTECODE is computed with.
extern const ControlCodeKeys kControlCodeKeys;

// The 16 hexadecimal digits of the control code of the tables; nothing when a sum
// overflows.
std::optional<QString> computeLibControlCode(const KeyTable<int32_t> &codeIndex,
                                             const KeyTable<uint8_t> &sizes,
                                             const ControlCodeKeys &keys = kControlCodeKeys);
// Compares the loaded tables with LibControlCode. On a mismatch or an overflow the
// three key tables are cleared and the result is false; the caller shows the message.
bool CheckLibControlCode();

} // namespace toolchain
