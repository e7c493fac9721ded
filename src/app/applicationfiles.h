#pragma once
// The files of the program folder the application reads or writes, which the test
// bench's reports must not replace.
#include <QStringList>

namespace app {

// Config.txt, the example list and every program and help text it names, the generated
// source (SysTemp.src, and the one kept for the open program), the configured, the
// loaded and the default compile library: as they stand at the call.
QStringList applicationFiles();

} // namespace app
