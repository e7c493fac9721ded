// The frame's commands against a host that records what they reach.
#include "program/panels.h"
#include "editor/menus.h"

#include "editor/model.h"
#include "support/fakes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace editor;
using namespace program;
using C = Command;

namespace {

// Stands in for the real host: each operation appends a fixed text to log, so a case can compare
// the exact calls and their order, and the public flags set what each query or fallible operation
// answers.
class RecordingHost final : public CommandHost {
public:
    bool brickLinkOn() const override { return linkOn; }
    bool usbLinkOpen() const override { return linkOpen; }
    // The flag is logged as 0 or 1, so the expected logs in the cases read connectTool(0).
    void connectTool(bool connected) override { log << QStringLiteral("connectTool(%1)").arg(connected); }
    void programHelpOff() override { log << "helpOff"; }
    bool newProgram() override
    {
        log << "new";
        return news;
    }
    bool openProgram() override
    {
        log << "open";
        return opens;
    }
    void saveProgram(bool saveAs) override { log << QStringLiteral("save(%1)").arg(saveAs); }
    bool build(int16_t request) override
    {
        log << QStringLiteral("build(%1)").arg(request);
        return builds;
    }
    void showLinkAfterBuild() override { log << "linkAfterBuild"; }
    void fullComConnect() override { log << "fullComConnect"; }
    bool brickRunProgram() override
    {
        log << "run";
        // The run closes the link, whatever it answers.
        linkOpen = false;
        return runs;
    }
    bool brickTurnOff() override
    {
        log << "turnOff";
        // Switching off also marks the link closed, as a run does.
        linkOpen = false;
        return true;
    }
    bool showMonitorWarning() override
    {
        log << "warning";
        return warningDone;
    }
    // Logs the command's number, the same text the window helper below builds for the expected
    // logs.
    void showWindow(Command c) override { log << QStringLiteral("window(%1)").arg(int(c)); }
    void exitProgram() override { log << "exit"; }

    // Every answer starts as success, so a case changes only the one flag it is about.
    bool linkOn = true;
    bool linkOpen = true;
    bool opens = true;
    bool news = true;
    bool builds = true;
    bool runs = true;
    bool warningDone = true;
    QStringList log;
};

// Builds the text showWindow logs for a command, so the expectations and the host cannot drift
// apart.
QString window(Command c) { return QStringLiteral("window(%1)").arg(int(c)); }

// Every command the menus and the toolbar can reach.
std::set<Command> allCommands()
{
    std::set<Command> all;
    // Walks both the menu bar and the popup menus, taking each menu's own command and each item's.
    for (const auto *defs : {&menuBarDefs(), &popupMenuDefs()})
        for (const MenuDef &m : *defs) {
            all.insert(m.command);
            for (const MenuItemDef &i : m.items)
                all.insert(i.command);
        }
    // Toolbar buttons are numbered from 1 up to kToolbarButtons inclusive, and each one's key is
    // turned back into its command.
    for (int i = 1; i <= kToolbarButtons; ++i)
        all.insert(toolbarCommand(QString::fromUtf8(toolbarButtonDef(i).key)));
    return all;
}

class Commands : public ::testing::Test {
protected:
    // Also run again by each case of a table.
    void SetUp() override
    {
        // Clears the shared editor, program and panel state, since runCommand reads and writes
        // these globals and one test would otherwise leak into the next.
        resetEditorState();
        program::resetProgramState();
        program::resetPanels();
        // Gives panel 2 a known text, so a case can tell whether a command rewrote it.
        program::setBrickPanel(QStringLiteral("Ladrillo: K3"));
    }
    // Records each document the commands ask to open, and can be told to report failure through
    // its fails flag.
    testing_support::RecordingDocuments docs;
    // Provides a temporary folder; the manual's path is built from it.
    testing_support::TempProgramFolder folder;
};

} // namespace

