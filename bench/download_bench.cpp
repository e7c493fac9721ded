// Downloads a 255-byte image to the simulated brick on the real clock and sets the time
// against the waits the protocol prescribes: 64 packets of 7 ms and 200 ms for the end.
#include "support/simbrick.h"

#include "program/panels.h"
#include "program/program.h"
#include "brick/link.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr double prescribed = 64 * 7 + 200;
    constexpr int runs = 5;
    std::array<uint8_t, 2049> image{};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i);

    double worst = 0, total = 0, cpuTotal = 0;
    for (int run = 0; run < runs; ++run) {
        program::resetProgramState();
        program::resetPanels();
        brick::resetLinkState();
        testing_support::SimBrick sim(nullptr);
        sim.latencyMs = 0;
        sim.addBrick(0x20);
        if (!brick::BrickConnect()) {
            std::fprintf(stderr, "the simulated brick did not connect\n");
            return 1;
        }
        int16_t length = 255;
        const std::clock_t cpu0 = std::clock();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = brick::BrickSendProgram(length, image.data()) && brick::BrickEndProgram();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
        brick::resetLinkState();
        if (!ok || sim.device().imageLength != 256) {
            std::fprintf(stderr, "the download did not arrive whole\n");
            return 1;
        }
        std::printf("run %d: %.1f ms (%.3f x %.0f ms), cpu %.1f ms\n", run + 1, ms, ms / prescribed, prescribed, cpu);
        worst = std::max(worst, ms);
        total += ms;
        cpuTotal += cpu;
    }
    std::printf("255-byte download: mean %.1f ms, worst %.1f ms = %.3f x the prescribed %.0f ms (goal <= 1.03); "
                "cpu mean %.1f ms\n",
                total / runs, worst, worst / prescribed, prescribed, cpuTotal / runs);
    return 0;
}
