/*
 * Adapts the toolchain's library functions to the editor's library-loader interface. Each method
 * forwards to a toolchain call or reads a field of tc(), so its answers follow whatever library
 * was loaded last. installLibraryLoader registers one static instance, together with a code-size
 * lookup for block descriptions.
 */
#include "app/libraryloader.h"

#include "editor/descriptions.h"

#include "toolchain/expander.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

namespace app {

using toolchain::tc;

void FrameLibraryLoader::setStartValues() { toolchain::setLibraryStartValues(); }

void FrameLibraryLoader::clearControlCode() { tc().LibControlCode.clear(); }

common::FileResult<void> FrameLibraryLoader::open(QString &libFile)
{
    // On failure, libFile is left as it was and the error comes from cannotOpenLibrary.
    if (!toolchain::OpenCompLib(libFile))
        return toolchain::cannotOpenLibrary(libFile);
    // The file that opened: the one asked for, or the default library in its place.
    libFile = tc().loadedLibFile;
    // CLibFile takes the path that actually opened, so it names the default library when that was
    // used in place of the one asked for.
    tc().CLibFile = libFile;
    return {};
}

common::FileResult<void> FrameLibraryLoader::readLines() { return toolchain::readCompLibLines(); }

bool FrameLibraryLoader::checkControlCode() { return toolchain::CheckLibControlCode(); }
QString FrameLibraryLoader::model() const { return tc().LibBrickModel; }
int FrameLibraryLoader::memory() const { return tc().LibBrickMem; }
QString FrameLibraryLoader::setVersion() const { return tc().LibSetVersion; }
QString FrameLibraryLoader::version() const { return tc().LibVersion; }
QString FrameLibraryLoader::controlCode() const { return tc().LibControlCode; }
QString FrameLibraryLoader::loadedFile() const { return tc().loadedLibFile; }
QString FrameLibraryLoader::fallbackReason() const { return tc().fallbackReason; }

program::TimeOutWait FrameLibraryLoader::timeOutWait(program::TimeOut which) const
{
    // The templates are rebuilt from the loaded library's bytes on every call.
    return toolchain::timeOutWait(toolchain::LoadedTemplates(tc().libBytes), which);
}

program::SpinWait FrameLibraryLoader::spinWait() const
{
    return toolchain::spinWait(toolchain::LoadedTemplates(tc().libBytes));
}

int32_t FrameLibraryLoader::helpPosition(int type, int subtype, int variant) const
{
    return tc().HelpIndex(type, subtype, variant);
}

QString FrameLibraryLoader::helpText(int32_t position) const { return toolchain::loadedHelpText(position); }

void installLibraryLoader()
{
    // Static, so the pointer handed to the editor stays valid for the whole process.
    static FrameLibraryLoader loader;
    editor::setLibraryLoader(&loader);
    // Block descriptions quote the code size the loaded library gives.
    editor::setCodeSizeLookup([](int type, int subtype, int variant) {
        // Reads the size table of the library loaded at the moment of each lookup, widened to int.
        return int(tc().FuncSizeTable(type, subtype, variant));
    });
}

} // namespace app
