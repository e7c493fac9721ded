#pragma once
// The two-pass assembler: source lines in, the byte-code image ProgBytes out.
// Pass 0 defines symbols and adds up sizes; pass 1 reads operands and writes bytes.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace toolchain {

// Bytes an instruction of the argument type occupies; 0 for an unknown type.
int ArgTypeSize(int argType);

// Assembles one line (without its line end) in the current pass. True when the line
// closed pass 0 and the source must be read again from its first line.
bool CompileLine(QString line);

// What the build does before an assembly: counters, pass, messages and symbol counts
// back to their start (the image bytes and the symbol names stay).
void resetAssembly();
// The build's assembly of a source file: resets, then feeds its lines (each ending at
// a carriage return, line feeds dropped), reading it again after pass 0, until the
// assembly is done, the image passes 2040 bytes or the source is used up.
void assembleSource(const QByteArray &source);

} // namespace toolchain
