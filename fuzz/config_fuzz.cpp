// Config.txt edited by hand: read over the start-up values, written back through the
// real writer and read again. Every value read survives; the writer leaves lines that
// already say what it would write, whatever their line ends, and what it wrote once it
// writes again byte for byte.
#include "support.h"

#include "editor/config.h"
#include "editor/model.h"

using editor::AppConfig;

namespace {

bool sameConfig(const AppConfig &a, const AppConfig &b)
{
    return a.ComInUse == b.ComInUse && a.ShowEmptyIcons == b.ShowEmptyIcons && a.StoreScrFile == b.StoreScrFile &&
           a.FullMode == b.FullMode && a.DontShows == b.DontShows && a.CLibFile == b.CLibFile;
}

// Unlike every default, so that a line read back could not pass for one left alone.
AppConfig otherStart()
{
    AppConfig c;
    c.ComInUse = 7;
    c.ShowEmptyIcons = false;
    c.StoreScrFile = true;
    c.FullMode = true;
    c.DontShows = -5;
    c.CLibFile = QStringLiteral("otra.lib");
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    editor::EditorState &s = editor::ed();
    s.ConfigFile = fuzzing::putFile(QStringLiteral("Config.txt"), fuzzing::bytesOf(data, size));
    AppConfig start;
    start.CLibFile = editor::defaultLibraryPath();
    const editor::ConfigReading read = editor::parseConfig(fuzzing::fileBytes(s.ConfigFile), start);
    FUZZ_CHECK(read.useDefaults == (size < 3 || data[0] == '0'));
    s.Config = read.config;

    FUZZ_CHECK(editor::StoreConfig().ok());
    const QByteArray written = fuzzing::fileBytes(s.ConfigFile);
    const QByteArray lines = editor::serializeConfig(read.config);
    FUZZ_CHECK(written == lines || written == fuzzing::bytesOf(data, size));
    const editor::ConfigReading again = editor::parseConfig(written, otherStart());
    FUZZ_CHECK(!again.useDefaults);
    FUZZ_CHECK(sameConfig(again.config, read.config));
    FUZZ_CHECK(editor::serializeConfig(again.config) == lines);
    return 0;
}
