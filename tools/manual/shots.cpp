// Takes the manual's pictures from the application's own windows, rendered offscreen,
// so the manual never shows a window as it no longer is.
// Usage: manualshots OUTPUT_FOLDER
#include "wholeframe.h"

#include "app/frame.h"
#include "brick/link.h"
#include "support/fakes.h"
#include "support/simbrick.h"

#include "blocks/kinds.h"
#include "blocks/palettes.h"
#include "blocks/win/blockdialog.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/paletteform.h"
#include "common/services.h"
#include "common/win/childwindow.h"
#include "editor/win/formmain.h"
#include "editor/win/mdiform1.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

QString outputFolder;
int failures = 0;
// The simulated brick's clock: its waits pass no real time, so a window that lives
// only while the brick is waited for is looked for on each of its turns too.
testing_support::VirtualClock *brickClock = nullptr;

void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

void save(const QString &name, const QImage &image)
{
    if (image.isNull()) {
        std::fprintf(stderr, "manualshots: %s: nothing to take\n", qPrintable(name));
        ++failures;
        return;
    }
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    // The file records the resolution it was taken at: the manual prints the picture
    // at the size it has on the screen, with all its pixels.
    QImage out = image;
    const int perMeter = int(std::lround(96 / 0.0254 * image.devicePixelRatio()));
    out.setDotsPerMeterX(perMeter);
    out.setDotsPerMeterY(perMeter);
    if (!out.save(path)) {
        std::fprintf(stderr, "manualshots: %s: cannot write\n", qPrintable(path));
        ++failures;
    }
}

void click(QWidget *w)
{
    const QPoint at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Runs `open`, which may wait in an event loop of its own (the welcome, the build
// window): when `ready` says the window is there, `take` runs, then `close`.
void whileOpen(const std::function<void()> &open, const std::function<bool()> &ready,
               const std::function<void()> &take, const std::function<void()> &close)
{
    bool taken = false;
    bool looking = false;
    auto look = [&] {
        if (taken || looking || !ready())
            return;
        looking = true;
        taken = true;
        settle(100);
        take();
        close();
        looking = false;
    };
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, look);
    poll.start();
    if (brickClock)
        brickClock->onIdle = look;
    open();
    if (brickClock)
        brickClock->onIdle = nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!taken && waited.elapsed() < 5000)
        settle(30);
    poll.stop();
    if (!taken) {
        std::fprintf(stderr, "manualshots: a window did not come up\n");
        ++failures;
    }
}

// The palette of jumps, labels and subroutines.
constexpr int kJumpPalette = 6;

class Shooter {
public:
    Shooter()
    {
        frame_ = app::createFrame();
    }

    QMdiArea *area() const { return frame_->mdiArea(); }
    editor::formMain *workspace() const { return frame_->formMain(); }
    QMdiSubWindow *active() const { return area()->activeSubWindow(); }

    // What keeps a picture of the whole frame from showing it as a user sees it.
    QString frameGap() const { return manual::frameGap(*frame_, *area(), *frame_->formMainWindow()); }

    // A picture of the whole frame, refused while the workspace does not fill it: the
    // frame takes its final size only after it is first shown.
    void saveFrame(const QString &name)
    {
        if (const QString gap = frameGap(); !gap.isEmpty()) {
            std::fprintf(stderr, "manualshots: %s refused: %s\n", qPrintable(name), qPrintable(gap));
            ++failures;
            return;
        }
        save(name, frame_->grab().toImage());
    }

    // The frame at its first start, with the welcome window waiting: taken once the
    // frame has its final size and the workspace fills it.
    void startUp()
    {
        QElapsedTimer waited;
        waited.start();
        whileOpen([this] { frame_->showMaximized(); },
                  [this, &waited] {
                      return active() && active() != frame_->formMainWindow() &&
                             (frameGap().isEmpty() || waited.elapsed() > 3000);
                  },
                  [this] { saveFrame(QStringLiteral("inicio")); },
                  [this] {
                      if (auto *b = active()->findChild<QAbstractButton *>(QStringLiteral("CmdAccept")))
                          b->click();
                  });
        settle(200);
    }

    // The full interface, as a teacher switches to it under "Ayuda del programa": the
    // first start comes up in the basic one, which has no palette buttons.
    void fullInterface()
    {
        auto *full = workspace()->findChild<QAbstractButton *>(QStringLiteral("optSysMode(0)"));
        if (!full || !full->isVisible()) {
            std::fprintf(stderr, "manualshots: no button for the full interface\n");
            ++failures;
            return;
        }
        click(full);
        settle();
        if (!workspace()->imgTools(0)->isVisible()) {
            std::fprintf(stderr, "manualshots: the palette buttons did not come up\n");
            ++failures;
        }
    }

