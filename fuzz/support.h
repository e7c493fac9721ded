#pragma once
// What the fuzz targets share: each input starts from the process as it starts, in a
// program folder of its own, with a tick clock that never waits; a property that does
// not hold stops the run, and libFuzzer keeps the input that broke it.
#include "toolchain/state.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

[[noreturn]] void fail(const char *file, int line, const char *what);
#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::fuzzing::fail(__FILE__, __LINE__, #condition))

// The process state made afresh, the program folder and the virtual clock in place.
void startInput();

QByteArray bytesOf(const uint8_t *data, size_t size);
// Writes `bytes` to `name` in the program folder and returns the path.
QString putFile(const QString &name, const QByteArray &bytes);
QByteArray fileBytes(const QString &path);

// The compile library the application ships with, from the source tree, and its bytes.
QString shippedLibraryPath();
const QByteArray &shippedLibrary();

// The toolchain state with the shipped library loaded, as start-up leaves it; loaded
// once, put back for every input.
void loadShippedLibrary();

// Drawing is not what the targets read: every picture is one blank cell.
void useBlankPictures();

// The tick clock of every target: time moves only while something waits.
void setClock(uint32_t start);

// What an assembly leaves behind.
struct Assembly {
    std::array<uint8_t, toolchain::kImageBytes> image;
    decltype(toolchain::ToolchainState::ProgCounter) counter;
    decltype(toolchain::ToolchainState::CompiPass) pass;
    bool done;
    decltype(toolchain::ToolchainState::ErrorCount) errors;
    QString messages;
    bool operator==(const Assembly &) const = default;
};
Assembly assemblyResult();

// Assembles `source` with the loaded instruction set line by line, as the build does,
// and checks that both passes meet every line at the same address and that the
// result is the build's own assembly of the same source.
void checkAssembly(const QByteArray &source);

// Generates the program in memory from `library` (the loaded library's bytes) twice
// from the same start, checks both sources are the same and that they assemble with
// the loaded instruction set as checkAssembly demands. Returns the source.
QByteArray checkGeneration(const QByteArray &library);

} // namespace fuzzing
