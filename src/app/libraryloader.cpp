#include "app/libraryloader.h"

#include "editor/descriptions.h"

#include "toolchain/library.h"
#include "toolchain/state.h"

namespace app {

using toolchain::tc;

void FrameLibraryLoader::setStartValues()
{
    tc().LibBrickModel = QStringLiteral("Desconocido");
    tc().LibBrickMem = 0;
}

void FrameLibraryLoader::clearControlCode() { tc().LibControlCode.clear(); }

bool FrameLibraryLoader::open(QString &libFile, QString *error)
{
    const bool ok = toolchain::OpenCompLib(libFile);
    if (ok) {
        // The file that opened: the one asked for, or the default library in its place.
        libFile = tc().LoadedLibFile;
        tc().CLibFile = libFile;
    } else if (error) {
        *error = toolchain::LibLoadError::cannotOpenFile(libFile).message();
    }
    return ok;
}

bool FrameLibraryLoader::readLines(QString *error)
{
    const std::optional<toolchain::LibLoadError> e = toolchain::readCompLibLines();
    if (e && error)
        *error = e->message();
    return !e;
}

bool FrameLibraryLoader::checkControlCode() { return toolchain::CheckLibControlCode(); }
QString FrameLibraryLoader::model() const { return tc().LibBrickModel; }
int FrameLibraryLoader::memory() const { return tc().LibBrickMem; }
QString FrameLibraryLoader::setVersion() const { return tc().LibSetVersion; }
QString FrameLibraryLoader::version() const { return tc().LibVersion; }
QString FrameLibraryLoader::controlCode() const { return tc().LibControlCode; }

int32_t FrameLibraryLoader::helpPosition(int type, int subtype, int variant) const
{
    return tc().HelpIndex(type, subtype, variant);
}

QString FrameLibraryLoader::helpText(int32_t position) const { return toolchain::loadedHelpText(position); }

void installLibraryLoader()
{
    static FrameLibraryLoader loader;
    editor::setLibraryLoader(&loader);
    // Block descriptions quote the code size the loaded library gives.
    editor::setCodeSizeLookup([](int type, int subtype, int variant) {
        return int(tc().FuncSizeTable(type, subtype, variant));
    });
}

} // namespace app