    blocks::BlockPalette *pressTool(int k)
    {
        click(workspace()->imgTools(k));
        settle();
        return active() ? qobject_cast<blocks::BlockPalette *>(active()->widget()) : nullptr;
    }

    blocks::BlockDialog *activeDialog() const
    {
        return active() ? qobject_cast<blocks::BlockDialog *>(active()->widget()) : nullptr;
    }

    // A block put in the grid as the user puts it: its palette cell, then Aceptar.
    void addBlock(int palette, int cell)
    {
        blocks::BlockPalette *p = pressTool(palette);
        if (!p)
            return;
        click(p->cell(cell));
        settle();
        if (blocks::BlockDialog *d = activeDialog())
            d->cmdOk()->click();
        settle();
        workspace()->Form_Activate();
        settle();
    }

    void palettes()
    {
        for (int k = 0; k < blocks::kPaletteCount; ++k) {
            blocks::BlockPalette *p = pressTool(k);
            save(QStringLiteral("paleta-%1").arg(k + 1), p ? common::childFrame(p)->grab().toImage() : QImage());
            if (p)
                common::childFrame(p)->close();
            settle();
        }
    }

    // Every palette cell that opens a built dialog, as the user opens it, but the new
    // label's (see newLabel()).
    void dialogs()
    {
        for (int k = 0; k < blocks::kPaletteCount; ++k) {
            const blocks::PaletteInfo &info = blocks::palette(k);
            for (int i = 0; i < int(info.cells.size()); ++i) {
                const blocks::PaletteCell &c = info.cells[size_t(i)];
                if (c.action == blocks::CellAction::Commit || !blocks::dialogBuilt(c.dialog) ||
                    c.dialog == blocks::DialogKind::SaltoNuevaEtiq)
                    continue;
                dialog(k, i);
            }
        }
    }

    // The new label's window once a block stands before it: on a sheet of its start
    // block alone the preview shows the start sign, which the label loses in the grid.
    void newLabel()
    {
        const blocks::PaletteInfo &info = blocks::palette(kJumpPalette);
        for (int i = 0; i < int(info.cells.size()); ++i)
            if (info.cells[size_t(i)].dialog == blocks::DialogKind::SaltoNuevaEtiq)
                dialog(kJumpPalette, i);
    }

    // The window of one palette cell, taken and cancelled.
    void dialog(int k, int i)
    {
        blocks::BlockPalette *p = pressTool(k);
        if (!p)
            return;
        click(p->cell(i));
        settle();
        // A cell whose window is not there yet opens nothing: the manual's
        // check finds a chapter naming a picture that was not taken.
        QMdiSubWindow *w = active();
        if (!w || w == frame_->formMainWindow())
            return;
        save(QStringLiteral("dialogo-%1-%2").arg(k + 1).arg(i + 1), w->grab().toImage());
        if (blocks::BlockDialog *d = activeDialog())
            d->cmdCancel()->click();
        else
            w->close();
        settle();
    }

    // The display window in its constant mode with LEDs A and C ticked: the boxes
    // show only once a pattern mode is chosen.
    void displayPattern()
    {
        blocks::BlockPalette *p = pressTool(1);
        if (!p)
            return;
        click(p->cell(0));
        settle();
        blocks::BlockDialog *d = activeDialog();
        auto *mode = d ? d->findChild<QComboBox *>(QStringLiteral("icmbArgOne")) : nullptr;
        if (!mode) {
            save(QStringLiteral("dialogo-2-1-leds"), QImage());
            return;
        }
        const int constant = 5;
        mode->setCurrentIndex(constant);
        emit mode->activated(constant);
        settle();
        for (const char *box : {"chkLeds(0)", "chkLeds(2)"})
            if (auto *b = d->findChild<QCheckBox *>(QString::fromLatin1(box)))
                click(b);
        settle();
        save(QStringLiteral("dialogo-2-1-leds"), active()->grab().toImage());
        d->cmdCancel()->click();
        settle();
    }

    // A menu item that opens a child window of the frame.
    void menuWindow(const char *item, const char *name) { takeMenuWindow(item, name, true); }

