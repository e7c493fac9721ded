/*
 * A shared fixture for the fuzz targets. startInput creates the single QCoreApplication on its
 * first call, then resets the process state, points the program folder at one temporary folder
 * kept for the whole run and installs a virtual clock. The file helpers work inside that folder.
 * The shipped library is loaded once and its toolchain state is copied back into tc() whenever
 * asked. checkAssembly and checkGeneration drive the toolchain step by step and compare the result
 * with its one-call forms, calling fail on any mismatch.
 */
#include "support.h"

#include "common/codepage.h"
#include "editor/renderer.h"
#include "common/processstate.h"
#include "common/services.h"
#include "common/textfile.h"
#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "program/program.h"
#include "toolchain/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzzing {

namespace {

class VirtualClock final : public common::TickClock {
public:
    uint32_t tickCount() override { return now; }
    // Each wait advances time by at least 1 ms, so a wait of 0 or less still moves the clock and a
    // loop polling tickCount ends.
    void idle(int ms) override { now += uint32_t(ms < 1 ? 1 : ms); }
    uint32_t now = 0;
};

VirtualClock g_clock;

// In memory where the system has a memory file system: every save syncs its file.
QTemporaryDir &folder()
{
    // Created once, on first use, and reused for every input. When /dev/shm does not exist, the
    // system's temporary folder is used instead.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tarvok-fuzz-XXXXXX")
                                 : QDir::temp().filePath(QStringLiteral("tarvok-fuzz-XXXXXX")));
    return dir;
}

} // namespace

Assembly assemblyResult()
{
    const toolchain::ToolchainState &s = toolchain::tc();
    // The values must follow the order of Assembly's members.
    return {s.ProgBytes, s.ProgCounter, s.CompiPass, s.CompiDone, s.ErrorCount, s.CompiMessages};
}

void fail(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "\nproperty violated at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    // Aborting makes libFuzzer treat the run as a crash and keep the input.
    std::abort();
}

void startInput()
{
    // These are static because QCoreApplication keeps references to argc and argv for as long as
    // it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (!folder().isValid())
        fail(__FILE__, __LINE__, "no temporary folder");
    common::resetProcessState();
    common::setProgramFolder(folder().path());
    setClock(0);
}

void setClock(uint32_t start)
{
    g_clock.now = start;
    common::setTickClock(&g_clock);
}

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString putFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder().path()).filePath(name);
    QFile file(path);
    // Truncate means a shorter input leaves nothing of the one before it.
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    return path;
}

QByteArray fileBytes(const QString &path)
{
    const common::FileResult<QByteArray> bytes = common::readWholeFile(path);
    FUZZ_CHECK(bytes.ok());
    return *bytes;
}

QString shippedLibraryPath() { return QStringLiteral(TARVOK_SOURCE_DIR "/resources/Clib_K3Q5_USB0.LIB"); }

const QByteArray &shippedLibrary()
{
    static const QByteArray bytes = fileBytes(shippedLibraryPath());
    return bytes;
}

void useBlankPictures()
{
    editor::setPictureSource([](editor::BlockList, int) {
        static const QImage blank = [] {
            QImage i(4, 4, QImage::Format_ARGB32_Premultiplied);
            i.fill(Qt::white);
            return i;
        }();
        return blank;
    });
}

void loadShippedLibrary()
{
    static const toolchain::ToolchainState shipped = [] {
        // This runs on the first call only and stops the whole run if the shipped library fails to
        // load or fails its check. Later calls just copy the saved state over tc(), undoing
        // whatever an earlier input changed.
        if (!toolchain::loadCompLib(shippedLibraryPath()).ok() || !toolchain::CheckLibControlCode())
            fail(__FILE__, __LINE__, "the shipped library does not load");
        return toolchain::tc();
    }();
    toolchain::tc() = shipped;
}

void checkAssembly(const QByteArray &source)
{
    using namespace toolchain;
    // Saved so that the one-call assembly starts from the same state as the line-by-line one.
    const ToolchainState start = tc();
    resetAssembly();
    ToolchainState &s = tc();
    // The lines as the build reads them: each ends at a CR, line feeds are dropped; one
    // that ends at a CR without its LF shares its number with the next, as an editor shows it.
    QList<QByteArray> lines = source.split('\r');
    // split leaves one empty last piece when the source ends with CR or is empty, and that piece
    // is dropped. For example, "A\r\nB\r" gives "A" and "\nB".
    if (source.isEmpty() || source.endsWith('\r'))
        lines.removeLast();
    // Line i ended at a lone CR when the piece after it does not start with the LF.
    const auto endsAtALoneCr = [&lines](qsizetype i) { return i + 1 < lines.size() && !lines[i + 1].startsWith('\n'); };
    // The address each line starts at in pass 0.
    std::vector<decltype(s.ProgCounter)> firstPass;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Takes one back from LineNumber, so the two pieces of the line share one number.
        if (i > 0 && endsAtALoneCr(i - 1))
            --s.LineNumber;
        // Pass 0 records where each line starts. Later passes must reach every line at that same
        // address, and may never meet more lines than pass 0 did.
        if (s.CompiPass == 0) {
            FUZZ_CHECK(size_t(i) == firstPass.size());
            firstPass.push_back(s.ProgCounter);
        } else {
            FUZZ_CHECK(size_t(i) < firstPass.size());
            FUZZ_CHECK(s.ProgCounter == firstPass[size_t(i)]);
        }
        const bool again = CompileLine(common::fromAnsi(QByteArray(lines[i]).replace('\n', "")));
        // Stops once assembly is done or the counter runs past the image limit.
        if (s.CompiDone || s.ProgCounter > kImageLimit)
            break;
        if (again)
            i = -1;
    }
    const Assembly driven = assemblyResult();
    tc() = start;
    assembleSource(source);
    FUZZ_CHECK(assemblyResult() == driven);
}

QByteArray checkGeneration(const QByteArray &library)
{
    const program::ProgramState before = program::prog();
    auto generate = [&] {
        // Each generation starts from the same copy of the program state, with the generator state
        // reset, so the two sources must match byte for byte.
        program::prog() = before;
        toolchain::resetGenState();
        toolchain::resetExpandState();
        toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
        gen.resetOpenSubCount();
        return toolchain::generateProgramSource(gen, library);
    };
    const QByteArray source = generate();
    FUZZ_CHECK(generate() == source);
    checkAssembly(source);
    return source;
}

} // namespace fuzzing
