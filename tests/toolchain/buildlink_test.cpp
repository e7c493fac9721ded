// The pipeline on the real link, against the simulated brick.
#include "program/panels.h"
#include "app/linkport.h"
#include "toolchain/win/formscreencompi.h"

#include "goldenprograms.h"
#include "pipeline_fakes.h"
#include "brick/linktest.h"

#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "program/panels.h"
#include "common/textfile.h"
#include "program/program.h"
#include "brick/link.h"
#include "support/fakes.h"
#include "support/simbrick.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace toolchain;

namespace {

class BuildOnLink : public LinkTest {
public:
    using LinkTest::connectAndShow;
    using LinkTest::sim;
    BuildOnLink()
    {
        // Motor on, a wait, motor off, again.
        for (int i = 0; i < 4; ++i)
            program::prog().ProgGrafos[i].Type = 10;
        gen.text = [](const program::GrafoRecord &, int16_t) {
            return QByteArray("    MFWD 6\r\n    WAITD 10\r\n    MOFF 6\r\n");
        };
    }
    void SetUp() override { ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok()); }
    void build(int16_t request)
    {
        BuildPipeline pipeline(view, gen, app::linkPort());
        ASSERT_TRUE(pipeline.run(request));
    }

    testing_support::TempProgramFolder folder;
    FakeView view;
    FakeGenerator gen;
};

TEST_F(BuildOnLink, CompileSendAndRunReachesTheBrick)
{
    connectAndShow();
    build(15);
    EXPECT_EQ(view.statuses, (QStringList{"Abriendo Libreria...", "Compilando Grafos...", "Compilando Fuente...",
                                          "Enviando...", "Listo!", "Terminado!"}));
    EXPECT_TRUE(view.errors.isEmpty());
    ASSERT_GT(tc().ProgCounter, 1);
    EXPECT_EQ(brickImage(tc().ProgCounter), assembledImage());
    EXPECT_GE(sim->device().imageLength, tc().ProgCounter);
    EXPECT_TRUE(sim->device().downloadErrors.empty());
    EXPECT_TRUE(sim->device().ran);

    // Running closed the link: the toolbar says so.
    brick::showLinkAfterBuild();
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_FALSE(brick::ls().LinkReady);
    EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Conectado?"));
}

// A program a pupil may set up (a subroutine named Avanzar, a wait of 20 s, a path with
// light events, the longest turn time of the settings) builds with the real generator,
// and the brick receives the image its golden file holds.
TEST_F(BuildOnLink, APupilsProgramReachesTheBrickAsItsGoldenFileHoldsIt)
{
    testing_support::describeWithLoadedLibrary();
    testing_support::loadGoldenProgram(testing_support::goldenProgram("avanzar_espera_recorrido"));
    connectAndShow();
    BuildPipeline pipeline(view, grafoGenerator(), app::linkPort());
    ASSERT_TRUE(pipeline.run(15));
    EXPECT_EQ(view.statuses.mid(3), (QStringList{"Enviando...", "Listo!", "Terminado!"}));
    EXPECT_TRUE(view.errors.isEmpty());

    const auto hex = common::readWholeFile(
        testing_support::fixture(QStringLiteral("toolchain/golden/avanzar_espera_recorrido.hex")));
    ASSERT_TRUE(hex);
    const QByteArray golden = QByteArray::fromHex(hex->simplified().replace(' ', ""));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(tc().ProgCounter, golden.size());
    EXPECT_EQ(brickImage(int(golden.size())).toHex(' ').toStdString(), golden.toHex(' ').toStdString());
    EXPECT_TRUE(sim->device().downloadErrors.empty());
    EXPECT_TRUE(sim->device().ran);
    // "Memoria: " shows what the image holds, its route's end byte included, not the
    // generator's count.
    EXPECT_NE(genState().GenCodeSize, tc().ProgCounter);
    EXPECT_EQ(program::panels().text[5], QStringLiteral("Memoria: %1/255").arg(tc().ProgCounter));
}

