#pragma once
// The example programs that ship beside the application, with their menu, caption
// and help text. Built here from records as the block dialogs commit them; the
// shipped files under resources/examples/ are checked against them.
#include "goldenprograms.h"

#include <vector>

namespace testing_support {

struct ExampleProgram {
    int list;            // the list digit of zk_list1.txt
    const char *file;    // the .gtf in the program folder; the help is the same name with .txt
    const char *caption; // UTF-8
    const char *help;    // UTF-8, lines ended by \n
    GoldenProgram program;
};

const std::vector<ExampleProgram> &examplePrograms();
// The help file's name: the program's with ".txt".
QString exampleHelpFile(const ExampleProgram &e);
// The bytes of the list, the help texts and the programs as they ship (Windows-1252, CR LF).
QByteArray exampleListBytes();
QByteArray exampleHelpBytes(const ExampleProgram &e);
// Loads the program into the model and returns its file bytes.
QByteArray exampleProgramBytes(const ExampleProgram &e);

} // namespace testing_support
