/*
 * Drives BuildPipeline::run through the requests the build window takes, from compiling the
 * flowchart to sending and starting the program, and checks what it shows, writes and sends. The
 * Pipeline fixture resets the global toolchain, pipeline, program and panel state and loads the
 * shipped library; table tests call SetUp again per case so each case is a fresh build. Most tests
 * use the recording view, generator and brick of pipeline_fakes.h, some the real grafoGenerator()
 * over golden programs. Results are read from the globals tc(), ps(), program::prog() and
 * panels(), and a download-only request depends on the image an earlier build left.
 */
#include "program/panels.h"
#include "goldenprograms.h"
#include "pipeline_fakes.h"

#include "toolchain/assembler.h"
#include "toolchain/expander.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/sourcefile.h"
#include "toolchain/state.h"

#include "common/codepage.h"
#include "common/syscallspy.h"
#include "common/services.h"
#include "common/textfile.h"
#include "editor/globalcfg.h"
#include "editor/library.h"
#include "program/messages.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

using namespace toolchain;
using testing_support::ScriptedMessages;
using testing_support::TempCacheHome;
using testing_support::TempProgramFolder;
using testing_support::VirtualClock;

namespace {

// Members are built before SetUp and outlive every pipeline a test makes; folder is where sources
// go unless a test moves the program folder, cache is the user's private folder, and boxes
// collects the message boxes shown.
class Pipeline : public ::testing::Test {
protected:
    // Also run again by each case of a table: every case starts as a fresh build.
    void SetUp() override
    {
        // The global states are cleared before the library is loaded, so the load is what sets
        // tc().LibBrickMem; the assertion pins it to 255, the bound the memory cases below count
        // on.
        resetToolchainState();
        resetPipelineState();
        program::resetProgramState();
        program::resetPanels();
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        ASSERT_EQ(tc().LibBrickMem, 255);
    }

    // A main sheet of `blocks` records; the fake generator gives one NOP (1 byte) each.
    static void program(int blocks)
    {
        // Only the first `blocks` records get Type 12; the next keeps Type 0, where generation of
        // the main sheet stops, so with the default fake text program(3) gives a 3-byte image.
        for (int i = 0; i < blocks; ++i)
            program::prog().ProgGrafos[i].Type = 12;
    }

    // A fresh build of `editorText` from the source editor, as every case of a table.
    bool buildFresh(const QString &editorText, int16_t request)
    {
        // Resets the view and brick but not gen, so a text hook or call log set earlier carries
        // over into the new build.
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        ps().EditSource = editorText;
        return build(request);
    }

    // No file can be made in the user's private folder, by root either.
    void privateFolderIsAFile() { ASSERT_TRUE(common::writeWholeFile(cache.folder(), "x").ok()); }
    // A program folder below a regular file cannot be written, by root either.
    void programFolderCannotBeWritten()
    {
        ASSERT_TRUE(common::writeWholeFile(folder.file("file"), "x").ok());
        common::setProgramFolder(folder.file("file/program"));
    }

    // A new BuildPipeline per call over the fixture's view, gen and brick; where given, the
    // config's two callables tell whether the source is kept and the title it is named after, as
    // the {keep, title} cases show.
    bool build(int16_t request, BuildConfig config = {})
    {
        BuildPipeline pipeline(view, gen, brick, std::move(config));
        return pipeline.run(request);
    }