TEST_F(BuildOnLink, NothingClaimsSuccessWithoutABrick)
{
    struct Case {
        const char *name;
        bool attached;
        std::function<void(BuildOnLink &)> arrange;
    };
    const Case cases[] = {
        {"link never connected", false, [](BuildOnLink &) {}},
        {"automatic connection finds no brick", false, [](BuildOnLink &) {
             program::prog().AutoConnect = true;
             bool shown = false;
             brick::ConnectTool(shown); // shows the link ready, as it does with automatic connection
         }},
        {"brick silent mid-download", true, [](BuildOnLink &t) {
             t.connectAndShow();
             t.sim->silentFromWrite = t.sim->writes + 1;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        program::prog().AutoConnect = false;
        view = FakeView();
        c.arrange(*this);
        build(15);
        EXPECT_TRUE(view.statuses.contains(QStringLiteral("Error al Enviar Programa!")));
        EXPECT_FALSE(view.statuses.contains(QStringLiteral("Listo!")));
        EXPECT_EQ(view.errors, QStringList{"Error de Conexion! (2)"});
        EXPECT_EQ(view.statuses.last(), QStringLiteral("Error al Enviar Programa!"));
        EXPECT_EQ(view.closeWaits, 1);
        if (c.attached) {
            EXPECT_FALSE(sim->device().ran);
            EXPECT_EQ(sim->device().imageLength, -1);
        }
        // Nothing reached a brick: panel 2 does not ask after one.
        brick::showLinkAfterBuild();
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));
    }
}

// After a run the brick answered panel 2 asks after it ("Conectado?"). A send that then
// finds no brick, tried without an automatic connection (a program past 128 bytes, or
// automatic connection off), says that none is there, also once the link is shown
// after the build.
TEST_F(BuildOnLink, ASendNoBrickTookAfterARunShowsNone)
{
    struct Case {
        const char *name;
        bool autoConnect;
        int blocks; // of 3 bytes each
        int16_t request;
    };
    const Case cases[] = {
        {"past 128 bytes, automatic connection on", true, 50, 15},
        {"automatic connection off", false, 4, 15},
        {"Grabar, automatic connection off", false, 4, CompiDownload},
    };
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    MFWD 6\r\n    WAITD 10\r\n"); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        program::prog().AutoConnect = c.autoConnect;
        for (int i = 0; i < 60; ++i)
            program::prog().ProgGrafos[i].Type = i < c.blocks ? 10 : 0;
        connectAndShow();
        view = FakeView();
        build(15);
        ASSERT_TRUE(sim->device().ran);
        ASSERT_EQ(tc().ProgCounter > 128, c.blocks > 20);
        program::setBrickPanel(QStringLiteral("Ladrillo: Conectado?"));
        ASSERT_TRUE(brick::ls().ClosedAfterAnswer);
        sim->unplug();
        // The toolbar still offers the link, as automatic connection or a run from
        // another window leaves it.
        bool on = true;
        brick::ConnectTool(on);

        view = FakeView();
        build(c.request);
        EXPECT_EQ(view.errors, QStringList{"Error de Conexion! (2)"});
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));
        brick::showLinkAfterBuild();
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));
    }
}

// A brick that took the image but not the run command: the run failed, and no brick
// answered last.
TEST_F(BuildOnLink, ABrickSilentAtTheRunIsShownGone)
{
    for (const bool autoConnect : {false, true}) {
        SCOPED_TRACE(autoConnect);
        brick::resetLinkState();
        sim.emplace(&clock);
        view = FakeView();
        program::prog().AutoConnect = autoConnect;
        connectAndShow();
        program::setBrickPanel(QStringLiteral("Ladrillo: ") + brick::ls().BrickModelText);
        build(CompiGenerate | CompiAssemble); // the image's size
        const int packets = (tc().ProgCounter + 3) / 4;
        // The data packets and the end packet are answered; the run is not.
        sim->silentFromWrite = sim->writes + packets + 1;
        build(15);
        EXPECT_TRUE(view.statuses.contains(QStringLiteral("Error al ejecutar!")));
        EXPECT_GE(sim->device().imageLength, tc().ProgCounter);
        EXPECT_FALSE(sim->device().ran);
        brick::showLinkAfterBuild();
        EXPECT_EQ(toolbar.captions[10], autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectar"));
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));
    }
}

TEST_F(BuildOnLink, ABuildStoppedBeforeTheRunLeavesTheLinkShownOpen)
{
    connectAndShow();
    tc().LibBrickMem = 3; // too small: nothing is sent, nothing run
    build(15);
    ASSERT_TRUE(brick::ls().UsbLinkOpen);
    brick::showLinkAfterBuild();
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectado!"));
    EXPECT_TRUE(brick::ls().LinkReady);
}

} // namespace
