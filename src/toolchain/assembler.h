#pragma once
// The two-pass assembler: source lines in, the byte-code image ProgBytes out.
// Pass 0 defines symbols and adds up sizes; pass 1 reads operands and writes bytes.
#include <QByteArray>
#include <QString>
#include <QStringView>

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
// The assembler's input read line by line, for a source file and the source editor's
// text alike: a line ends at a carriage return, and line feeds are dropped. A CR standing
// alone ends the line read but not the line a text editor numbers: LineNumber is brought
// back for the line after it, so the messages name the same lines for the same text.
class SourceLines {
public:
    explicit SourceLines(QStringView text) : text_(text) {}
    // The next line, without its end; an empty one once the text is used up.
    QString next();
    // What CompileLine gave for the line: true reads the text again from its first line.
    void compiled(bool rewound);
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    bool loneCr_ = false;   // the line read last ended at a CR standing alone
    bool sameLine_ = false; // the line read next goes on the line before it
};

// The build's assembly of a source file: resets, then feeds its lines to CompileLine,
// reading it again after pass 0, until the assembly is done, the image passes 2040
// bytes or the source is used up.
void assembleSource(const QByteArray &source);

} // namespace toolchain