    TempProgramFolder folder;
    TempCacheHome cache;
    VirtualClock clock;
    ScriptedMessages boxes;
    // Tests reassign view, gen and brick to clear what they recorded; the objects themselves stay,
    // so a pipeline built earlier keeps referring to them.
    FakeView view;
    FakeGenerator gen;
    FakeBrick brick;
};

// The tests take each NOP to assemble to the byte 0x01, so nops(n) is the image of n NOP lines.
QByteArray nops(int n) { return QByteArray(n, '\x01'); }

// A plain test without the fixture: compiCaption and compiStep depend only on the request, and the
// step is compared within 1e-4 because 100/3 has no exact double.
TEST(PipelineTexts, CaptionAndStepFollowTheRequestBits)
{
    struct Case {
        int16_t request;
        const char *caption;
        double step;
    };
    const Case cases[] = {
        {3, "Compilar Grafos, Generar Codigo", 100.0 / 3},
        {4, "Enviar Codigo al Ladrillo", 100},
        {15, "Compilar Grafos, Generar Codigo, Enviar Codigo y Correr Programa", 20},
        {18, "Generar Codigo", 100},
        {30, "Generar Codigo, Enviar Codigo y Correr Programa", 100.0 / 3},
        {1, "Compilar Grafos", 50},
        {8, "Correr Programa", 100},
        {12, "Enviar Codigo al Ladrillo y Correr Programa", 50},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(compiCaption(c.request), QString::fromLatin1(c.caption)) << c.request;
        EXPECT_NEAR(compiStep(c.request), c.step, 1e-4) << c.request;
    }
}

// With store false the name is always SysTemp.src; otherwise a final ".gtf" in any letter case
// becomes ".src" and any other title gets ".src" appended: "robot.GtF" gives "robot.src", "gtf"
// with no dot gives "gtf.src", "prog.gtf2" gives "prog.gtf2.src".
TEST(PipelineTexts, GeneratedFileName)
{
    struct Case {
        bool store;
        const char *title;
        const char *name;
    };
    const Case cases[] = {
        {false, "Mi Programa.gtf", "SysTemp.src"},
        {true, "Mi Programa.gtf", "Mi Programa.src"},
        {true, "robot.GtF", "robot.src"},
        {true, ".gtf", ".src"},
        {true, "gtf", "gtf.src"},
        {true, "abc", "abc.src"},
        {true, "prog.txt", "prog.txt.src"},
        {true, "prog.gtf2", "prog.gtf2.src"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(generatedSourceName(c.store, QString::fromLatin1(c.title)), QString::fromLatin1(c.name))
            << c.title;
}

// A nonzero brick size is shown plain; a zero one falls back to the library size in parentheses,
// and -1 is printed as it is.
TEST(PipelineTexts, MemoryPanelPrefersTheBricksOwnSize)
{
    EXPECT_EQ(program::memoryPanelText(42, 200, 255), QStringLiteral("Memoria: 42/200"));
    EXPECT_EQ(program::memoryPanelText(42, 0, 255), QStringLiteral("Memoria: 42/(255)"));
    EXPECT_EQ(program::memoryPanelText(0, 0, -1), QStringLiteral("Memoria: 0/(-1)"));
}

// Each case reruns SetUp and makes five records, and the editor text holds five NOPs, so flowchart
// and editor requests build the same 5-byte image.
TEST_F(Pipeline, EveryRequestRunsItsStages)
{
    struct Case {
        const char *name;
        int16_t before; // a build run first, 0 for none
        int16_t request;
        QStringList statuses;
        std::vector<int> progress;
        bool sent;
        bool ran;
        QStringList errors;
    };
    const QStringList generate = {"Abriendo Libreria...", "Compilando Grafos...", "Compilando Fuente..."};
    // For request 15 the progress goes 20, 40, 60 through generation, then 0, 3, 6, 10 for the
    // send, the same as request 4 alone, and the start adds one more 10.
    const Case cases[] = {
        {"compile", 0, 3, generate + QStringList{"Terminado!"}, {33, 67, 100}, false, false, {}},
        {"compile, send and run", 0, 15,
         generate + QStringList{"Enviando...", "Listo!", "Terminado!"}, {20, 40, 60, 0, 3, 6, 10, 10}, true, true,
         {}},
        {"send after compile", 3, 4, {"Enviando...", "Terminado!"}, {0, 3, 6, 10}, true, false, {}},
        {"editor compile", 0, 18, {"Compilando Fuente...", "Terminado!"}, {100}, false, false, {}},
        {"editor compile, send and run", 0, 30, {"Compilando Fuente...", "Enviando...", "Listo!", "Terminado!"},
         {33, 0, 3, 6, 10, 10}, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        program(5);
        ps().EditSource = QStringLiteral("    NOP\r\n    NOP\r\n    NOP\r\n    NOP\r\n    NOP");
        // The "send after compile" case builds with request 3 first, since a download-only request
        // needs the image an earlier build left.
        if (c.before) {
            ASSERT_TRUE(build(c.before));
        }
        // Only recorded output is cleared; the brick's other counters and the earlier build's
        // image are kept.
        view = FakeView();
        brick.sent.clear();
        brick.runs = 0;

        ASSERT_TRUE(build(c.request));
        EXPECT_EQ(view.caption, compiCaption(c.request));
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.progress, c.progress);
        EXPECT_EQ(view.errors, c.errors);
        // Five NOP bytes plus three zero bytes of packet padding: (5 + 3) / 4 * 4 = 8.
        EXPECT_EQ(brick.sent, c.sent ? QByteArray(nops(5) + QByteArray(3, '\0')) : QByteArray());
        EXPECT_EQ(brick.runs, c.ran ? 1 : 0);
        // A run without error closes the window itself: it is hidden, nothing waits for "Cerrar",
        // CompiMode returns to CompiFinished and no message box appears.
        EXPECT_TRUE(view.hidden);
        EXPECT_EQ(view.closeWaits, 0);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// Main-sheet records come first, then subroutine sheets in index order (2 before 8), each line
// tagged with its sheet by the text hook; the main sheet stops at its first Type 0 record, so
// ProgGrafos[4] never appears.
TEST_F(Pipeline, GenerationWritesTheSheetsInOrderAndTheTrailer)
{
    program(3);
    program::prog().ProgGrafos[4].Type = 12; // after the Type 0 record: never generated
    program::prog().SubGrafos[2][0].Type = 17;
    program::prog().SubGrafos[2][0].Subtype = 15;
    program::prog().SubGrafos[8][0].Type = 12;
    gen.text = [](const program::GrafoRecord &, int16_t sheet) {
        return QByteArray("    NOP ;") + QByteArray::number(sheet) + "\r\n";
    };
    brick.brickMem = 200;
    // The config keeps the source and names it after "Robot.GTF", so it is written as Robot.src in
    // the program folder instead of SysTemp.src.
    ASSERT_TRUE(build(3, {[] { return true; }, [] { return QStringLiteral("Robot.GTF"); }}));

    // Five lines, one per generated record, then the trailer: an empty line and an END line.
    const QByteArray expected = "    NOP ;0\r\n    NOP ;0\r\n    NOP ;0\r\n    NOP ;2\r\n    NOP ;8\r\n"
                                "\r\n            END\r\n";
    EXPECT_EQ(ps().GenSource, expected);
    EXPECT_EQ(common::readWholeFile(folder.file("Robot.src")), expected);
    EXPECT_FALSE(QFile::exists(folder.file("SysTemp.src")));
    EXPECT_GT(gen.libraryBytes, 0);
    // Five assembled bytes over the brick's own size of 200.
    EXPECT_EQ(program::panels().text[5], QStringLiteral("Memoria: 5/200"));
    EXPECT_EQ(tc().ProgCounter, 5);
}

// A send or a start that failed says so until "Cerrar" is clicked, never "Terminado!".
TEST_F(Pipeline, DownloadFailuresAreNeverReportedAsSuccess)
{
    struct Case {
        const char *name;
        std::function<void(FakeBrick &)> brickState;
        QStringList tail; // statuses after "Compilando Fuente..."
        QStringList errors;
        int ends;
        int runs;
    };
    // The number in the error label tells the failures apart: (2) for any failure up to ending the
    // transfer, (1) when only the start is refused; ends and runs show how far the calls got.
    const Case cases[] = {
        {"link not ready", [](FakeBrick &b) { b.ready = false; }, {"Enviando...", "Error al Enviar Programa!"},
         {"Error de Conexion! (2)"}, 0, 0},
        {"packet unanswered", [](FakeBrick &b) { b.sendOk = false; }, {"Enviando...", "Error al Enviar Programa!"},
         {"Error de Conexion! (2)"}, 0, 0},
        {"end refused", [](FakeBrick &b) { b.endOk = false; }, {"Enviando...", "Error al Enviar Programa!"},
         {"Error de Conexion! (2)"}, 1, 0},
        {"start refused", [](FakeBrick &b) { b.runOk = false; }, {"Enviando...", "Error al ejecutar!"},
         {"Error de Conexion! (1)"}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        // Each case breaks one brick call on a fresh FakeBrick, then runs a full request 15 over
        // six records.
        c.brickState(brick);
        program(6);
        ASSERT_TRUE(build(15));
        // mid(3) skips the three generation statuses, leaving only what the send and the start
        // showed.
        EXPECT_EQ(view.statuses.mid(3), c.tail);
        EXPECT_EQ(view.errors, c.errors);
        EXPECT_EQ(brick.ends, c.ends);
        EXPECT_EQ(brick.runs, c.runs);
        // No timer takes the window away.
        EXPECT_TRUE(brick.waits.empty());
        EXPECT_EQ(view.exitShown, 1);
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_FALSE(ps().running);
    }
}

TEST_F(Pipeline, SizeAndMemoryChecks)
{
    struct Case {
        const char *name;
        int blocks;
        int16_t libBrickMem;
        bool autoConnect;
        bool connectOk;
        int16_t request;
        QStringList tail; // statuses after the stages of generation
        QStringList errors;
        int connects;
        bool sent;
    };
    // LibBrickMem is set after SetUp loaded 255. A value of 0 refuses even 5 bytes; 300 over 255
    // is refused before any send; with 400 the memory check passes but the send reports the image
    // out of memory and sends nothing. With AutoConnect, 128 bytes start a connection and 129 do
    // not, a failed connection still lets the download be tried, and a 1-byte image is refused as
    // having no code.
    const Case cases[] = {
        {"library without BRICKMEM", 5, 0, false, true, 3,
         {"El Programa Excede la Memoria Disponible! (5)", "Terminado!"}, {"Error de Espacio de Memoria"}, 0, false},
        {"image beyond the library", 300, 255, false, true, 15,
         {"El Programa Excede la Memoria Disponible! (300)", "Terminado!"}, {"Error de Espacio de Memoria"}, 0, false},
        {"image beyond a packet address", 300, 400, false, true, 15,
         {"Enviando...", "Programa Fuera de Memoria!", "Error al Enviar Programa!"}, {"Error de Conexion! (2)"}, 0,
         false},
        {"automatic connection", 128, 255, true, true, 15,
         {"Iniciando Conexion con el Ladrillo...", "Enviando...", "Listo!", "Terminado!"}, {}, 1, true},
        {"automatic connection fails, download still tried", 128, 255, true, false, 15,
         {"Iniciando Conexion con el Ladrillo...", "Enviando...", "Listo!", "Terminado!"}, {}, 1, true},
        {"too large to connect automatically", 129, 255, true, true, 15, {"Enviando...", "Listo!", "Terminado!"}, {},
         0, true},
        {"image of one byte", 1, 255, true, true, 15, {"El Programa no Genera Codigo para este Ladrillo!"},
         {"Programa Sin Codigo"}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        brick.connectOk = c.connectOk;
        tc().LibBrickMem = c.libBrickMem;
        program::prog().AutoConnect = c.autoConnect;
        program(c.blocks);
        ASSERT_TRUE(build(c.request));
        EXPECT_EQ(view.statuses.mid(3), c.tail);
        EXPECT_EQ(view.errors, c.errors);
        EXPECT_EQ(brick.connects, c.connects);
        EXPECT_EQ(!brick.sent.isEmpty(), c.sent);
        // The build waits for "Cerrar" exactly when the case expects an error label.
        EXPECT_EQ(view.closeWaits, c.errors.isEmpty() ? 0 : 1);
        // After a connection attempt the brick panel shows modelText() on success or "Ninguno" on
        // failure, and the first wait asked of the brick is 300 ms.
        if (c.connects) {
            EXPECT_EQ(program::panels().text[2],
                      c.connectOk ? QStringLiteral("Ladrillo: K3 Edu") : QStringLiteral("Ladrillo: Ninguno"));
            EXPECT_EQ(brick.waits.front(), 300);
        }
    }
}

// An image past the assembler's bound, or one line of more bytes than 16 bits count,
// is reported by the memory check alone: no send was tried, so no send failed.
TEST_F(Pipeline, AnImageTooLargeIsReportedOnlyByTheMemoryCheck)
{
    struct Case {
        const char *name;
        QString source;
        int size;
    };
    // 2100 items of "1" make one DB line of 2100 bytes, past the assembler's bound; the DS string
    // of 33001 characters is one line larger than a signed 16-bit count's 32767.
    QStringList items;
    for (int i = 0; i < 2100; ++i)
        items << QStringLiteral("1");
    const Case cases[] = {
        {"past the bound", QStringLiteral("    DB ") + items.join(u','), 2100},
        {"one line past 32767 bytes", QStringLiteral("    DS '") + QString(33001, u'x') + u'\'', 33001},
    };
    for (const Case &c : cases) {
        // Request 18 only compiles the editor text and 30 also sends and runs; both stop at the
        // memory check, whose status gives the real size.
        for (int16_t request : {18, 30}) {
            SCOPED_TRACE(testing::Message() << c.name << ", request " << request);
            ASSERT_TRUE(buildFresh(c.source, request));
            const QString memory = QStringLiteral("El Programa Excede la Memoria Disponible! (%1)").arg(c.size);
            EXPECT_EQ(view.statuses, (QStringList{"Compilando Fuente...", memory, "Terminado!"}));
            EXPECT_EQ(view.errors, QStringList{"Error de Espacio de Memoria"});
            EXPECT_EQ(view.closeWaits, 1);
            EXPECT_TRUE(brick.sent.isEmpty());
            EXPECT_EQ(brick.runs, 0);
            EXPECT_TRUE(boxes.shown.isEmpty());
        }
    }
}

// A build whose image is no program for the brick (none at all, with a library that
// failed its check and so gives no block any code) says so and waits for "Cerrar": it
// never ends with "Terminado!", and nothing reaches the brick, then or by a later "Grabar".
TEST_F(Pipeline, ABuildThatMakesNoImageSaysSoAndSendsNothing)
{
    const QString status = QStringLiteral("El Programa no Genera Codigo para este Ladrillo!");
    // The explanation the window shows: the compiled size, the 2-byte minimum, and a hint naming
    // the library for flowchart builds and the source text for editor builds.
    const auto why = [](int size, const char *check) {
        return QStringLiteral("El programa compilado ocupa %1 bytes.\r\n"
                              "El ladrillo solo recibe programas de 2 bytes o mas:\r\n")
                   .arg(size) +
               QString::fromLatin1(check);
    };
    const QString library = QStringLiteral("revise la Libreria en Configuracion (Compilador).");
    const QString text = QStringLiteral("revise el Codigo Fuente.");
    struct Case {
        const char *name;
        std::function<void()> before; // the library and the program
        QString editorText;
        bool realGenerator;
        int16_t request;
        int size;
        QString check;
    };
    // Sets a control code that CheckLibControlCode rejects; with such a library, as the test's
    // heading says, the real generator gives no block any code.
    const auto failedItsCheck = [] {
        tc().LibControlCode = QStringLiteral("0000000000000000");
        ASSERT_FALSE(CheckLibControlCode());
    };
    // The fake generator then returns no text for any record, so the image stays empty.
    const auto noCode = [this] { gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray(); }; };
    const Case cases[] = {
        {"a library that failed its check, compiled", failedItsCheck, {}, true, 3, 0, library},
        {"a library that failed its check, compiled, sent and run", failedItsCheck, {}, true, 15, 0, library},
        {"blocks without code", noCode, {}, false, 15, 0, library},
        {"a program of one byte", [] { program(1); }, {}, false, 15, 1, library},
        {"an empty editor text, compiled", [] {}, QString(), false, 18, 0, text},
        {"an editor text of comments, compiled, sent and run", [] {}, QStringLiteral("; nada\r\n"), false, 30, 0,
         text},
        {"an editor text of one byte, compiled, sent and run", [] {}, QStringLiteral("    NOP\r\n"), false, 30, 1,
         text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        // gen is replaced too, since a noCode case leaves its empty-text hook behind.
        gen = FakeGenerator();
        // AutoConnect is on, yet connects must stay 0: no connection is tried for an image under 2
        // bytes.
        program::prog().AutoConnect = true;
        ps().EditSource = c.editorText;
        c.before();
        // Chooses the real or the fake generator per case; each run gets its own BuildPipeline
        // over the same view and brick.
        const auto run = [&](int16_t request) {
            BuildPipeline pipeline(view, c.realGenerator ? grafoGenerator() : gen, brick);
            return pipeline.run(request);
        };
        ASSERT_TRUE(run(c.request));
        // ProgCounter is the size the message reports: 0 or 1 here, both under the 2 bytes the
        // brick takes.
        EXPECT_EQ(tc().ProgCounter, c.size);
        EXPECT_EQ(view.statuses.last(), status);
        EXPECT_FALSE(view.statuses.contains(QStringLiteral("Terminado!")));
        EXPECT_EQ(view.errors, QStringList{"Programa Sin Codigo"});
        EXPECT_EQ(view.messages, why(c.size, qPrintable(c.check)));
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(brick.connects, 0);
        EXPECT_EQ(brick.runs, 0);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_TRUE(boxes.shown.isEmpty());

        // "Grabar" of that image says the same.
        view = FakeView();
        ps().EditSource = c.editorText;
        // Download only, keeping the editor bit of the first request so Grabar looks at the same
        // kind of source; the stored image is refused with the no-code status and nothing else.
        ASSERT_TRUE(run(int16_t(CompiDownload | (c.request & CompiFromEditor))));
        EXPECT_EQ(view.statuses, QStringList{status});
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(brick.connects, 0);
    }
}

TEST_F(Pipeline, OpenSubroutineSkipsAssemblyAndDownload)
{
    // A start record without its end (Type 17, Subtype 13, counted by FakeGenerator) makes the
    // build skip assembly, so "Compilando Fuente..." never appears and the 300 left in ProgCounter
    // is what the memory check reports. NoSintaxis 1 leaves out only the status about the
    // unfinished subroutine.
    for (uint8_t noSintaxis : {0, 1}) {
        SCOPED_TRACE(noSintaxis);
        SetUp();
        view = FakeView();
        program::prog().NoSintaxis = noSintaxis;
        program(2);
        program::prog().SubGrafos[1][0].Type = 17;
        program::prog().SubGrafos[1][0].Subtype = 13; // a start without its end
        tc().ProgCounter = 300; // the previous assembly's size is still checked
        ASSERT_TRUE(build(15));
        QStringList expected = {"Abriendo Libreria...", "Compilando Grafos...",
                                "El Programa Excede la Memoria Disponible! (300)"};
        if (noSintaxis == 0)
            expected << "Una o Varias Subrutinas No Tienen Final!";
        expected << "Terminado!";
        EXPECT_EQ(view.statuses, expected);
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(brick.connects, 0);
    }
}

// A time longer than its placeholder holds (a program file's steering time or time-out)
// stops the build once the source is written: nothing is assembled or sent, and the
// window says which and why until "Cerrar".
TEST_F(Pipeline, ATimeItsPlaceholderCannotHoldStopsTheBuild)
{
    const QString steering = QStringLiteral("Tiempo de activacion de la direccion: 3000 mSegs.\r\n"
                                            "El programa solo puede activarla hasta 2550 mSegs:\r\n"
                                            "corrija el tiempo en Configuracion (Motores).");
    const QString count = QStringLiteral("TimeOut para Conteo de Pulsos: 30000 mSegs.\r\n"
                                         "La Libreria solo puede esperarlo hasta 2550 mSegs:\r\n"
                                         "corrija el tiempo en Configuracion (Sensores).");
    // Each HeldSettings field caps one setting, and the program below exceeds every cap (MotorTime
    // 3000 over 2550, SenseTO 26000 over 25500, CountTO 30000 over 2550, MotorSpin 30000 over
    // 25500, SetLuz 251 over 250, DirMode 2 over 1), so a case checks only the caps it sets. With
    // two exceeded, the status names the steering type before its time and the steering time
    // before the count time-out, and the messages list both, joined by a line break.
    const struct {
        const char *what;
        HeldSettings held;
        const char *status;
        QString messages;
    } cases[] = {
        {"the steering time", {.motorTime = 2550}, "Tiempo de Direccion Fuera de Rango!", steering},
        {"a sensor wait's time-out", {.senseTO = 25500}, "Tiempo de TimeOut Fuera de Rango!",
         QStringLiteral("TimeOut para Esperas de Sensores: 26000 mSegs.\r\n"
                        "La Libreria solo puede esperarlo hasta 25500 mSegs:\r\n"
                        "corrija el tiempo en Configuracion (Sensores).")},
        {"a count's time-out", {.countTO = 2550}, "Tiempo de TimeOut Fuera de Rango!", count},
        {"the 45° time", {.motorSpin = 25500}, "Tiempo de Giro Fuera de Rango!",
         QStringLiteral("Tiempo de Giro de 45°: 30000 mSegs.\r\n"
                        "La Libreria solo puede esperarlo hasta 25500 mSegs:\r\n"
                        "corrija el tiempo en Configuracion (Motores).")},
        {"the light reference", {.setLuz = 250}, "Referencia de Luz Fuera de Rango!",
         QStringLiteral("Referencia de Luz: 251.\r\n"
                        "Un nivel va de 0 a 245, y 246 a 250 son los contenedores:\r\n"
                        "corrija la referencia en Configuracion (Sensores).")},
        {"both", {.motorTime = 2550, .countTO = 2550}, "Tiempo de Direccion Fuera de Rango!",
         steering + QStringLiteral("\r\n") + count},
        {"the steering type", {.dirMode = 1}, "Tipo de Direccion Fuera de Rango!",
         QStringLiteral("Tipo de Direccion: 2.\r\n"
                        "Solo hay Tipo Robot (0) y Tipo Auto (1):\r\n"
                        "elija el tipo en Configuracion (Motores).")},
        {"the steering type and its time", {.motorTime = 2550, .dirMode = 1}, "Tipo de Direccion Fuera de Rango!",
         QStringLiteral("Tipo de Direccion: 2.\r\n"
                        "Solo hay Tipo Robot (0) y Tipo Auto (1):\r\n"
                        "elija el tipo en Configuracion (Motores).\r\n") +
             steering},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        // The program folder is set again so SysTemp.src can be looked for there after the
        // refusal.
        common::setProgramFolder(folder.path());
        program(3);
        program::prog().Settings.MotorTime = 3000;
        program::prog().Settings.SenseTO = 26000;
        program::prog().Settings.CountTO = 30000;
        program::prog().Settings.MotorSpin = 30000;
        program::prog().Settings.SetLuz = 251;
        program::prog().Settings.DirMode = 2;
        gen.held = c.held;
        ASSERT_TRUE(build(15));
        EXPECT_EQ(view.statuses, (QStringList{"Abriendo Libreria...", "Compilando Grafos...", c.status}));
        EXPECT_EQ(view.errors, QStringList{"Error de Configuracion"});
        EXPECT_EQ(view.messages, c.messages);
        EXPECT_EQ(view.exitShown, 1);
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        // The source is written before the check stops the build; nothing after it runs, so
        // ProgCounter stays 0 and no image is marked ready.
        EXPECT_TRUE(QFileInfo::exists(folder.file("SysTemp.src")));
        EXPECT_EQ(tc().ProgCounter, 0);
        EXPECT_FALSE(ps().imageReady);
        EXPECT_EQ(brick.connects, 0);
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(brick.runs, 0);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_FALSE(ps().running);
        EXPECT_TRUE(boxes.shown.isEmpty());

        // Within what the placeholders hold the same program builds and runs.
        view = FakeView();
        // A default HeldSettings refuses none of these settings, so the same program now builds
        // and is started once.
        gen.held = {};
        ASSERT_TRUE(build(15));
        EXPECT_TRUE(view.errors.isEmpty());
        EXPECT_EQ(brick.runs, 1);
    }
}

// The real generator: a stored time runs as the settings dialog shows it with the library
// in use, or the build stops where the dialog marks it; for the shipped library, which
// waits the time-outs in tenths, and for one that waits them in hundredths.
TEST_F(Pipeline, TimesBuildAsTheSettingsDialogShowsThem)
{
    auto shipped = common::readWholeFile(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB"));
    ASSERT_TRUE(shipped);
    QByteArray inHundredths = *shipped;
    // The hundredths variant swaps both TOUT time-out lines for TOUTC on the ...10 names; the
    // assertion confirms no ...100 name is left, so that library waits both time-outs in
    // hundredths only.
    inHundredths.replace("TOUT _GLOBAL_SENSE100_TO", "TOUTC _GLOBAL_SENSE10_TO")
        .replace("TOUT _GLOBAL_COUNT100_TO", "TOUTC _GLOBAL_COUNT10_TO");
    ASSERT_FALSE(inHundredths.contains("_GLOBAL_SENSE100_TO") || inHundredths.contains("_GLOBAL_COUNT100_TO"));
    const QString hundredthsLibrary = folder.file("Centesimas.LIB");
    ASSERT_TRUE(common::writeWholeFile(hundredthsLibrary, inHundredths).ok());

    constexpr int kRefused = -1;
    // kRefused marks a library that must refuse the build. Example row: a sensor time-out of 250
    // and a count time-out of 1 are waited 200 and 100 ms in tenths, 250 and 10 ms in hundredths.
    const struct {
        int16_t motorTime, senseTO, countTO;
        // What the sensor wait and the count wait, in ms, or kRefused.
        int tenthsSense, tenthsCount, hundredthsSense, hundredthsCount;
    } cases[] = {
        {400, 0, 1000, 0, 1000, 0, 1000},
        {400, 250, 1, 200, 100, 250, 10},
        {400, 2550, 2555, 2600, 2600, 2550, kRefused},
        {400, 25000, 25549, 25000, 25500, kRefused, kRefused},
        {400, 30000, 0, kRefused, 0, kRefused, 0},
        {3000, 250, 1000, kRefused, kRefused, kRefused, kRefused},
    };
    const struct {
        const char *name;
        QString path;
        program::TimeOutWait wait;
    } libraries[] = {{"tenths", QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB"), {100, 100}},
                     {"hundredths", hundredthsLibrary, {10, 10}}};
    for (const auto &lib : libraries) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2, %3, %4").arg(lib.name).arg(c.motorTime).arg(c.senseTO).arg(c.countTO)
                             .toStdString());
            SetUp();
            view = FakeView();
            // The library is loaded again after SetUp, which loads the shipped one.
            ASSERT_TRUE(loadCompLib(lib.path).ok());
            const LoadedTemplates templates(tc().libBytes);
            const program::TimeOutWait senseWait = timeOutWait(templates, program::TimeOut::Sense);
            const program::TimeOutWait countWait = timeOutWait(templates, program::TimeOut::Count);
            // timeOutWait gives a step of 100 ms for the shipped library and 10 ms for the
            // hundredths one, for both waits.
            EXPECT_EQ(senseWait, lib.wait);
            EXPECT_EQ(countWait, lib.wait);
            using namespace testing_support::commit;
            testing_support::loadGoldenProgram({"times",
                                                [&](program::ProgramSettings &s) {
                                                    s.DirMode = 1;
                                                    s.MotorTime = c.motorTime;
                                                    s.SenseTO = c.senseTO;
                                                    s.CountTO = c.countTO;
                                                },
                                                [] {
                                                    return testing_support::Sheets{
                                                        {0, {start(), sensorWait(12, 12), input(10, 10, 1), turn(13),
                                                             end(10)}}};
                                                }});
            BuildPipeline pipeline(view, grafoGenerator(), brick);
            ASSERT_TRUE(pipeline.run(3));

            const bool tenths = lib.wait.stepMs == 100;
            const int sense = tenths ? c.tenthsSense : c.hundredthsSense;
            const int count = tenths ? c.tenthsCount : c.hundredthsCount;
            // The dialog's marks say what does not build.
            const auto stopsBuild = [](const editor::TimeOpenState &opened) {
                return opened.mark.contains(QStringLiteral("no se compila"));
            };
            // A row is refused exactly when one of the three dialog states is marked "no se
            // compila", so the dialog and the build agree.
            const bool marked = stopsBuild(editor::motorTimeOpenState(c.motorTime)) ||
                                stopsBuild(editor::timeOutOpenState(c.senseTO, senseWait)) ||
                                stopsBuild(editor::timeOutOpenState(c.countTO, countWait));
            if (sense == kRefused || count == kRefused) {
                EXPECT_TRUE(marked);
                EXPECT_EQ(view.errors, QStringList{"Error de Configuracion"});
                EXPECT_EQ(tc().ProgCounter, 0);
                continue;
            }
            EXPECT_FALSE(marked);
            EXPECT_TRUE(view.errors.isEmpty()) << view.messages.toStdString();
            EXPECT_TRUE(ps().imageReady);
            QList<int> waited;
            // Each TOUT argument counts hundreds of ms and each TOUTC argument tens, so a wait of
            // 2600 ms reads back from TOUT 26; split() on an empty line still gives one word, so
            // words[0] always exists.
            for (const QByteArray &line : ps().GenSource.split('\n')) {
                const QList<QByteArray> words = line.simplified().split(' ');
                if (words[0] == "TOUT" || words[0] == "TOUTC")
                    waited << words.value(1).toInt() * (words[0] == "TOUT" ? 100 : 10);
            }
            EXPECT_EQ(waited, (QList<int>{sense, count}));
            // As the dialog shows them.
            EXPECT_EQ(editor::timeOutOpenState(c.senseTO, senseWait).text.toInt(), sense);
            EXPECT_EQ(editor::timeOutOpenState(c.countTO, countWait).text.toInt(), count);
        }
    }
}

// The real generator: a robot's turn waits the 45° time as the dialog shows it, and a
// light block reads the light reference as the dialog shows it; beyond what the library
// waits, or a code that names no reference, the build stops where the dialog marks it.
// A program that reads neither builds.
TEST_F(Pipeline, TheFortyFiveDegreeTimeAndTheLightBuildAsTheDialogShowsThem)
{
    constexpr int kRefused = -1;
    // A 45° time of 25549 is waited as 25500 and 25550 is refused; a light reference of 251 is
    // refused while 250 builds; the last row's values are out of range but no block reads them, so
    // it builds.
    const struct {
        int16_t motorSpin;
        uint8_t setLuz;
        bool reads;
        int waited; // ms of each 45° wait, or kRefused
        const char *status;
    } cases[] = {
        {850, 150, true, 800, nullptr},
        {12049, 150, true, 12000, nullptr},
        {25549, 250, true, 25500, nullptr},
        {25550, 150, true, kRefused, "Tiempo de Giro Fuera de Rango!"},
        {800, 251, true, kRefused, "Referencia de Luz Fuera de Rango!"},
        {30000, 255, false, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.motorSpin << " " << int(c.setLuz));
        SetUp();
        view = FakeView();
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        using namespace testing_support::commit;
        testing_support::loadGoldenProgram({"spin and light",
                                            [&](program::ProgramSettings &s) {
                                                s.MotorSpin = c.motorSpin;
                                                s.SetLuz = c.setLuz;
                                            },
                                            [&] {
                                                if (!c.reads)
                                                    return testing_support::Sheets{
                                                        {0, {start(), motor(10, true, true), end(10)}}};
                                                return testing_support::Sheets{
                                                    {0, {start(), sensorWait(12, 12), turn(13), end(10)}}};
                                            }});
        BuildPipeline pipeline(view, grafoGenerator(), brick);
        ASSERT_TRUE(pipeline.run(3));

        // The dialog states are computed from the library the build used.
        const LoadedTemplates templates(tc().libBytes);
        const editor::TimeOpenState spin = editor::motorSpinOpenState(c.motorSpin, spinWait(templates));
        const editor::LightOpenState light = editor::setLuzOpenState(c.setLuz);
        const bool marked =
            spin.mark.contains(QStringLiteral("no se compila")) || light.mark.contains(QStringLiteral("no se compila"));
        if (c.waited == kRefused) {
            EXPECT_TRUE(marked);
            EXPECT_EQ(view.statuses.value(2), QString::fromLatin1(c.status));
            EXPECT_EQ(view.errors, QStringList{"Error de Configuracion"});
            EXPECT_EQ(tc().ProgCounter, 0);
            continue;
        }
        EXPECT_TRUE(view.errors.isEmpty()) << view.messages.toStdString();
        EXPECT_TRUE(ps().imageReady);
        // A program that reads neither setting only has to build; its dialog marks are not
        // checked.
        if (!c.reads)
            continue;
        EXPECT_FALSE(marked);
        QList<int> waits;
        // Each WAITD argument counts hundreds of ms, so the 12049 row, expected as 12000, appears
        // as WAITD 120.
        for (const QByteArray &line : ps().GenSource.split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words[0] == "WAITD")
                waits << words.value(1).toInt() * 100;
        }
        // A turn on one wheel waits four 45° times.
        EXPECT_EQ(waits, QList<int>(4, c.waited));
        EXPECT_EQ(spin.text.toInt(), c.waited);
    }
}

// A library like the shipped one whose templates read no steering type: only a route's
// steps follow it.
QByteArray libraryReadingNoSteeringType()
{
    auto shipped = common::readWholeFile(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB"));
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function returning a
    // value; an unread file gives empty bytes.
    EXPECT_TRUE(shipped);
    QByteArray bytes = shipped.value_or(QByteArray());
    // Every "DB _GLOBAL_DIRMODE" becomes "DB 0", and the check confirms no other use of the name
    // is left.
    bytes.replace("DB _GLOBAL_DIRMODE", "DB 0");
    EXPECT_FALSE(bytes.contains("_GLOBAL_DIRMODE"));
    return bytes;
}

// The real generator: the steering type runs as the dialog shows it, and a file's type
// that is neither stops the build of a program that reads it, where the dialog marks
// it: the shipped library's header reads it, and a route's steps.
TEST_F(Pipeline, TheSteeringTypeBuildsAsTheDialogShowsIt)
{
    const QString readingNone = folder.file("SinTipo.LIB");
    ASSERT_TRUE(common::writeWholeFile(readingNone, libraryReadingNoSteeringType()).ok());
    const QString shipped = QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB");
    // What the route's straight step drives: both motors of a robot, a vehicle's drive motor.
    const char *const robot = "MFWD 6";
    const char *const vehicle = "MFWD 2";
    // With the shipped library a stored 2 or 255 is refused even without a route, since its header
    // reads the type; with the library reading no steering type only a route makes them refuse,
    // and without one the build goes through.
    const struct {
        uint8_t stored;
        QString library;
        bool route;
        const char *runs; // the route's first motor line, "" without a route; null: refused
    } cases[] = {
        {0, shipped, true, robot},       {1, shipped, true, vehicle},    {2, shipped, true, nullptr},
        {255, shipped, false, nullptr},  {0, readingNone, true, robot},  {1, readingNone, true, vehicle},
        {2, readingNone, true, nullptr}, {255, readingNone, true, nullptr}, {2, readingNone, false, ""},
        {255, readingNone, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.stored) << " " << c.library.toStdString() << " route " << c.route);
        SetUp();
        view = FakeView();
        ASSERT_TRUE(loadCompLib(c.library).ok());
        using namespace testing_support::commit;
        testing_support::loadGoldenProgram({"steering", [&](program::ProgramSettings &s) { s.DirMode = c.stored; },
                                            [&] {
                                                if (!c.route)
                                                    return testing_support::Sheets{
                                                        {0, {start(), motor(10, true, true), end(10)}}};
                                                return testing_support::Sheets{
                                                    {0, {start(), path(0, {TourStep{5, 12, 10}}), end(10)}}};
                                            }});
        BuildPipeline pipeline(view, grafoGenerator(), brick);
        ASSERT_TRUE(pipeline.run(3));

        const bool marked = editor::dirModeOpenState(c.stored).mark.contains(QStringLiteral("no se compila"));
        if (!c.runs) {
            EXPECT_TRUE(marked);
            EXPECT_EQ(view.statuses.value(2), QStringLiteral("Tipo de Direccion Fuera de Rango!"));
            EXPECT_EQ(view.errors, QStringList{"Error de Configuracion"});
            EXPECT_TRUE(view.messages.startsWith(QStringLiteral("Tipo de Direccion: %1.").arg(c.stored)))
                << view.messages.toStdString();
            EXPECT_EQ(tc().ProgCounter, 0);
            EXPECT_FALSE(ps().imageReady);
            continue;
        }
        EXPECT_TRUE(view.errors.isEmpty()) << view.messages.toStdString();
        EXPECT_TRUE(ps().imageReady);
        // Among builds that go through, the dialog marks exactly the stored values above 1, which
        // only the modified library lets build.
        EXPECT_EQ(marked, c.stored > 1);
        QByteArray firstMotor;
        // Only the first MFWD line counts, and only with a route; without one firstMotor stays
        // empty to match the "" expectation.
        for (const QByteArray &line : ps().GenSource.split('\n'))
            if (line.simplified().startsWith("MFWD") && firstMotor.isEmpty() && c.route)
                firstMotor = line.simplified();
        EXPECT_EQ(firstMotor, QByteArray(c.runs));
    }
}

// Grabar sends the image of the program as it is now: where no template reads the
// steering type, it reaches the image only through a route's steps.
TEST_F(Pipeline, TheSteeringTypeReachesTheImageStampOnlyWhereItReachesTheImage)
{
    const QString readingNone = folder.file("SinTipo.LIB");
    ASSERT_TRUE(common::writeWholeFile(readingNone, libraryReadingNoSteeringType()).ok());
    using namespace testing_support::commit;
    for (const bool route : {true, false}) {
        SCOPED_TRACE(route ? "a route" : "no route");
        SetUp();
        ASSERT_TRUE(loadCompLib(readingNone).ok());
        testing_support::loadGoldenProgram({"steering", [](program::ProgramSettings &) {}, [route] {
                                                return testing_support::Sheets{
                                                    {0, {start(), route ? path(0, {TourStep{5, 12, 10}}) : turn(13),
                                                         end(10)}}};
                                            }});
        // AutoConnect is on, so the download below shows a connection status first, which
        // statuses.mid(1) then skips.
        program::prog().AutoConnect = true;
        view = FakeView();
        BuildPipeline pipeline(view, grafoGenerator(), brick);
        ASSERT_TRUE(pipeline.run(3));
        ASSERT_TRUE(ps().imageReady);
        // The first build's image, kept to compare with a rebuild after the change.
        const auto image = tc().ProgBytes;

        program::prog().Settings.DirMode = 1;
        view = FakeView();
        brick = FakeBrick();
        // The same pipeline after DirMode becomes 1: with a route the change reaches the image, so
        // Grabar is refused as not compiled; without one nothing the generator reads changed and
        // the image is sent.
        ASSERT_TRUE(pipeline.run(4));
        if (route) {
            EXPECT_EQ(view.statuses, QStringList{kNotCompiledText});
            EXPECT_TRUE(brick.sent.isEmpty());
            continue;
        }
        EXPECT_EQ(view.statuses.mid(1), (QStringList{"Enviando...", "Terminado!"}));
        EXPECT_FALSE(brick.sent.isEmpty());
        // It was the same image.
        ASSERT_TRUE(pipeline.run(3));
        EXPECT_TRUE(tc().ProgBytes == image);
    }
}

// One refused build does not refuse the next: once the time is corrected, the same
// session builds the program.
TEST_F(Pipeline, ACorrectedTimeBuildsInTheSameSession)
{
    using namespace testing_support::commit;
    // Each case makes one setting too long, sees the build refused, then resets the settings and
    // builds again on the same pipeline object.
    for (const auto &[what, tooLong] :
         {std::pair<const char *, std::function<void(program::ProgramSettings &)>>{
              "steering", [](program::ProgramSettings &s) { s.MotorTime = 3000; }},
          {"time-out", [](program::ProgramSettings &s) { s.SenseTO = 30000; }}}) {
        SCOPED_TRACE(what);
        SetUp();
        testing_support::loadGoldenProgram(
            {"times", [](program::ProgramSettings &s) { s.DirMode = 1; },
             [] { return testing_support::Sheets{{0, {start(), sensorWait(12, 12), turn(13), end(10)}}}; }});
        tooLong(program::prog().Settings);
        view = FakeView();
        BuildPipeline pipeline(view, grafoGenerator(), brick);
        ASSERT_TRUE(pipeline.run(3));
        ASSERT_EQ(view.errors, QStringList{"Error de Configuracion"});

        program::prog().Settings = program::ProgramSettings{};
        program::prog().Settings.DirMode = 1;
        view = FakeView();
        ASSERT_TRUE(pipeline.run(3));
        EXPECT_TRUE(view.errors.isEmpty()) << view.statuses.join(' ').toStdString();
        EXPECT_TRUE(ps().imageReady);
    }
}

// After a good build of five records, sent as 8 bytes, each generated line becomes "FOO" (an
// assembler error) or a 101-character label (only a warning); either one stops the build.
TEST_F(Pipeline, AnyAssemblerMessageStopsTheBuildAndBlocksALaterDownload)
{
    const QByteArray longLabel = QByteArray(101, 'A') + ":\r\n    NOP\r\n";
    for (const QByteArray &bad : {QByteArray("    FOO\r\n"), longLabel}) { // an error; a warning only
        SCOPED_TRACE(bad.left(12).toStdString());
        SetUp();
        view = FakeView();
        gen = FakeGenerator();
        boxes.shown.clear();
        program(5);
        ASSERT_TRUE(build(15)); // a good image first
        ASSERT_EQ(brick.sent.size(), 8);
        brick.sent.clear();

        gen.text = [bad](const program::GrafoRecord &, int16_t) { return bad; };
        view = FakeView();
        ASSERT_TRUE(build(15));
        // No status follows "Compilando Fuente...": the build stops there, shows the assembler's
        // messages and one exclamation box of four lines, the last naming the library.
        EXPECT_EQ(view.statuses, (QStringList{"Abriendo Libreria...", "Compilando Grafos...", "Compilando Fuente..."}));
        EXPECT_EQ(view.messages, tc().CompiMessages);
        EXPECT_FALSE(view.messages.isEmpty());
        EXPECT_EQ(view.exitShown, 1);
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error de Compilacion!"));
        EXPECT_EQ(boxes.shown[0].icon, common::MsgIcon::Exclamation);
        const QStringList lines = boxes.shown[0].text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QStringLiteral("Se ha generado un error de sintaxis interna, Las Posibles Causas Pueden ser:"));
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("- Libreria Incorrecta: ")));
        EXPECT_TRUE(brick.sent.isEmpty());

        // The failed assembly's image is not sent by a download-only request either.
        view = FakeView();
        // A later download-only request finds the failed build and refuses it with
        // kBuildFailedText instead of sending the earlier good image.
        ASSERT_TRUE(build(4));
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(view.statuses, QStringList{kBuildFailedText});
        EXPECT_EQ(view.errors, QStringList{kBuildFailedLabel});
    }
}

// Grabar sends the last image only while it is the one of the program as it is now.
// Any change the generator would see, another program in its place (New, Abrir, an
// example) or another library refuses it, waiting for "Cerrar": nothing is connected or
// sent. What only the grid or the dialogs show is no change; a compile makes the send
// go again.
TEST_F(Pipeline, GrabarSendsOnlyTheImageOfTheProgramAsItIsNow)
{
    // Otra.LIB differs from the shipped library only by a trailing comment line, yet loading it
    // refuses Grabar.
    const QString otherLibrary = folder.file("Otra.LIB");
    {
        auto shipped = common::readWholeFile(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB"));
        ASSERT_TRUE(shipped);
        ASSERT_TRUE(common::writeWholeFile(otherLibrary, *shipped + "\r\n; otra\r\n").ok());
    }
    // Fetched afresh: every case starts from a new program state.
    const auto block = []() -> program::GrafoRecord & { return program::prog().ProgGrafos[2]; };
    struct Case {
        const char *name;
        std::function<void()> change;
        bool sent;
    };
    // Each case compiles five records, makes one change, then asks for a download; sent is true
    // only where what the generator reads is unchanged: the motor names, the grid's picture and
    // captions, the description, the active sheet, and times that are waited the same as in the
    // first build, so the stored value alone is no change.
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"a block's argument", [&] { block().Arg1 = 7; }, false},
        {"a block's variant", [&] { block().Variant = 11; }, false},
        {"a block's variable", [&] { block().Result = 3; }, false},
        {"a block's name", [&] { block().Text = QStringLiteral("otra"); }, false},
        {"a block's payload", [&] { block().Payload[5] = 'x'; }, false},
        {"a block added", [] { program::prog().ProgGrafos[5].Type = 12; }, false},
        {"the last block deleted", [] { program::prog().ProgGrafos[4].Type = 0; }, false},
        {"a subroutine's block", [] { program::prog().SubGrafos[3][0].Type = 12; }, false},
        // Every setting a template reads reaches the image; the motor names only the dialogs show.
        {"the steering time", [] { program::prog().Settings.MotorTime = 500; }, false},
        {"the 45 degree time", [] { program::prog().Settings.MotorSpin = 900; }, false},
        // A time as it is waited: one that waits as before is no change.
        {"the 45 degree time, turning as before", [] { program::prog().Settings.MotorSpin = 849; }, true},
        {"the steering time, pulsing as before", [] { program::prog().Settings.MotorTime = 404; }, true},
        {"the count time-out, waiting as before", [] { program::prog().Settings.CountTO = 1049; }, true},
        {"the light reference", [] { program::prog().Settings.SetLuz = 246; }, false},
        {"the sensor time-out", [] { program::prog().Settings.SenseTO = 300; }, false},
        {"the count time-out", [] { program::prog().Settings.CountTO = 300; }, false},
        {"the steering", [] { program::prog().Settings.DirMode = 1; }, false},
        {"the program's number", [] { program::prog().Settings.AppID = 3; }, false},
        {"motor A's name", [] { program::prog().Settings.MotNameLF = QStringLiteral("Brazo"); }, true},
        {"motor B's name", [] { program::prog().Settings.MotNameRG = QStringLiteral("Pinza"); }, true},
        {"another program of the same blocks", [] { ++program::prog().ProgramNumber; }, false},
        {"another library", [&] { ASSERT_TRUE(loadCompLib(otherLibrary).ok()); }, false},
        {"the source editor built since", [this] {
             ps().EditSource = QStringLiteral("    NOP\r\n    NOP\r\n    NOP\r\n    NOP\r\n    NOP");
             ASSERT_TRUE(build(18));
         }, false},
        {"only the grid's picture and captions", [&] {
             block().ImageIndex = 9;
             block().LblOneTop = 30;
             block().LblTwoLeft = 40;
         }, true},
        {"only the description", [&] { block().Description = QStringLiteral("otra"); }, true},
        {"another sheet shown", [] { program::prog().ActiveSheet = 1; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        brick = FakeBrick();
        program(5);
        program::prog().AutoConnect = true;
        ASSERT_TRUE(build(3));
        c.change();
        view = FakeView();
        // The panel is set to "Ninguno" first so the check below shows no connection was
        // attempted.
        program::setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));

        ASSERT_TRUE(build(4));
        if (c.sent) {
            EXPECT_EQ(view.statuses.mid(1), (QStringList{"Enviando...", "Terminado!"}));
            EXPECT_FALSE(brick.sent.isEmpty());
            continue;
        }
        EXPECT_EQ(view.statuses, QStringList{kNotCompiledText});
        EXPECT_EQ(view.errors, QStringList{kNotCompiledLabel});
        EXPECT_EQ(view.exitShown, 1);
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_TRUE(brick.sent.isEmpty());
        EXPECT_EQ(brick.connects, 0);
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));

