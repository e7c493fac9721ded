// A program from anywhere, opened as Abrir opens it and generated with the shipped
// library: the same source every time, and a source whose assembly passes agree.
#include "support.h"

#include "editor/descriptions.h"
#include "editor/programfile.h"
#include "toolchain/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    fuzzing::loadShippedLibrary();
    fuzzing::useBlankPictures();
    editor::setCodeSizeLookup([](int t, int s, int v) { return int(toolchain::tc().FuncSizeTable(t, s, v)); });
    const QString name = QStringLiteral("fuzz.gtf");
    fuzzing::putFile(name, fuzzing::bytesOf(data, size));
    if (!editor::OpenProgram(name))
        return 0;
    fuzzing::checkGeneration(fuzzing::shippedLibrary());
    return 0;
}
