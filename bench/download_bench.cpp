// Downloads a 255-byte image to the simulated brick on the real clock and sets the time
// against the waits the protocol prescribes: 64 packets of 7 ms and 200 ms for the end.
// Twice: by the link alone, and by "Compilar, Grabar y Ejecutar" in the real frame,
// shown maximised, which greys its windows while the brick is busy. For each it prints
// the download's time over the prescribed one and the longest stall between two of the
// first ten packets (the time between their sends beyond the packet's 7 ms).
#include "programfolder.h"
#include "startedframe.h"

#include "support/fakes.h"
#include "support/simbrick.h"
#include "toolchain/pipeline_fakes.h"

#include "app/libraryloader.h"
#include "app/linkport.h"
#include "editor/programfile.h"
#include "editor/win/mdiform1.h"
#include "program/grafo.h"
#include "program/panels.h"
#include "program/program.h"
#include "brick/link.h"
#include "toolchain/state.h"
#include "toolchain/win/formscreencompi.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPrescribedMs = 64 * 7 + 200;
constexpr int kPacketMs = 7;
constexpr int kImageBytes = 255;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

struct Run {
    double ms = 0;       // the data packets and the end packet, sent and answered
    double stallMs = 0;  // the longest among the first ten packets
    double worstMs = 0;  // the longest anywhere in the download
    int worstAt = 0;     // the packet it held up, from 0
};

// The longest stalls, from the times the brick received each data packet.
void stalls(const testing_support::SimBrick &sim, Run &run)
{
    std::vector<uint32_t> sends;
    for (const testing_support::SimReport &r : sim.log)
        if (r.out && r.bytes.size() > 4 && r.bytes[1] == 1 && r.bytes[2] == 0 && r.bytes[4] == 0)
            sends.push_back(r.tick);
    for (size_t i = 1; i < sends.size(); ++i) {
        const double stall = std::max(0.0, double(sends[i] - sends[i - 1]) - kPacketMs);
        if (stall > run.worstMs) {
            run.worstMs = stall;
            run.worstAt = int(i);
        }
        if (i < 10)
            run.stallMs = std::max(run.stallMs, stall);
    }
}

// Blocks cycling through kinds of every family but a subroutine's start.
program::GrafoRecord filler(int i)
{
    struct Kind { uint8_t t, st, v; int16_t a1, a2; };
    static const Kind kinds[] = {{10, 10, 10, 0, 0}, {11, 10, 10, 2, 0}, {11, 11, 12, 0, 0}, {12, 13, 13, 3, 0},
                                 {13, 11, 11, 2, 0}, {14, 10, 12, 1, 4}, {14, 15, 13, 0, 2}, {15, 12, 10, 1, 50},
                                 {16, 13, 11, 2, 3}, {17, 12, 10, 0, 0}, {11, 12, 11, 100, 440}};
    const Kind &k = kinds[size_t(i) % std::size(kinds)];
    program::GrafoRecord r;
    r.Type = k.t; r.Subtype = k.st; r.Variant = k.v; r.Arg1 = k.a1; r.Arg2 = k.a2;
    return r;
}

// The build's download, timed where the pipeline reaches the brick.
class TimedPort final : public toolchain::BrickPort {
public:
    explicit TimedPort(toolchain::BrickPort &link) : link_(link) {}
    bool linkReady() const override { return link_.linkReady(); }
    QString modelText() const override { return link_.modelText(); }
    int16_t memSize() const override { return link_.memSize(); }
    bool connect() override { return link_.connect(); }
    bool sendProgram(int16_t &length, const uint8_t *image) override
    {
        start_ = Clock::now();
        return link_.sendProgram(length, image);
    }
    bool endProgram() override
    {
        const bool ok = link_.endProgram();
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        return ok;
    }
    bool runProgram() override { return link_.runProgram(); }
    void waitMs(int32_t ms) override { link_.waitMs(ms); }
    double ms = 0;

private:
    toolchain::BrickPort &link_;
    Clock::time_point start_;
};