        // Compiling again makes the same download go through.
        ASSERT_TRUE(build(3));
        ASSERT_TRUE(build(4));
        EXPECT_FALSE(brick.sent.isEmpty());
    }
}

// The source editor's Grabar follows the same rule for the editor's text: it sends the
// image of a compile of that very text, also the one of the flowchart whose generated
// source the editor shows unchanged.
TEST_F(Pipeline, TheEditorsGrabarSendsOnlyTheImageOfItsTextAsItIsNow)
{
    const QString text = QStringLiteral("    NOP\r\n    NOP\r\n    NOP");
    struct Case {
        const char *name;
        QString compiled;  // the text of an editor build first; empty: a flowchart build
        QString sentText;  // the editor's text at Grabar; empty: the generated source
        QStringList statuses;
        QStringList errors;
    };
    // The first build is of the editor text (18) or, with compiled empty, of the flowchart (3);
    // Grabar then uses the case's editor text, fromAnsi(GenSource) being the flowchart's source as
    // the editor shows it.
    const Case cases[] = {
        {"the text compiled", text, text, {"Enviando...", "Terminado!"}, {}},
        {"the text changed since", text, text + QStringLiteral("\r\n    NOP"), {kNotCompiledText},
         {kNotCompiledLabel}},
        {"another text than the flowchart's", QString(), text, {kNotCompiledText}, {kNotCompiledLabel}},
        {"the flowchart's source unchanged", QString(), QString(), {"Enviando...", "Terminado!"}, {}},
        {"a text whose compilation failed", QStringLiteral("    FOO"), QStringLiteral("    FOO"), {kBuildFailedText},
         {kBuildFailedLabel}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        brick = FakeBrick();
        program(3);
        ps().EditSource = c.compiled;
        ASSERT_TRUE(build(c.compiled.isEmpty() ? int16_t(3) : int16_t(18)));
        ps().EditSource = c.sentText.isEmpty() ? common::fromAnsi(ps().GenSource) : c.sentText;
        view = FakeView();
        ASSERT_TRUE(build(CompiDownload | CompiFromEditor));
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.errors, c.errors);
        // Exactly the refused cases send nothing and wait for "Cerrar".
        EXPECT_EQ(brick.sent.isEmpty(), !c.errors.isEmpty());
        EXPECT_EQ(view.closeWaits, c.errors.isEmpty() ? 0 : 1);
    }
}