// Runs each command once against a fresh host and checks the exact calls it made and what panel 2
// shows afterwards.
TEST_F(Commands, EachCommandReachesItsOperations)
{
    struct Case {
        Command command;
        QStringList log;
        // Defaults to the text SetUp writes, so only cases that change the panel need to spell it.
        QString panel2 = QStringLiteral("Ladrillo: K3");
        // Runs before the command to flip a host flag; left empty, the host answers success to
        // everything.
        std::function<void(RecordingHost &)> arrange = {};
    };
    const Case cases[] = {
        {C::NewProgram, {"new", "helpOff"}},
        // A cancelled save question keeps the program, and so its help.
        {C::NewProgram, {"new"}, "Ladrillo: K3", [](RecordingHost &h) { h.news = false; }},
        {C::OpenProgram, {"open", "helpOff"}},
        {C::SaveProgram, {"save(0)"}},
        {C::SaveProgramAs, {"save(1)"}},
        {C::SaveProgramTool, {"save(1)"}},
        {C::Compile, {"build(3)"}},
        {C::CompileTool, {"build(3)"}},
        {C::Send, {"build(4)"}},
        {C::CompileSendRun, {"build(15)", "linkAfterBuild"}},
        // A build refused while another runs leaves the link display to that one.
        {C::CompileSendRun, {"build(15)"}, "Ladrillo: K3", [](RecordingHost &h) { h.builds = false; }},
        {C::Connect, {"fullComConnect"}},
        {C::Run, {"run", "connectTool(0)"}, "Ladrillo: Conectado?"},
        // The toolbar showed the link on, but the device was closed: nothing ran.
        {C::Run, {"run", "connectTool(0)"}, "Ladrillo: Ninguno", [](RecordingHost &h) { h.runs = false; }},
        // Switching off shows the link as closed, on the toolbar and in panel 2.
        {C::TurnOff, {"turnOff", "connectTool(0)"}, "Ladrillo: Ninguno"},
        {C::TurnOff, {"turnOff", "connectTool(0)"}, "Ladrillo: Ninguno", [](RecordingHost &h) { h.linkOn = false; }},
        {C::Monitor, {window(C::Monitor)}},
        {C::Console, {window(C::Console)}},
        {C::Tester, {window(C::Tester)}},
        {C::EditSource, {window(C::EditSource)}},
        {C::Settings, {window(C::Settings)}},
        {C::About, {window(C::About)}},
        {C::GrafoModify, {window(C::GrafoModify)}},
        {C::QuickHelp, {window(C::QuickHelp)}},
        {C::Exit, {"exit"}},
        {C::None, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.command));
        // Calling SetUp again per row resets the panels, so a panel 2 change made by one row
        // cannot leak into the next.
        SetUp();
        RecordingHost host;
        // Only rows that give arrange change the host's defaults.
        if (c.arrange)
            c.arrange(host);
        runCommand(c.command, host);
        EXPECT_EQ(host.log, c.log);
        // Catches commands that write panel 2 when they should not, as well as those that must
        // write it.
        EXPECT_EQ(program::panels().text[2], c.panel2);
    }
    // None of these commands may open a document; the web page and the manual are tested on their
    // own.
    EXPECT_TRUE(docs.opened.isEmpty());
}

// Checks which commands linkGuarded covers, first by name, then by running every guarded command
// with the link shown off.
TEST_F(Commands, LinkGuardSilencesExactlyTheGuardedCommands)
{
    // Menu items and toolbar keys the guard covers, and those it must not.
    struct Case {
        const char *where;
        bool guarded;
    };
    const Case cases[] = {
        {"mnuTextCompiGrabar", true}, {"mnuTextGrabar", true}, {"mnuTextExe", true},
        {"mnuTextCompilar", false},   {"mnuTextConect", false}, {"mnuTextTurnOff", false},
        {"Run", true},                {"Compi", true},         {"Send", true},
        {"CompiSend", true},          {"Conect", false},       {"New", false},
    };
    // Looks the name up among the menu bar items first and falls back to the toolbar keys, so one
    // table can hold both kinds of name.
    auto commandOf = [](const QString &where) {
        for (const MenuDef &m : menuBarDefs())
            for (const MenuItemDef &i : m.items)
                if (where == QLatin1String(i.name))
                    return i.command;
        return toolbarCommand(where);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const Command command = commandOf(QString::fromUtf8(c.where));
        // A misspelled name would map to None and quietly test nothing, so the test stops here.
        ASSERT_NE(command, C::None);
        EXPECT_EQ(linkGuarded(command), c.guarded);
    }

    // With the link shown off, a guarded command reaches nothing and shows nothing.
    for (Command command : allCommands()) {
        if (!linkGuarded(command))
            continue;
        SCOPED_TRACE(int(command));
        RecordingHost host;
        host.linkOn = false;
        // Set beforehand so the check below shows the guard left the pending refresh as it was.
        ed().PendingRefresh = true;
        runCommand(command, host);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(' ').toStdString();
        // Panel 2 must still hold the text SetUp wrote.
        EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: K3"));
        EXPECT_TRUE(ed().PendingRefresh);
    }
    // The menu's compile is not guarded.
    RecordingHost host;
    host.linkOn = false;
    runCommand(C::Compile, host);
    // With the same link state, the menu's compile still reaches build.
    EXPECT_EQ(host.log, QStringList{"build(3)"});
}

