// Any source file through the assembler with the shipped instruction set: both passes
// agree on every address, and the build's own assembly gives the same image.
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    fuzzing::loadShippedLibrary();
    fuzzing::checkAssembly(fuzzing::bytesOf(data, size));
    return 0;
}