// Once assembled, "Memoria: " shows what the image holds, not the generator's count
// of the code it wrote (which leaves out a route's end byte).
TEST_F(Pipeline, TheMemoryPanelShowsTheAssembledSize)
{
    program(3);
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    NOP\r\n    NOP\r\n"); };
    // Before any build the fake has no calls; after it, three calls though the image holds six
    // bytes, two NOPs per record.
    ASSERT_EQ(gen.genCodeSize(), 0);
    ASSERT_TRUE(build(3));
    ASSERT_EQ(gen.genCodeSize(), 3);
    EXPECT_EQ(tc().ProgCounter, 6);
    EXPECT_EQ(program::panels().text[5], QStringLiteral("Memoria: 6/(255)"));
}

// A 7-byte image and then a 2-byte one: the packet sent is two NOPs and two zeros, so its padding
// holds none of the earlier NOPs.
TEST_F(Pipeline, NoByteOfAnEarlierImageIsSent)
{
    ps().EditSource = QStringLiteral("    NOP\r\n    NOP\r\n    NOP\r\n    NOP\r\n    NOP\r\n    NOP\r\n    NOP");
    ASSERT_TRUE(build(18));
    ASSERT_EQ(tc().ProgCounter, 7);
    ps().EditSource = QStringLiteral("    NOP\r\n    NOP");
    ASSERT_TRUE(build(30));
    EXPECT_EQ(brick.sent, QByteArray("\x01\x01\0\0", 4));
}