    // The build window at the end of a compile.
    void buildWindow()
    {
        auto window = [this]() -> QWidget * {
            auto *w = area()->findChild<QWidget *>(QStringLiteral("formScreenCompi"));
            return w && w->isVisible() ? w : nullptr;
        };
        auto finished = [window] {
            QWidget *w = window();
            if (!w)
                return false;
            auto *exit = w->findChild<QAbstractButton *>(QStringLiteral("cmdExit"));
            auto *status = w->findChild<QLabel *>(QStringLiteral("lblConectStatus"));
            return (exit && exit->isVisible()) || (status && status->text().endsWith(QLatin1Char('!')));
        };
        whileOpen([this] { frame_->menuAction(QStringLiteral("mnuTextCompilar"))->trigger(); }, finished,
                  [window] { save(QStringLiteral("compilacion"), common::childFrame(window())->grab().toImage()); },
                  [window] {
                      if (auto *exit = window()->findChild<QAbstractButton *>(QStringLiteral("cmdExit")))
                          if (exit->isVisible())
                              exit->click();
                  });
        settle(200);
    }

    // A click on the start block opens the window of its start mode.
    void startMode()
    {
        click(workspace()->cell(0));
        settle();
        blocks::BlockDialog *d = activeDialog();
        save(QStringLiteral("dialogo-inicio"), d ? active()->grab().toImage() : QImage());
        if (d)
            d->cmdCancel()->click();
        settle();
    }

    void quickHelp(int cell)
    {
        click(workspace()->cell(cell));
        settle();
        if (QMenu *menu = frame_->popupMenu(QStringLiteral("mnuGrafo")))
            menu->hide();
        menuWindow("mnuGrafoAyuda", "ayuda-rapida");
    }

    // Conectar, as the user presses it, with the simulated brick on the cable; the
    // connecting window is taken when it says the link is made.
    void connect(testing_support::VirtualClock &clock)
    {
        bool taken = false;
        clock.onIdle = [this, &taken] {
            if (taken)
                return;
            auto *w = area()->findChild<QWidget *>(QStringLiteral("formConnecting"));
            auto *label = w ? w->findChild<QLabel *>(QStringLiteral("lblConnect")) : nullptr;
            if (!label || !w->isVisible() || !label->text().startsWith(QStringLiteral("Conexion Exitosa")))
                return;
            taken = true;
            save(QStringLiteral("conexion"), common::childFrame(w)->grab().toImage());
        };
        frame_->menuAction(QStringLiteral("mnuTextConect"))->trigger();
        settle(200);
        clock.onIdle = nullptr;
        if (!taken) {
            std::fprintf(stderr, "manualshots: the brick did not connect\n");
            ++failures;
        }
    }

    // Iniciar Monitor: its reminder first, then the monitor.
    void monitor()
    {
        whileOpen([this] { frame_->menuAction(QStringLiteral("mnuTextMonitor"))->trigger(); },
                  [this] { return active() && active()->widget()->objectName() == QLatin1String("formMonitorWarning"); },
                  [this] { save(QStringLiteral("monitor-aviso"), active()->grab().toImage()); },
                  [this] { active()->findChild<QAbstractButton *>(QStringLiteral("cmdClose"))->click(); });
        settle(200);
        QMdiSubWindow *w = active();
        const bool shown = w && w->widget()->objectName() == QLatin1String("formScreenMonitor");
        save(QStringLiteral("monitor"), shown ? w->grab().toImage() : QImage());
        if (shown)
            w->close();
        settle();
    }

    // The path recorder with a route of three segments drawn and a fourth following
    // the mouse, as a pupil draws it.
    void recorder()
    {
        blocks::BlockPalette *p = pressTool(0);
        if (!p)
            return;
        click(p->cell(6));
        settle();
        QMdiSubWindow *w = active();
        QWidget *area = w ? w->widget()->findChild<QWidget *>(QStringLiteral("shpLimits")) : nullptr;
        if (!area) {
            save(QStringLiteral("recorrido"), QImage());
            return;
        }
        QWidget *dialog = w->widget();
        const QPoint start = area->mapTo(dialog, area->rect().center());
        auto mouse = [dialog](QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent e(type, at, dialog->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &e);
            settle(20);
        };
        const QPoint route[] = {start + QPoint(0, -120), start + QPoint(160, -120), start + QPoint(240, -40)};
        for (const QPoint &at : route) {
            mouse(QEvent::MouseMove, at, Qt::NoButton);
            mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        }
        mouse(QEvent::MouseMove, start + QPoint(240, 60), Qt::NoButton);
        save(QStringLiteral("recorrido"), w->grab().toImage());
        if (blocks::BlockDialog *d = activeDialog())
            d->cmdCancel()->click();
        settle();
    }