// Toolbar keys must match exactly: the rows with other letter case, a trailing space, an empty key
// or a similar word all map to None.
TEST_F(Commands, ToolbarKeysDispatchExactly)
{
    const std::pair<const char *, Command> cases[] = {
        {"New", C::NewProgram},         {"Open", C::OpenProgramTool}, {"Save", C::SaveProgramTool},
        {"Run", C::Run},                {"Compi", C::CompileTool},    {"Send", C::Send},
        {"CompiSend", C::CompileSendRun}, {"Conect", C::Connect},     {"Monitor", C::Monitor},
        {"Consola", C::Console},        {"new", C::None},             {"NEW", C::None},
        {"New ", C::None},              {"", C::None},                {"Connect", C::None},
        {"Tester", C::None},
    };
    for (const auto &[key, command] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(toolbarCommand(QString::fromUtf8(key)), command);
    }
}

// The menu's open clears the pending refresh whether or not a file was opened, the toolbar's open
// leaves it set, and both turn the help off only after a successful open.
TEST_F(Commands, OpenGreysTheHelpOnlyOnceAFileWasOpened)
{
    struct Case {
        Command command;
        bool opens;
        QStringList log;
        bool pendingAfter;
    };
    const Case cases[] = {
        {C::OpenProgram, true, {"open", "helpOff"}, false},
        {C::OpenProgram, false, {"open"}, false},
        {C::OpenProgramTool, true, {"open", "helpOff"}, true},
        {C::OpenProgramTool, false, {"open"}, true},
    };
    for (const Case &c : cases) {
        // Gives each row its own trace number, for example the failed toolbar open traces as
        // int(OpenProgramTool) times 10.
        SCOPED_TRACE(int(c.command) * 10 + c.opens);
        RecordingHost host;
        host.opens = c.opens;
        ed().PendingRefresh = true;
        runCommand(c.command, host);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(ed().PendingRefresh, c.pendingAfter);
    }
    // The menu's saves clear the pending refresh too, the toolbar's does not.
    for (const auto &[command, pendingAfter] :
         {std::pair{C::SaveProgram, false}, {C::SaveProgramAs, false}, {C::SaveProgramTool, true}}) {
        RecordingHost host;
        ed().PendingRefresh = true;
        runCommand(command, host);
        EXPECT_EQ(ed().PendingRefresh, pendingAfter) << int(command);
    }
}