TEST_F(Pipeline, EditorTextLinesAndTrailer)
{
    ps().EditSource = QStringLiteral("\r\n    FOO");
    ASSERT_TRUE(build(18));
    EXPECT_TRUE(tc().CompiMessages.startsWith(QStringLiteral(" 2 - Error: Instruccion Inexistente [1008]")))
        << tc().CompiMessages.toStdString();

    // Every assembly appends the END trailer, the generated source's included.
    ps().EditSource = QStringLiteral("x");
    program(1);
    ASSERT_TRUE(build(3));
    // The flowchart build leaves the editor's "x" followed by a line end and the END trailer.
    EXPECT_EQ(ps().EditSource, QStringLiteral("x\r\n    END\r\n"));
}

// A CR standing alone ends the line it is in as the build reads it, but the editor shows it
// as a mark within its line: the messages name the editor's lines, in either pass.
TEST_F(Pipeline, AnEditorTextsMessagesNameTheEditorsLines)
{
    struct Case {
        const char *name;
        QString source;
        const char *first; // how the first message starts
    };
    const Case cases[] = {
        {"after a lone CR", QStringLiteral("    NOP\r    NOP\r\n    NOP\r\n    FOO\r\n"), " 3 - Error: "},
        {"after a lone CR before the line end", QStringLiteral("    NOP\r\r\n    FOO\r\n"), " 2 - Error: "},
        {"after a lone LF", QStringLiteral("    NOP\n    NOP\r\n    FOO\r\n"), " 2 - Error: "},
        {"after a lone CR, in the second pass", QStringLiteral("    NOP\r    NOP\r\n    JMP Nada\r\n"), " 2 - Error: "},
        {"within the line of a lone CR", QStringLiteral("    NOP\r\n    NOP\r    FOO\r\n"), " 2 - Error: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(buildFresh(c.source, 18));
        EXPECT_EQ(tc().ErrorCount, 1);
        EXPECT_TRUE(tc().CompiMessages.startsWith(QString::fromLatin1(c.first))) << tc().CompiMessages.toStdString();
        // The same file assembled from its bytes (libtool, a generated source) names the same lines.
        const QString fromEditor = tc().CompiMessages;
        // The same text as ANSI bytes with an END line, assembled directly, must give identical
        // messages.
        assembleSource(common::toAnsi(c.source) + "    END\r\n");
        EXPECT_EQ(tc().CompiMessages, fromEditor);
    }
}

// A text the editor's build cannot take whole is a build error that says why: listed and
// counted as the assembler's errors are, with the build window open on "Cerrar", and
// nothing is sent, then or by a later "Grabar".
TEST_F(Pipeline, AnEditorTextThatCannotBeBuiltWholeIsRefused)
{
    struct Case {
        const char *name;
        QString source;
        const char *status;
        const char *listed;
    };
    // The column counts from 1, so in "    NOP ; Ω" the Ω is at column 11, after four spaces, NOP,
    // a space, the semicolon and another space.
    const Case cases[] = {
        {"a character no file holds", QStringLiteral("    NOP\r\n    NOP ; \u03A9\r\n"),
         "El Codigo Fuente Tiene un Caracter No Permitido!",
         " 2 - Error: Caracter no permitido (columna 11) : \"\u03A9\" (U+03A9)\r\n"},
        {"an arrow typed in a comment", QStringLiteral("    WAITS 2 ; antes \u2190 MOFF 6\r\n"),
         "El Codigo Fuente Tiene un Caracter No Permitido!",
         " 1 - Error: Caracter no permitido (columna 21) : \"\u2190\" (U+2190)\r\n"},
        // With the END line and the empty line before it, line 31001 is not the last.
        {"more lines than the build reads", QStringLiteral("    NOP\r\n") + QStringLiteral("; r\r\n").repeated(30999),
         "El Codigo Fuente Excede el Limite de 31000 Lineas!",
         " 31001 - Error: Demasiadas lineas (mas de 31000)\r\n"},
    };
    for (const Case &c : cases) {
        // The compile-only and the compile, send and run requests stop at the same status with one
        // counted error.
        for (int16_t request : {18, 30}) {
            SCOPED_TRACE(testing::Message() << c.name << ", request " << request);
            ASSERT_TRUE(buildFresh(c.source, request));
            EXPECT_EQ(view.statuses, (QStringList{"Compilando Fuente...", QString::fromUtf8(c.status)}));
            EXPECT_EQ(view.errors, QStringList{"Error de Codigo Fuente"});
            EXPECT_EQ(tc().CompiMessages, QString::fromUtf8(c.listed));
            EXPECT_EQ(view.messages, tc().CompiMessages);
            EXPECT_EQ(tc().ErrorCount, 1);
            EXPECT_EQ(view.exitShown, 1);
            EXPECT_EQ(view.closeWaits, 1);
            EXPECT_FALSE(view.hidden);
            EXPECT_FALSE(ps().imageReady);
            EXPECT_EQ(ps().CompiMode, CompiFinished);
            EXPECT_TRUE(brick.sent.isEmpty());
            EXPECT_EQ(brick.connects + brick.runs, 0);
            EXPECT_TRUE(boxes.shown.isEmpty());

            // A later download finds no image and sends nothing.
            ASSERT_TRUE(build(4));
            EXPECT_TRUE(brick.sent.isEmpty());
        }
    }
}

// A text whose END line is the last line the build reads is built whole, both passes.
TEST_F(Pipeline, TheEditorsBuildReadsUpToItsLineBound)
{
    // Two NOPs and 30997 comment lines, one line fewer than the refused case's text.
    ps().EditSource = QStringLiteral("    NOP\r\n    NOP\r\n") + QStringLiteral("; r\r\n").repeated(30997);
    ASSERT_TRUE(build(30));
    EXPECT_TRUE(tc().CompiMessages.isEmpty()) << tc().CompiMessages.toStdString();
    EXPECT_EQ(view.statuses, (QStringList{"Compilando Fuente...", "Enviando...", "Listo!", "Terminado!"}));
    EXPECT_EQ(assembledImage(), nops(2));
    // Two bytes padded with zeros to one 4-byte packet.
    EXPECT_EQ(brick.sent, QByteArray("\x01\x01\0\0", 4));
}

// The source editor shows its closed text again until a generation gives it a new source.
TEST_F(Pipeline, AGenerationReplacesTheEditorsClosedText)
{
    sfs().closedText = QStringLiteral("    NOP ; \u03A9\r\n");
    ps().EditSource = QStringLiteral("    NOP\r\n");
    ASSERT_TRUE(build(18));
    // An editor build keeps the closed text; only the flowchart generation that follows clears it.
    EXPECT_TRUE(sfs().closedText.has_value());
    program(1);
    ASSERT_TRUE(build(3));
    EXPECT_FALSE(sfs().closedText.has_value());
}

TEST_F(Pipeline, FileFailuresEndTheRequestWithTheirTexts)
{
    struct Case {
        const char *name;
        std::function<void()> breakIt;
        int16_t request;
        const char *status;
    };
    // Each case breaks one file step: opening a library that does not exist leaves none loaded,
    // both folders for the source are unwritable, or request 2 assembles a generated file no
    // generation wrote. Each ends on its own status, with kFileErrorLabel and a wait for "Cerrar".
    const Case cases[] = {
        {"no library loaded", [] { EXPECT_FALSE(OpenCompLib(QStringLiteral("/nonexistent/lib.LIB"))); }, 15,
         program::kLibraryOpenFailedText},
        {"neither the program folder nor the private one can be written",
         [this] {
             common::setProgramFolder(QStringLiteral("/nonexistent/folder"));
             privateFolderIsAFile();
         },
         15, kSourceWriteFailed},
        {"no generated file to assemble", [] {}, 2, kSourceReadFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = FakeView();
        common::setProgramFolder(folder.path());
        program(3);
        c.breakIt();
        ASSERT_TRUE(build(c.request));
        EXPECT_EQ(view.statuses.last(), QString::fromLatin1(c.status));
        EXPECT_EQ(view.errors, QStringList{kFileErrorLabel});
        EXPECT_EQ(view.closeWaits, 1);
        EXPECT_FALSE(view.hidden);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
        EXPECT_FALSE(ps().running);
        EXPECT_TRUE(brick.sent.isEmpty());

        // Grabar then says that the program's build failed; a source assembled without
        // its generation may have been any program's.
        view = FakeView();
        ASSERT_TRUE(build(4));
        // A later Grabar is refused as not compiled after request 2, and as a failed build
        // otherwise.
        EXPECT_EQ(view.errors, QStringList{c.request == 2 ? kNotCompiledLabel : kBuildFailedLabel});
        EXPECT_TRUE(brick.sent.isEmpty());
    }
    // Leaves the program folder at the fixture's folder after the case that moved it away.
    common::setProgramFolder(folder.path());
}

// The files and the reasons of a failed source write, the last tried last, or of a
// failed read are shown with the status.
TEST_F(Pipeline, AFileFailureNamesTheFileAndTheReason)
{
    const QString gone = QStringLiteral("/nonexistent/folder");
    common::setProgramFolder(gone);
    privateFolderIsAFile();
    program(3);
    ASSERT_TRUE(build(15));
    EXPECT_EQ(view.statuses.last(), QString::fromLatin1(kSourceWriteFailed));
    // Four lines: the program-folder path and its reason, then the private-folder path and its
    // reason, last because it was tried last.
    const QStringList lines = view.messages.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << view.messages.toStdString();
    EXPECT_EQ(lines[0], gone + QStringLiteral("/SysTemp.src"));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], cache.file("SysTemp.src"));
    EXPECT_EQ(lines[3], cache.folder() + QStringLiteral(" no es una carpeta"));

    SetUp();
    view = FakeView();
    common::setProgramFolder(folder.path());
    program(3);
    ASSERT_TRUE(build(2));
    EXPECT_EQ(view.statuses.last(), QString::fromLatin1(kSourceReadFailed));
    // A read failure gives the file's path, a line end, and a non-empty reason.
    const QString read = folder.file("SysTemp.src") + QStringLiteral("\r\n");
    EXPECT_TRUE(view.messages.startsWith(read) && view.messages.size() > read.size()) << view.messages.toStdString();
}

