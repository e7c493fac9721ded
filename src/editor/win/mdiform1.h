#pragma once
// The frame window: the toolbar, the workspace and every tool window as MDI children.
// It starts the program: its load sets the start values, its first resize reads
// Config.txt, loads the compile library, greets and opens a new program.
#include "editor/menus.h"

#include "brick/link.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QToolBar;

namespace editor {

class formMain;

// The windows of the other subsystems that the frame's commands open. src/app fills it:
// the frame includes none of them.
struct FrameWindows {
    // The build window for a request, until the build is done; false when refused.
    std::function<bool(int16_t request)> build;
    // The connecting window's connect or disconnect.
    std::function<void()> connect;
    // What each window command opens (editor::windowOf). A command without an entry
    // opens nothing and its menu item is greyed.
    std::map<Command, std::function<void()>> open;
    // The source editor's save question before the application ends; false keeps it open.
    std::function<bool()> sourceMayGo;
};

class MDIForm1 : public QMainWindow, public brick::LinkDisplay, private CommandHost {
    Q_OBJECT
public:
    // Builds the frame's controls and the workspace window; Form_Load starts them.
    explicit MDIForm1(QWidget *parent = nullptr);

    // The load: the start values, the workspace's load, the status panels.
    void Form_Load();

    QMdiArea *mdiArea() const { return area_; }
    editor::formMain *formMain() const { return formMain_; }
    QMdiSubWindow *formMainWindow() const { return formMainWindow_; }
    // Toolbar1's button of that index (1..13; 4, 9 and 11 are separators).
    QAction *toolbarButton(int index) const;
    // The menu-bar item or pop-up item of that object name (mnuTextCompilar, ...).
    QAction *menuAction(const QString &name) const;
    // A pop-up menu (mnuGrafo, mnuTourOptions, mnuProgLumpo, ...), opened by other
    // windows at the mouse position.
    QMenu *popupMenu(const QString &name) const;

    // The ButtonClick handler of Toolbar1: the command of the button's key.
    void Toolbar1_ButtonClick(QAction *button);
    // The Click handler of imgWeb.
    void imgWeb_Click();

    // New program: asks to save a changed program, resets the model and the
    // workspace, shows the link state and draws the start block. False when the
    // question was cancelled and the program stays.
    bool mnuFileNuevo_Click();
    // Salir: closes the frame, after the save questions of the program and of the
    // source editor's text.
    void mnuFileSalir_Click();
    // Fills the five example menus from zk_list1.txt (the start-up does it once); a
    // malformed entry ends the list there with a notice naming the file.
    void loadExampleMenus();
    // OpenHelp: the help of the example being opened, or the grey no-help state.
    void OpenHelp(const QString &HelpName);
    // The Click handler of every example menu's items: opens the example `item` of `list`.
    void mnuProgList_Click(int list, int item);
    // Writes Config.txt from the current settings; a failure is shown.
    bool StoreConfig();
    // Re-reads Config.txt and reopens its library (nothing calls it).
    void OpenConfig();
    // Shows or hides the palette buttons and toolbar buttons 5, 6, 7, 13 and 12.
    void InterfaceMode(bool FullMode);
    // The toolbar's link display; writes the caller's variable while AutoConnect is on.
    void ConnectTool(bool &BrickConnected);

    // Places an MDI child at the frame's width / 2 and height / `heightDivisor`,
    // shows it and waits, while events run, until it closes or the program ends.
    // Returns DialogDone: true when the child said it was done.
    bool showAndWait(QMdiSubWindow *child, double heightDivisor);