// With nothing on the desktop to open them, the web page and the manual say where they
// are, so the user can go there by hand; a manual that is not there says so; opened, they
// say nothing.
TEST_F(Commands, AWebPageOrManualThatDoesNotOpenSaysWhereItIs)
{
    const QString manual = folder.file(QStringLiteral("manual tarvok lab 2.pdf"));
    const struct {
        Command command;
        bool fails;
        bool manualThere;
        QString text;
    } cases[] = {
        {C::GoWeb, false, false, {}},
        {C::Manual, false, true, {}},
        {C::GoWeb, true, false, QStringLiteral("No se pudo abrir la pagina web. Su direccion es:\n") + FirmWebAddress()},
        {C::Manual, true, true, QStringLiteral("No se pudo abrir el manual. El archivo esta en:\n") + manual},
        {C::Manual, true, false, QStringLiteral("No se encontro el manual. Deberia estar en:\n") + manual},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.command) * 100 + c.fails * 10 + c.manualThere);
        // Removed for every row, so a manual written for an earlier row cannot make the file look
        // present.
        QFile::remove(manual);
        if (c.manualThere) {
            QFile pdf(manual);
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            // Writes a few bytes so the file exists with some content.
            pdf.write("%PDF-1.4\n");
        }
        // Created per row, so the shown list starts empty.
        testing_support::ScriptedMessages msgs;
        docs.opened.clear();
        docs.fails = c.fails;
        RecordingHost host;
        runCommand(c.command, host);
        // The opening is attempted once in every row, whether it fails or not.
        EXPECT_EQ(docs.opened.size(), 1);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty());
            continue;
        }
        // A failure shows exactly one warning, with the title, text and icon checked below.
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(msgs.shown[0].text, c.text);
        EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
    }
}

// DontShows 0 and 1 still warn, while 2 and 3 do not, so only its 2 bit suppresses the warning;
// the plain Monitor command never warns.
TEST_F(Commands, MonitorWarningFollowsItsDontShowBit)
{
    const std::tuple<Command, int16_t, bool> cases[] = {
        {C::MonitorWarned, 0, true}, {C::MonitorWarned, 1, true},  {C::MonitorWarned, 2, false},
        {C::MonitorWarned, 3, false}, {C::Monitor, 0, false},
    };
    for (const auto &[command, dontShows, warns] : cases) {
        SCOPED_TRACE(dontShows);
        ed().Config.DontShows = dontShows;
        RecordingHost host;
        runCommand(command, host);
        // The monitor window is expected every time, with the warning logged before it when one is
        // shown.
        QStringList expected{window(C::Monitor)};
        if (warns)
            expected.prepend("warning");
        EXPECT_EQ(host.log, expected);
    }
    // Resets the bits so the warning is shown for the last check.
    ed().Config.DontShows = 0;
    RecordingHost host;
    // A warning that reports it did not finish must stop the monitor from opening.
    host.warningDone = false;
    runCommand(C::MonitorWarned, host);
    EXPECT_EQ(host.log, QStringList{"warning"}) << "the program ended during the warning: no monitor";
}

TEST_F(Commands, WebPageOpensOnlyWebAddresses)
{
    // Only http and https addresses with a host pass, whatever the scheme's letter case; a missing
    // scheme, a bare scheme, other schemes and plain paths are refused.
    const std::pair<const char *, bool> cases[] = {
        {"https://www.brumelia.example/", true},
        {"http://brumelia.example/cursos?x=1", true},
        {"HTTPS://BRUMELIA.EXAMPLE", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://brumelia.example/", false},
        {"www.brumelia.example", false},
        {"http://", false},
        {"C:\\Windows\\notepad.exe", false},
        {"", false},
    };
    for (const auto &[address, opened] : cases) {
        SCOPED_TRACE(address);
        docs.opened.clear();
        // openWebPage reports whether it passed the address on, and a refused address must not
        // reach the document opener.
        EXPECT_EQ(openWebPage(QString::fromUtf8(address)), opened);
        EXPECT_EQ(docs.opened.size(), opened ? 1 : 0);
    }

    docs.opened.clear();
    RecordingHost host;
    runCommand(C::GoWeb, host);
    ASSERT_EQ(docs.opened.size(), 1);
    // The web command opens exactly the address FirmWebAddress returns.
    EXPECT_EQ(docs.opened[0], QUrl(FirmWebAddress()));

    // The manual: the document beside the executable, even when it is missing.
    docs.opened.clear();
    runCommand(C::Manual, host);
    ASSERT_EQ(docs.opened.size(), 1);
    EXPECT_TRUE(docs.opened[0].isLocalFile());
    // The same path the folder fixture gives for the manual in the previous test.
    EXPECT_EQ(docs.opened[0].toLocalFile(), folder.file(QStringLiteral("manual tarvok lab 2.pdf")));
    // Both openings go through the document opener, not through the host.
    EXPECT_TRUE(host.log.isEmpty());
}
