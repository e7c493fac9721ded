#pragma once
// The frame's commands as plain code: the menu tree, the pop-up menus and the toolbar
// as data, the toolbar's dispatch by key, the link guard and what each command does.
// The frame builds its menus and toolbar from these tables and runs the commands
// against itself as the CommandHost.
#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

namespace editor {

enum class Command {
    None,
    NewProgram,       // program help off, then New
    OpenProgram,      // menu Abrir: the open dialog; then the panel count, PendingRefresh := 0
    OpenProgramTool,  // toolbar Open: the open dialog, PendingRefresh as the open left it
    SaveProgram,      // menu Guardar: SaveProgram(False), PendingRefresh := 0
    SaveProgramAs,    // menu Guardar Como: SaveProgram(True), PendingRefresh := 0
    SaveProgramTool,  // toolbar Save: SaveProgram(True)
    Tester,
    Exit,
    Compile,          // menu Compilar Programa: build 3 without the link guard
    CompileTool,      // toolbar Compi: build 3 behind the link guard
    CompileSendRun,
    EditSource,
    Connect,
    Send,
    Run,
    TurnOff,
    MonitorWarned,    // menu: the warning first, unless it was switched off
    Monitor,          // toolbar: no warning
    Console,
    GoWeb,
    Manual,
    Settings,
    About,
    GrafoDelete,
    GrafoModify,
    GrafoReplace,
    GrafoInsert,
    GrafoInsertSpace,
    QuickHelp,
};

// A menu item; a caption of "-" is a separator line. An item whose command opens a
// window (windowOf) is greyed while that window is not there.
struct MenuItemDef {
    const char *name;
    const char *caption;
    Command command;
};

// A menu of the bar, or a pop-up menu. A bar entry without items runs `command` itself.
struct MenuDef {
    const char *name;
    const char *caption;
    std::vector<MenuItemDef> items;
    Command command = Command::None;
};

// The menu bar in order.
const std::vector<MenuDef> &menuBarDefs();
// The pop-up menus: never in the bar, opened by other windows at the mouse position.
// The example menus start empty; the example list fills them.
const std::vector<MenuDef> &popupMenuDefs();

// Toolbar1's buttons by index 1..13; an empty key is a separator.
struct ToolbarButtonDef {
    const char *key;
    const char *caption;
    const char *tip;
    int picture; // in imlstToolBar, the link pictures being the not-connected set
};
const ToolbarButtonDef &toolbarButtonDef(int index);
constexpr int kToolbarButtons = 13;

// The command of a toolbar key, compared exactly and case-sensitively; None for any
// other key.
Command toolbarCommand(const QString &key);

// The window a command opens through CommandHost::showWindow (the monitor for the
// warned monitor command); None for a command that opens none that way.
Command windowOf(Command c);

// The block menu's commands that change the program in place; none is offered while
// an insert or replace waits for its block.
bool editsGrid(Command c);

// Commands that do nothing, and show nothing, unless the toolbar shows the link on.
bool linkGuarded(Command c);

// The installation's web page, built in (see the CMake cache entry TARVOK_FIRM_WEB_ADDRESS).
QString FirmWebAddress();
// Opens an http or https address with a host through the document opener; any other
// address is not opened. True when the desktop opened it.
bool openWebPage(const QString &address);
// The manual beside the executable.
QUrl manualUrl();

// What the commands reach: the frame and the operations behind it.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual bool brickLinkOn() const = 0;   // the toolbar's link state
    virtual bool usbLinkOpen() const = 0;   // the device is really open
    virtual void connectTool(bool connected) = 0;
    virtual void programHelpOff() = 0;
    // The save question and the new program; true once it replaced the old one.
    virtual bool newProgram() = 0;
    // The open dialog and the reading; true once a chosen file was opened.
    virtual bool openProgram() = 0;
    virtual void saveProgram(bool saveAs) = 0;
    // Shows the build window for `request` until the build is done; false when it
    // was refused because another build runs.
    virtual bool build(int16_t request) = 0;
    // The toolbar and panel 2 after a build that was to run the program.
    virtual void showLinkAfterBuild() = 0;
    virtual void fullComConnect() = 0;
    virtual bool brickRunProgram() = 0;
    virtual bool brickTurnOff() = 0;
    // Shows the monitor warning and returns once it is closed; false when it was not
    // closed by its own button (the program is ending).
    virtual bool showMonitorWarning() = 0;
    // Opens the window of a command that only opens one (monitor, console, tester,
    // source editor, settings, quick help, About) or runs a grid edit command.
    virtual void showWindow(Command c) = 0;
    virtual void exitProgram() = 0;
};

// Runs one command of the menus or the toolbar.
void runCommand(Command c, CommandHost &host);

} // namespace editor