    // SaveProgram of the program files, installed when they are there; true when the
    // program was saved. Until then nothing is saved.
    void setSaveProgram(std::function<bool(bool saveAs)> save) { saveProgram_ = std::move(save); }
    // OpenProgram of the program files with an empty name (the open dialog); true once
    // a chosen file was opened. Until it is installed nothing opens.
    void setOpenProgram(std::function<bool()> open) { openProgram_ = std::move(open); }
    // OpenProgram with an example's file name: no dialog, the save question first.
    void setOpenExample(std::function<bool(const QString &)> open) { openExample_ = std::move(open); }
    // Greys the workspace's program help; until it is installed only the help label
    // found by its name is greyed.
    void setProgramHelpOff(std::function<void()> off) { programHelpOff_ = std::move(off); }
    // The other subsystems' windows; menu items of commands without one are greyed.
    void setWindows(FrameWindows windows);

    // The resize handler: the maximise rule, the start-up at the first resize, the
    // workspace fitted, the library check. Runs queued after resizes and state changes.
    void Form_Resize();

    // While the brick is busy its commands are refused at once; told that it looks busy
    // (common::ExchangeLength), the frame greys the menus, the toolbar and every child
    // window but the exchange's own, and paints them then and there. A close asked
    // meanwhile (Salir, the close box) waits for the exchange to end, and stops a bench test.
    void showBrickBusy(bool busy);

    // LinkDisplay: the toolbar's link buttons and status panels 1 and 2.
    void setButtonPicture(int button, int picture) override;
    void setButtonCaption(int button, const QString &caption) override;
    void setPortPanel(const QString &text) override;
    void setBrickPanel(const QString &text) override;

signals:
    // The first resize has done its start-up work and New has run.
    void startupFinished();
    // The frame has accepted its close: the program is ending.
    void closing();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    // Keeps the web picture clear of the toolbar's buttons as they move.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // CommandHost
    bool brickLinkOn() const override;
    bool usbLinkOpen() const override;
    void connectTool(bool connected) override;
    void programHelpOff() override;
    bool newProgram() override;
    bool openProgram() override;
    void saveProgram(bool saveAs) override;
    bool build(int16_t request) override;
    void showLinkAfterBuild() override;
    void fullComConnect() override;
    bool brickRunProgram() override;
    bool brickTurnOff() override;
    bool showMonitorWarning() override;
    void showWindow(Command c) override;
    void exitProgram() override;

    void createMenus();
    void createToolbar();
    // At its place, or after the last shown button when the buttons reach that far.
    void placeWebPicture();
    // Greys the items whose window is not there, and the block menu's edit commands
    // while an insert or replace waits.
    void updateMenuItems();
    void queueResize();
    // The start-up's configuration and library steps; false after a failure, which
    // has then been reported.
    bool startupConfigAndLibrary();
    bool readOrWriteConfig();
    void reportResizeFailure(int number, const QString &description);
    void fitFormMain();
    // At the frame's width / 2 and height / `heightDivisor`.
    void placeCentred(QMdiSubWindow *child, double heightDivisor);
    void CheckLibControlCode();
    void greyWhileBusy();

    QMdiArea *area_;
    QToolBar *toolbar_ = nullptr;
    QLabel *picWeb_ = nullptr;
    std::array<QAction *, 14> buttons_{};
    editor::formMain *formMain_ = nullptr;
    QMdiSubWindow *formMainWindow_ = nullptr;
    std::function<bool(bool)> saveProgram_;
    std::function<bool()> openProgram_;
    std::function<bool(const QString &)> openExample_;
    std::function<void()> programHelpOff_;
    FrameWindows windows_;
    // Every menu item and bar entry with the command it runs.
    std::vector<std::pair<QAction *, Command>> menuCommands_;
    std::vector<QMenu *> popups_;
    bool resizeQueued_ = false;
    // The window start-up waits for, kept centred while the frame's size changes.
    QPointer<QMdiSubWindow> waiting_;
    double waitingDivisor_ = 2;
    bool startupRunning_ = false;
    bool libraryBoxOpen_ = false;
    bool libraryReadAtStart_ = false;
    bool libraryReportedAtStart_ = false;
    std::vector<QPointer<QWidget>> greyed_;
    bool closeWhenFree_ = false;
};

} // namespace editor
