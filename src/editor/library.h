#pragma once
// What the frame needs of the compile library loader. The toolchain installs the
// real one; until then, and in tests, another implementation stands in.
#include "common/fileresult.h"
#include "program/grafo.h"
#include "program/settings.h"

#include <QString>

#include <cstdint>

namespace editor {

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // The library values as they stand before any load: model "Desconocido", memory 0,
    // and none of the others a library declares.
    virtual void setStartValues() = 0;
    // LibControlCode := "", which a load without ZEMOBYTECODE leaves as it is.
    virtual void clearControlCode() = 0;
    // OpenCompLib: clears the tables and opens `libFile`, or the default library,
    // whose path then replaces `libFile`. Fails when neither opens.
    virtual common::FileResult<void> open(QString &libFile) = 0;
    // ReadLibLine and ParseLibLine up to the END line, then CloseCompLib. Fails when
    // a line breaks the library, naming the line's number and the line.
    virtual common::FileResult<void> readLines() = 0;
    // CheckLibControlCode: true when the tables agree with LibControlCode. Otherwise
    // (an overflow included) the tables are cleared and the result is false; the
    // caller shows the message.
    virtual bool checkControlCode() = 0;

    virtual QString model() const = 0;   // LibBrickModel
    virtual int memory() const = 0;      // LibBrickMem
    virtual QString setVersion() const = 0;  // LibSetVersion
    virtual QString version() const = 0;     // LibVersion
    virtual QString controlCode() const = 0; // LibControlCode
    // The file of the library opened last; empty when none is.
    virtual QString loadedFile() const { return {}; }
    // Why the library asked for at the last open did not open, when the default one
    // stood in (its size, when it is larger than a library can be); empty otherwise.
    virtual QString fallbackReason() const { return {}; }

    // How the loaded library's templates wait a time-out.
    virtual program::TimeOutWait timeOutWait(program::TimeOut /*which*/) const { return {}; }
    // How they wait the 45-degree time.
    virtual program::SpinWait spinWait() const { return {}; }

    // HelpIndex of a block code whose three parts lie in 9..26: where the block's help
    // text starts in the library, from 1; 0 when it has none.
    virtual int32_t helpPosition(int /*type*/, int /*subtype*/, int /*variant*/) const { return 0; }
    // The help text starting at a HelpIndex position of the loaded library; empty when no
    // library is loaded or the position lies outside it.
    virtual QString helpText(int32_t /*position*/) const { return {}; }
};

// What the frame shows when the loaded tables fail the control-code check.
extern const char *const kLibraryCheckFailed;
// The one wording of a library that could not be opened while the default one serves
// in its place: `asked`, why (when known), and `opened`.
QString libraryFallbackText(const QString &asked, const QString &reason, const QString &opened);

// Opens `configured`, or, when it cannot be opened (on a stick not plugged in), the
// default library for now, saying so with the configured path and why; the
// configuration keeps naming `configured`. Fails when neither opens.
common::FileResult<void> openConfiguredLibrary(const QString &configured);

// The quick help of a block from the loaded library: "|" ends a line (CR LF). A block
// without a code (Type or Subtype 0, a code outside 9..26), without help, or whose help
// cannot be read or is empty gets "No Hay Ayuda Disponible para este Grafo".
QString quickHelpText(const program::GrafoRecord &r);

// The installed loader. Before one is installed: a loader that finds no library.
LibraryLoader &libraryLoader();
// nullptr puts the default back. Returns the previous one.
LibraryLoader *setLibraryLoader(LibraryLoader *loader);

} // namespace editor
