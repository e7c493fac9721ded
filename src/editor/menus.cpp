/*
 * Turns the frame's menus and toolbar into static tables and runs each Command against a
 * CommandHost. The menu bar and pop-up trees are built once, on the first call, and returned by
 * reference. Toolbar buttons are looked up by index, with slot 0 as the fallback, and toolbar keys
 * map to commands by a linear search. runCommand first drops every command except Exit while a
 * brick exchange is busy, and drops link-guarded commands while the toolbar shows no link. It then
 * calls the host operations for the command; windowOf decides which of the remaining commands open
 * a window.
 */
#include "editor/menus.h"

#include "editor/model.h"

#include "program/panels.h"

#include "common/brickbusy.h"
#include "common/services.h"

#include <QDir>
#include <QFileInfo>

#ifndef TARVOK_FIRM_WEB_ADDRESS
#define TARVOK_FIRM_WEB_ADDRESS "https://www.brumelia.example/"
#endif

namespace editor {

using namespace program;

namespace {

using C = Command;

// Indexed directly by toolbar position. Entry 0 is the blank fallback that toolbarButtonDef
// returns for an index outside 1..kToolbarButtons, which is why the array holds kToolbarButtons +
// 1 entries. Rows with an empty key and picture 0 are separators.
const ToolbarButtonDef kButtons[kToolbarButtons + 1] = {
    {"", "", "", 0},
    {"New", "Nuevo", "Comenzar un Nuevo Programa", 1},
    {"Open", "Abrir", "Abrir un Programa Existente", 2},
    {"Save", "Guardar", "Guardar el Programa Actual", 3},
    {"", "", "", 0},
    {"Run", "Ejecutar", "Ejecutar el Programa Guardado en el Ladrillo", 14},
    {"Compi", "Compilar", "Covertir el Programa de Grafos en Codigo-Ladrillo", 15},
    {"Send", "Grabar", "Envia el Programa al Ladrillo", 16},
    {"CompiSend", "CompiGraba", "Compila, Envia Programa al Ladrillo y lo Ejecuta", 17},
    {"", "", "", 0},
    {"Conect", "Conectar", "Iniciar Conexion con el Ladrillo", 13},
    {"", "", "", 0},
    {"Monitor", "Monitor", "Monitor de Comunicacion para Aplicacion", 7},
    {"Consola", "Tester", "Consola de prueba desde PC", 8},
};

struct KeyCommand {
    const char *key;
    Command command;
};
// Keys must match the key column of kButtons exactly; a button whose key is missing here runs
// None. The toolbar's Open and Save map to the tool variants, which differ from the menu ones in
// how they treat PendingRefresh.
const KeyCommand kToolbarKeys[] = {
    {"New", C::NewProgram},      {"Open", C::OpenProgramTool}, {"Save", C::SaveProgramTool},
    {"Run", C::Run},             {"Compi", C::CompileTool},    {"Send", C::Send},
    {"CompiSend", C::CompileSendRun}, {"Conect", C::Connect},      {"Monitor", C::Monitor},
    {"Consola", C::Console},
};

// Build requests passed unchanged to CommandHost::build; the menu Compilar and the toolbar Compi
// share the first one.
constexpr int16_t kBuildCompile = 3;
constexpr int16_t kBuildSend = 4;
constexpr int16_t kBuildCompileSendRun = 15;

// Clears PendingRefresh, which AppendGrafo sets after every appended block.
void pendingRefreshDone() { ed().PendingRefresh = false; }

} // namespace

const std::vector<MenuDef> &menuBarDefs()
{
    // A function-local static, so it is built on the first call and lives for the process. The
    // last entry, Configuracion, has no items, so that bar entry runs Settings itself.
    static const std::vector<MenuDef> bar = {
        {"mnuFile(0)", "Archivo",
         {
             {"mnuFileNuevo", "Nuevo", C::NewProgram},
             {"mnuFileAbrir", "Abrir", C::OpenProgram},
             {"mnuFileGuardar", "Guardar", C::SaveProgram},
             {"mnuFileGuardarComo", "Guardar Como", C::SaveProgramAs},
             {"mnuTester", "Tester", C::Tester},
             {"mnuFileSep1", "-", C::None},
             {"mnuFileSalir", "Salir", C::Exit},
         }},
        {"mnuCompi", "Compilacion",
         {
             {"mnuTextCompilar", "Compilar Programa", C::Compile},
             {"mnuTextCompiGrabar", "Compilar, Grabar y Ejecutar", C::CompileSendRun},
             {"mnuEditSource", "Ver y Editar Codigo Fuente", C::EditSource},
         }},
        {"mnuConexion", "Conexion",
         {
             {"mnuTextConect", "Conectarse con el Ladrillo", C::Connect},
             {"mnuTextGrabar", "Grabar en el Ladrillo", C::Send},
             {"mnuTextExe", "Ejecutar Programa Ladrillo", C::Run},
             {"mnuTextTurnOff", "Apagar Ladrillo", C::TurnOff},
             {"mnuTextMonitor", "Iniciar Monitor", C::MonitorWarned},
             {"mnuTextConsola", "Iniciar Consola", C::Console},
         }},
        {"mnuAyuda", "Ayuda",
         {
             {"mnuTextGoWeb", "Ir a Brumelia en la Web", C::GoWeb},
             {"mnuTextAyuda", "Ayuda General", C::Manual},
             {"mnuTextAyudaAdvance", "Ayuda Avanzada", C::None},
             {"mnutextSepAyuda", "-", C::None},
             {"mnuTextAcercaDe", "Acerca de....", C::About},
         }},
        {"mnuConfig", "Configuracion", {}, C::Settings},
    };
    return bar;
}

const std::vector<MenuDef> &popupMenuDefs()
{
    // The four tour items carry None, so runCommand ignores them when they reach it. The example
    // menus are declared here with no items.
    static const std::vector<MenuDef> popups = {
        {"mnuGrafo", "GrafoPopUp",
         {
             {"mnuGrafoEliminar", "Eliminar", C::GrafoDelete},
             {"mnuGrafoModificar", "Modificar", C::GrafoModify},
             {"mnuGrafoReemplazar", "Reemplazar", C::GrafoReplace},
             {"mnuGrafoInsert", "Insertar", C::GrafoInsert},
             {"mnuGrafoInsEsp", "Insertar Espacio", C::GrafoInsertSpace},
             {"mnuSep2", "-", C::None},
             {"mnuGrafoAyuda", "Ayuda", C::QuickHelp},
         }},
        // The path recorder acts on the item it gets back from the menu.
        {"mnuTourOptions", "OpcionesTour",
         {
             {"mnuEndTour", "Terminar Recorrido", C::None},
             {"mnuLuzOn", "Encender Luz", C::None},
             {"mnuLuzOff", "Apagar Luz", C::None},
             {"mnuCont", "Continuar", C::None},
         }},
        {"mnuProgDravik", "ProgsDravik", {}},
        {"mnuProgFenwal", "ProgsFenwal", {}},
        {"mnuProgLumpo", "ProgsLumpo", {}},
        {"mnuProgTrasko", "ProgsTrasko", {}},
        {"mnuProgEjemplos", "ProgsEjemplos", {}},
    };
    return popups;
}

const ToolbarButtonDef &toolbarButtonDef(int index)
{
    // Any index outside 1..kToolbarButtons, for example 0 or 14, gives the blank entry 0 instead
    // of reading past the array.
    return kButtons[index >= 1 && index <= kToolbarButtons ? index : 0];
}

Command toolbarCommand(const QString &key)
{
    // A linear search over the ten keys in which the first match wins; "new" in lower case matches
    // nothing and gives None.
    for (const KeyCommand &k : kToolbarKeys)
        if (key == QLatin1String(k.key))
            return k.command;
    return C::None;
}

Command windowOf(Command c)
{
    // MonitorWarned is the only command mapped to a different one: it shares the monitor window
    // with the toolbar's Monitor. The listed commands map to themselves, and all others give None.
    switch (c) {
    case C::MonitorWarned: return C::Monitor;
    case C::Tester:
    case C::EditSource:
    case C::Monitor:
    case C::Console:
    case C::Settings:
    case C::About:
    case C::GrafoDelete:
    case C::GrafoModify:
    case C::GrafoReplace:
    case C::GrafoInsert:
    case C::GrafoInsertSpace:
    case C::QuickHelp: return c;
    default: return C::None;
    }
}

bool editsGrid(Command c)
{
    switch (c) {
    // Only the block pop-up's five editing commands; QuickHelp, in the same menu, changes nothing
    // and is left out.
    case C::GrafoDelete:
    case C::GrafoModify:
    case C::GrafoReplace:
    case C::GrafoInsert:
    case C::GrafoInsertSpace:
        return true;
    default:
        return false;
    }
}

bool linkGuarded(Command c)
{
    switch (c) {
    // The menu's Compile is not in this list, so it builds with no link shown, while the toolbar's
    // CompileTool needs the link on.
    case C::Run:
    case C::CompileTool:
    case C::Send:
    case C::CompileSendRun:
        return true;
    default:
        return false;
    }
}

// Comes from a compile-time definition, with the built-in default above used when the build sets
// none.
QString FirmWebAddress() { return QStringLiteral(TARVOK_FIRM_WEB_ADDRESS); }

bool openWebPage(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return false;
    return common::documents().open(url);
}

// Built anew on each call; the Manual case calls it twice, once to open the file and once to
// recover its local path for the message.
QUrl manualUrl() { return QUrl::fromLocalFile(common::programFile(QStringLiteral("manual tarvok lab 2.pdf"))); }

void runCommand(Command c, CommandHost &host)
{
    // Run inside an exchange's wait, any command would interleave with it or hold it
    // up under a window of its own. Salir waits for it, as the close box does.
    if (common::brickBusy() && c != C::Exit)
        return;
    // Link-guarded commands return here without any message when brickLinkOn is false.
    if (linkGuarded(c) && !host.brickLinkOn())
        return;
    switch (c) {
    case C::None:
        return;
    case C::NewProgram:
        // As with Abrir, a cancelled save question keeps the program and its help.
        if (host.newProgram())
            host.programHelpOff();
        return;
    case C::OpenProgram:
    case C::OpenProgramTool:
        // The help of the program on screen stays while the dialog may still be cancelled.
        if (host.openProgram())
            host.programHelpOff();
        // Only the menu Abrir recounts the objects panel and clears PendingRefresh, and it does so
        // even when the dialog was cancelled. The toolbar Open leaves both as they were.
        if (c == C::OpenProgram) {
            RefreshPanelObjects();
            pendingRefreshDone();
        }
        return;
    case C::SaveProgram:
        host.saveProgram(false);
        pendingRefreshDone();
        return;
    case C::SaveProgramAs:
        host.saveProgram(true);
        pendingRefreshDone();
        return;
    // Unlike the menu Guardar, the toolbar button saves with saveAs true and leaves PendingRefresh
    // untouched.
    case C::SaveProgramTool:
        host.saveProgram(true);
        return;
    case C::Exit:
        host.exitProgram();
        return;
    case C::Compile:
    case C::CompileTool:
        host.build(kBuildCompile);
        return;
    case C::Send:
        host.build(kBuildSend);
        return;
    case C::CompileSendRun:
        // The link display is refreshed only when the build was accepted; a build refused because
        // another one runs leaves it as it was.
        if (host.build(kBuildCompileSendRun))
            host.showLinkAfterBuild();
        return;
    case C::Connect:
        host.fullComConnect();
        return;
    case C::Run:
        // After a run has started, the toolbar shows the link off and panel 2 shows the brick with
        // a question mark.
        if (host.brickRunProgram()) {
            host.connectTool(false);
            setBrickPanel(QStringLiteral("Ladrillo: Conectado?"));
        } else {
            // Nothing ran: the toolbar shows the link as it is.
            const bool open = host.usbLinkOpen();
            host.connectTool(open);
            if (!open)
                setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
        }
        return;
    case C::TurnOff:
        // The result of brickTurnOff is not used; the link state is read back from usbLinkOpen
        // instead.
        host.brickTurnOff();
        // Switching the brick off closes the link; neither the toolbar nor panel 2 may
        // still claim it.
        host.connectTool(host.usbLinkOpen());
        if (!host.usbLinkOpen())
            setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
        return;
    case C::MonitorWarned:
        // The warning is skipped when its DontShows bit is set. When it is shown and closed other
        // than by its own button, no monitor opens.
        if (!(ed().Config.DontShows & kDontShowMonitorWarning) && !host.showMonitorWarning())
            return;
        host.showWindow(windowOf(c));
        return;
    // Without a browser or a PDF viewer nothing would show: say where to go by hand.
    case C::GoWeb:
        // When the address is refused or fails to open, the message shows it so the user can type
        // it in by hand.
        if (!openWebPage(FirmWebAddress()))
            common::showMessage(QStringLiteral("Aviso"),
                                QStringLiteral("No se pudo abrir la pagina web. Su direccion es:\n") + FirmWebAddress(),
                                common::MsgIcon::Exclamation);
        return;
    case C::Manual: {
        // A successful open returns silently. Otherwise the message tells a file that exists but
        // could not be opened apart from one that is missing.
        if (common::documents().open(manualUrl()))
            return;
        const QString path = manualUrl().toLocalFile();
        // A viewer to install, or a file that is not where the program looks for it.
        const QString said = QFileInfo::exists(path)
                                 ? QStringLiteral("No se pudo abrir el manual. El archivo esta en:\n")
                                 : QStringLiteral("No se encontro el manual. Deberia estar en:\n");
        common::showMessage(QStringLiteral("Aviso"), said + QDir::toNativeSeparators(path),
                            common::MsgIcon::Exclamation);
        return;
    }
    default:
        // Every command left for this branch is one that windowOf maps to itself, so c is passed
        // as it is; the check keeps a command without a window away from showWindow.
        if (windowOf(c) != C::None)
            host.showWindow(c);
        return;
    }
}

} // namespace editor