// A program folder that cannot be written (a read-only installation, a full disk there):
// the source goes to the user's private folder, the list says where, and the build goes
// on to the brick. A kept source is always shown, wherever it went.
TEST_F(Pipeline, TheSourceGoesToTheUsersOwnFolderWhereTheProgramFolderCannotBeWritten)
{
    struct Case {
        const char *name;
        bool writableProgramFolder;
        bool keep;
        const char *file;
        bool told;
    };
    const Case cases[] = {
        {"beside the program", true, false, "SysTemp.src", false},
        {"kept beside the program", true, true, "Robot.src", true},
        {"in the private folder", false, false, "SysTemp.src", true},
        {"kept in the private folder", false, true, "Robot.src", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = FakeView();
        brick = FakeBrick();
        // The private folder is removed first, so whether it exists afterwards shows whether the
        // build used it.
        QDir(cache.folder()).removeRecursively();
        common::setProgramFolder(folder.path());
        if (!c.writableProgramFolder)
            programFolderCannotBeWritten();
        program(3);
        ASSERT_TRUE(build(15, {[&] { return c.keep; }, [] { return QStringLiteral("Robot.gtf"); }}));
        // Taken before the program folder is restored, as programFile depends on the current one.
        const QString file = c.writableProgramFolder ? common::programFile(QString::fromLatin1(c.file))
                                                     : cache.file(QString::fromLatin1(c.file));
        common::setProgramFolder(folder.path());
        EXPECT_EQ(view.statuses.last(), QStringLiteral("Terminado!"));
        EXPECT_TRUE(view.errors.isEmpty());
        EXPECT_EQ(common::readWholeFile(file), ps().GenSource);
        EXPECT_EQ(QFileInfo::exists(cache.folder()), !c.writableProgramFolder);
        // "Archivo Fuente:" appears only for a kept source or one in the private folder.
        EXPECT_EQ(view.messages, c.told ? QStringLiteral("Archivo Fuente: ") + file : QString());
        EXPECT_FALSE(brick.sent.isEmpty());
    }
}

// A program folder whose sync fails after the rename still holds the new source: the
// build goes on with it, and nothing goes to the private folder.
TEST_F(Pipeline, ASourceWhoseFolderCannotBeSyncedIsBuiltWhereItIs)
{
    QDir(cache.folder()).removeRecursively();
    program(3);
    {
        // While this object lives the folder sync fails with EIO; it is gone before the checks
        // run.
        const testing_support::FolderSyncFailure failing(EIO);
        ASSERT_TRUE(build(15));
    }
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Terminado!"));
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_EQ(common::readWholeFile(folder.file("SysTemp.src")), ps().GenSource);
    EXPECT_FALSE(QFileInfo::exists(cache.folder()));
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_FALSE(brick.sent.isEmpty());
}

// The line of the source's place comes before the assembler's messages.
TEST_F(Pipeline, TheSourcesPlaceHeadsTheMessages)
{
    // An unwritable program folder sends the source to the private folder, and FOO gives assembler
    // messages to follow the place line.
    programFolderCannotBeWritten();
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    FOO\r\n"); };
    program(1);
    ASSERT_TRUE(build(3));
    ASSERT_FALSE(tc().CompiMessages.isEmpty());
    EXPECT_EQ(view.messages,
              QStringLiteral("Archivo Fuente: ") + cache.file("SysTemp.src") + QStringLiteral("\r\n") + tc().CompiMessages);
}

// Another account's link planted where the source goes is never written through.
TEST_F(Pipeline, ALinkWhereTheSourceGoesIsNotFollowed)
{
    QTemporaryDir other;
    const QString victim = QDir(other.path()).filePath("victim");
    ASSERT_TRUE(common::writeWholeFile(victim, "kept").ok());
    for (bool writableProgramFolder : {true, false}) {
        SCOPED_TRACE(writableProgramFolder ? "program folder" : "private folder");
        SetUp();
        QDir(cache.folder()).removeRecursively();
        common::setProgramFolder(folder.path());
        QString file = folder.file("SysTemp.src");
        // The earlier source is removed so the link can take its name.
        QFile::remove(file);
        if (!writableProgramFolder) {
            programFolderCannotBeWritten();
            ASSERT_TRUE(QDir().mkdir(cache.folder()));
            file = cache.file("SysTemp.src");
        }
        // A link to a file in another temporary folder stands where SysTemp.src goes; after the
        // build the path is a regular file with the new source, and the linked file still holds
        // "kept".
        ASSERT_TRUE(QFile::link(victim, file));
        program(3);
        ASSERT_TRUE(build(3));
        common::setProgramFolder(folder.path());
        EXPECT_EQ(view.statuses.last(), QStringLiteral("Terminado!"));
        EXPECT_EQ(common::readWholeFile(victim), QByteArray("kept"));
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(common::readWholeFile(file), ps().GenSource);
    }
}

TEST_F(Pipeline, ASecondRequestWhileOneRunsIsRefused)
{
    tc().LibBrickMem = 0; // the memory check waits for "Cerrar"
    program(2);
    bool inner = true;
    int16_t modeDuringWait = 0;
    // The failed memory check makes the run wait for "Cerrar", and duringWait starts a second
    // pipeline inside that wait. The second run returns false while CompiMode still holds the
    // outer request 3; once the outer run ends the mode is CompiFinished and a new build runs.
    view.duringWait = [&] {
        FakeView other;
        BuildPipeline second(other, gen, brick);
        inner = second.run(15);
        modeDuringWait = ps().CompiMode;
    };
    ASSERT_TRUE(build(3));
    EXPECT_FALSE(inner);
    EXPECT_EQ(modeDuringWait, 3);
    EXPECT_EQ(ps().CompiMode, CompiFinished);
    EXPECT_TRUE(build(3)); // and a later one runs
}

} // namespace
