// The application with a simulated brick on the cable, on the real clock: for trying
// the windows by hand (under Xvfb too) without a brick. Not installed.
// Usage: tarvoklab_sim [reply latency in ms, default 10]
#include "app/frame.h"
#include "app/qttranslation.h"
#include "support/simbrick.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app::installQtTranslation(app);
    app::installProcessSeams();
    testing_support::SimBrick sim(nullptr);
    sim.addBrick();
    sim.answersBeep = true;
    if (argc > 1)
        sim.latencyMs = uint32_t(std::strtoul(argv[1], nullptr, 10));
    else
        sim.latencyMs = 10;
    int code = 0;
    {
        const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
        frame->showMaximized();
        code = app.exec();
    }
    const testing_support::SimDevice &d = sim.device();
    std::fprintf(stderr, "simulated brick: %d writes, image %d bytes, ran %s, turned off %s\n", sim.writes,
                 d.imageLength, d.ran ? "yes" : "no", d.turnedOff ? "yes" : "no");
    return code;
}