    // A window of the frame's own menu bar, each of its tabs in a picture of its own;
    // one not built yet is skipped (a chapter naming its pictures fails the check).
    void tabbedMenuWindow(const char *item, const char *name, const std::function<void(QWidget *)> &prepare = {})
    {
        takeMenuWindow(item, name, false, prepare);
    }

    // The window a menu item opens; a window with tabs gives a picture per tab.
    void takeMenuWindow(const char *item, const char *name, bool required,
                        const std::function<void(QWidget *)> &prepare = {})
    {
        QAction *a = frame_->menuAction(QString::fromLatin1(item));
        if (!a || !a->isEnabled()) {
            if (required) {
                std::fprintf(stderr, "manualshots: %s is not there\n", item);
                ++failures;
            }
            return;
        }
        a->trigger();
        settle(150);
        QMdiSubWindow *w = active();
        if (!w || w == frame_->formMainWindow()) {
            save(QString::fromLatin1(name), QImage());
            return;
        }
        if (prepare)
            prepare(w->widget());
        auto *tabs = w->findChild<QTabWidget *>();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            save(QStringLiteral("%1-%2").arg(QString::fromLatin1(name)).arg(i + 1), w->grab().toImage());
        }
        if (!tabs)
            save(QString::fromLatin1(name), w->grab().toImage());
        w->close();
        settle();
    }

    void program() { saveFrame(QStringLiteral("principal")); }

private:
    std::unique_ptr<editor::MDIForm1> frame_;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: manualshots OUTPUT_FOLDER\n");
        return 2;
    }
    // A program folder of its own, so the pictures never depend on (or change) the
    // Config.txt a user keeps beside the executable; and a screen of a classroom's
    // size, whatever machine builds the manual, drawn at twice its resolution so
    // that the pictures' small text stays sharp in print.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("TarvokLab-XXXXXX")));
    const QString screen = folder.filePath(QStringLiteral("screen.json"));
    {
        QFile f(screen);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(R"({"screens": [{"name": "manual", "x": 0, "y": 0, "width": 1280, "height": 900,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})") < 0) {
            std::fprintf(stderr, "manualshots: cannot write %s\n", qPrintable(screen));
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen));
    QApplication application(argc, argv);
    outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);

    const QString library = QStringLiteral("Clib_K3Q5_USB0.LIB");
    if (!folder.isValid() ||
        !QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(library), folder.filePath(library))) {
        std::fprintf(stderr, "manualshots: no compile library beside the tool\n");
        return 1;
    }
    common::setProgramFolder(folder.path());
    app::installProcessSeams();

    // A message box would wait for a click nobody gives: say which, and go on.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "manualshots: unexpected window \"%s\"\n", qPrintable(modal->windowTitle()));
            ++failures;
            modal->close();
        }
    });
    watchdog.start(500);

    // The brick the pictures show, on a clock of its own so its waits take no time.
    testing_support::VirtualClock clock;
    brickClock = &clock;
    testing_support::SimBrick brick(&clock);
    brick.addBrick();

    {
        Shooter shooter;
        shooter.startUp();
        shooter.fullInterface();
        shooter.palettes();
        shooter.dialogs();
        shooter.displayPattern();
        shooter.recorder();
        // The pictures' program folder is a temporary one: the settings show the
        // library where a teacher's copy keeps it.
        shooter.tabbedMenuWindow("mnuConfig", "configuracion", [](QWidget *settings) {
            if (auto *path = settings->findChild<QLineEdit *>(QStringLiteral("txtClibs")))
                path->setText(QStringLiteral("/home/docente/tarvoklab/build/bin/Clib_K3Q5_USB0.LIB"));
            else
                ++failures;
        });
        shooter.addBlock(0, 0); // Avanzar
        shooter.newLabel();
        shooter.addBlock(3, 0); // a wait
        shooter.addBlock(0, 7); // Detener
        shooter.addBlock(6, 6); // Terminar Programa
        shooter.program();
        shooter.startMode();
        shooter.quickHelp(1); // the motors block: a click on Inicio opens its own window
        shooter.buildWindow();
        shooter.menuWindow("mnuEditSource", "codigo-fuente");
        shooter.menuWindow("mnuTester", "probador");
        shooter.connect(clock);
        shooter.menuWindow("mnuTextConsola", "consola");
        shooter.monitor();
    }
    // The link still holds the simulated brick's handle: close it before the brick goes.
    brick::resetLinkState();
    return failures == 0 ? 0 : 1;
}