void print(const char *what, std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    const Run &median = runs[runs.size() / 2];
    double stall = 0, worst = 0;
    int worstAt = 0;
    std::vector<double> firstTen;
    for (const Run &r : runs) {
        firstTen.push_back(r.stallMs);
        if (r.worstMs > worst) {
            worst = r.worstMs;
            worstAt = r.worstAt;
        }
    }
    std::sort(firstTen.begin(), firstTen.end());
    stall = firstTen.back();
    std::printf("%s: %.3f to %.3f x the prescribed %.0f ms (median %.3f); longest stall in the first ten "
                "packets %.0f ms (median %.0f), anywhere %.0f ms (before packet %d)\n",
                what, runs.front().ms / kPrescribedMs, runs.back().ms / kPrescribedMs, kPrescribedMs,
                median.ms / kPrescribedMs, stall, firstTen[firstTen.size() / 2], worst, worstAt + 1);
}

std::vector<Run> linkAlone()
{
    std::array<uint8_t, 2049> image{};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i);
    std::vector<Run> runs;
    for (int n = 0; n < kRuns; ++n) {
        program::resetProgramState();
        program::resetPanels();
        brick::resetLinkState();
        testing_support::SimBrick sim(nullptr);
        sim.latencyMs = 0;
        sim.addBrick(0x20);
        if (!brick::BrickConnect()) {
            std::fprintf(stderr, "the simulated brick did not connect\n");
            return {};
        }
        sim.log.clear();
        int16_t length = kImageBytes;
        const auto t0 = Clock::now();
        const bool ok = brick::BrickSendProgram(length, image.data()) && brick::BrickEndProgram();
        Run run;
        run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        brick::resetLinkState();
        if (!ok || sim.device().imageLength != 256) {
            std::fprintf(stderr, "the download did not arrive whole\n");
            return {};
        }
        stalls(sim, run);
        runs.push_back(run);
    }
    return runs;
}

std::vector<Run> throughTheFrame(QApplication &app)
{
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    if (const QString error = layOutProgramFolder(folder.path()); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return {};
    }
    app::installLibraryLoader();
    const std::unique_ptr<editor::MDIForm1> frame = startedFrame(app);
    // A program of 85 blocks of mixed kinds, opened from its file and drawn as a user's
    // is; each block assembles to three bytes: 255.
    QByteArray file = editor::serializeProgram(); // the start block
    for (int i = 1; i < kImageBytes / 3; ++i)
        file += editor::PackGrafoRecord(filler(i));
    QFile f(folder.file(QStringLiteral("bench.gtf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return {};
    f.close();
    if (!editor::OpenProgram(QStringLiteral("bench.gtf")))
        return {};
    app.processEvents();
    toolchain::FakeGenerator gen;
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    MFWD 6\r\n    MOFF 6\r\n    NOP\r\n"); };
    TimedPort port(app::linkPort());
    toolchain::buildSeams().generator = &gen;
    toolchain::buildSeams().brick = &port;

    std::vector<Run> runs;
    for (int n = 0; n < kRuns; ++n) {
        brick::resetLinkState();
        testing_support::SimBrick sim(nullptr);
        sim.latencyMs = 0;
        sim.addBrick(0x20);
        frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
        if (!brick::ls().UsbLinkOpen) {
            std::fprintf(stderr, "the simulated brick did not connect\n");
            return {};
        }
        app.processEvents();
        sim.log.clear();
        port.ms = 0;
        frame->menuAction(QStringLiteral("mnuTextCompiGrabar"))->trigger();
        if (sim.device().imageLength != (toolchain::tc().ProgCounter + 3) / 4 * 4 || !sim.device().ran) {
            std::fprintf(stderr, "the build sent %d bytes of a %d-byte image%s\n", sim.device().imageLength,
                         int(toolchain::tc().ProgCounter), messages.shown.isEmpty() ? "" : ", and said something");
            return {};
        }
        if (n == 0 && toolchain::tc().ProgCounter != kImageBytes)
            std::printf("(the image has %d bytes)\n", int(toolchain::tc().ProgCounter));
        Run run;
        run.ms = port.ms;
        stalls(sim, run);
        runs.push_back(run);
        app.processEvents();
    }
    toolchain::buildSeams().generator = nullptr;
    toolchain::buildSeams().brick = &app::linkPort();
    return runs;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<Run> alone = linkAlone();
    if (alone.empty())
        return 1;
    print("255-byte download, the link alone", alone);
    const std::vector<Run> framed = throughTheFrame(app);
    if (framed.empty())
        return 1;
    print("255-byte download, Compilar, Grabar y Ejecutar in the frame", framed);
    return 0;
}
