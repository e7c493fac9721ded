// The frame's menus and toolbar as the user sees them, and a build from the menu on
// the simulated brick.
#include "editor/win/formmain.h"
#include "app/frame.h"
#include "app/libraryloader.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "commitblock.h"

#include "common/textfile.h"
#include "common/units.h"
#include "common/win/childwindow.h"

#include "brick/link.h"
#include "program/panels.h"
#include "support/fakes.h"
#include "support/simbrick.h"
#include "toolchain/win/formscreencompi.h"
#include "toolchain/library.h"
#include "toolchain/pipeline_fakes.h"
#include "toolchain/state.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace editor;
using namespace program;

namespace {

// One expected menu entry, compared with the real action as "name|caption" through describe.
struct Item {
    const char *name;
    const char *caption; // "-" for a separator
};
// One expected menu with its caption and its items in order; empty items means a bar entry with no
// submenu, or a popup with no items yet.
struct Tree {
    const char *name;
    const char *caption;
    std::vector<Item> items;
};

// Items whose window is not there yet.
const QStringList kDisabled = {};

// Flattens each action to "objectName|text", with "-" in place of the text for a separator, so a
// whole menu compares as one list and a mismatch prints every entry; a separator named mnuFileSep1
// becomes "mnuFileSep1|-".
QStringList describe(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << a->objectName() + QLatin1Char('|') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Same "name|caption" form built from the expected table, so the two lists match only when names,
// captions and order all match.
QStringList describe(const std::vector<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << QString::fromUtf8(i.name) + QLatin1Char('|') + QString::fromUtf8(i.caption);
    return out;
}

// Members are built before SetUp, so the temporary program folder, the scripted message box and
// the recording document opener exist when createFrame runs; TearDown destroys the frame first and
// then resets the shared link state, so each test starts with no brick link.
class FrameMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = app::createFrame();
    }
    void TearDown() override
    {
        frame.reset();
        brick::resetLinkState();
    }
    // Looked up by object name on every call; returns null if the frame holds no toolbar named
    // Toolbar1.
    QToolBar *toolbar() const { return frame->findChild<QToolBar *>(QStringLiteral("Toolbar1")); }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    testing_support::RecordingDocuments docs;
    // Held by unique_ptr so TearDown can destroy the frame explicitly before the other members go.
    std::unique_ptr<MDIForm1> frame;
};

} // namespace

TEST_F(FrameMenus, MenuBarAndPopupsHoldTheirItemsInOrder)
{
    // The expected menu bar from left to right; the last entry has no submenu and is checked as a
    // plain action by its own object name.
    const std::vector<Tree> bar = {
        {"mnuFile(0)", "Archivo",
         {{"mnuFileNuevo", "Nuevo"}, {"mnuFileAbrir", "Abrir"}, {"mnuFileGuardar", "Guardar"},
          {"mnuFileGuardarComo", "Guardar Como"}, {"mnuTester", "Tester"}, {"mnuFileSep1", "-"},
          {"mnuFileSalir", "Salir"}}},
        {"mnuCompi", "Compilacion",
         {{"mnuTextCompilar", "Compilar Programa"}, {"mnuTextCompiGrabar", "Compilar, Grabar y Ejecutar"},
          {"mnuEditSource", "Ver y Editar Codigo Fuente"}}},
        {"mnuConexion", "Conexion",
         {{"mnuTextConect", "Conectarse con el Ladrillo"}, {"mnuTextGrabar", "Grabar en el Ladrillo"},
          {"mnuTextExe", "Ejecutar Programa Ladrillo"}, {"mnuTextTurnOff", "Apagar Ladrillo"},
          {"mnuTextMonitor", "Iniciar Monitor"}, {"mnuTextConsola", "Iniciar Consola"}}},
        {"mnuAyuda", "Ayuda",
         {{"mnuTextGoWeb", "Ir a Brumelia en la Web"}, {"mnuTextAyuda", "Ayuda General"},
          {"mnuTextAyudaAdvance", "Ayuda Avanzada"}, {"mnutextSepAyuda", "-"},
          {"mnuTextAcercaDe", "Acerca de...."}}},
        {"mnuConfig", "Configuracion", {}},
    };
    const QList<QAction *> top = frame->menuBar()->actions();
    // The bar must hold exactly these entries, so an extra or missing top-level menu fails before
    // any per-entry check.
    ASSERT_EQ(top.size(), qsizetype(bar.size()));
    for (size_t i = 0; i < bar.size(); ++i) {
        SCOPED_TRACE(bar[i].name);
        QAction *entry = top[qsizetype(i)];
        EXPECT_EQ(entry->text(), QString::fromUtf8(bar[i].caption));
        QMenu *menu = entry->menu();
        // An entry with no items must have no QMenu at all, and its name sits on the action; for a
        // real submenu the name sits on the QMenu.
        if (bar[i].items.empty()) {
            EXPECT_EQ(menu, nullptr);
            EXPECT_EQ(entry->objectName(), QString::fromUtf8(bar[i].name));
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromUtf8(bar[i].name));
        EXPECT_EQ(describe(menu->actions()), describe(bar[i].items));
        // No item in any bar menu carries a keyboard shortcut.
        for (QAction *a : menu->actions())
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }

    // Popups are reached by name through popupMenu, not through the bar; the five program-list
    // popups are expected to start empty.
    const std::vector<Tree> popups = {
        {"mnuGrafo", "GrafoPopUp",
         {{"mnuGrafoEliminar", "Eliminar"}, {"mnuGrafoModificar", "Modificar"},
          {"mnuGrafoReemplazar", "Reemplazar"}, {"mnuGrafoInsert", "Insertar"},
          {"mnuGrafoInsEsp", "Insertar Espacio"}, {"mnuSep2", "-"}, {"mnuGrafoAyuda", "Ayuda"}}},
        {"mnuTourOptions", "OpcionesTour",
         {{"mnuEndTour", "Terminar Recorrido"}, {"mnuLuzOn", "Encender Luz"}, {"mnuLuzOff", "Apagar Luz"},
          {"mnuCont", "Continuar"}}},
        {"mnuProgDravik", "ProgsDravik", {}},
        {"mnuProgFenwal", "ProgsFenwal", {}},
        {"mnuProgLumpo", "ProgsLumpo", {}},
        {"mnuProgTrasko", "ProgsTrasko", {}},
        {"mnuProgEjemplos", "ProgsEjemplos", {}},
    };
    for (const Tree &p : popups) {
        SCOPED_TRACE(p.name);
        QMenu *menu = frame->popupMenu(QString::fromUtf8(p.name));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromUtf8(p.caption));
        EXPECT_EQ(describe(menu->actions()), describe(p.items));
        // Never in the bar.
        for (QAction *a : top)
            EXPECT_NE(a->menu(), menu);
    }

    // Disabled are exactly the items whose window is not there yet.
    QList<QMenu *> menus;
    // Every menu to scan: popups first, then the bar's submenus as they are met; bar entries
    // themselves are checked for enabled in the same pass.
    for (const Tree &p : popups)
        menus << frame->popupMenu(QString::fromUtf8(p.name));
    QStringList disabled;
    for (QAction *a : top) {
        if (!a->isEnabled())
            disabled << a->objectName();
        if (a->menu())
            menus << a->menu();
    }
    // Separators are skipped, since their enabled flag carries no meaning.
    for (QMenu *menu : menus)
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->isEnabled())
                disabled << a->objectName();
    // Both lists are sorted and joined so the order of collection does not matter and a mismatch
    // prints as one line; with kDisabled empty, every item must be enabled.
    disabled.sort();
    QStringList expected = kDisabled;
    expected.sort();
    EXPECT_EQ(disabled.join(' '), expected.join(' '));
}

TEST_F(FrameMenus, TesterOpensTheTestBench)
{
    // Triggered twice: the second trigger must not add a window, so exactly one subwindow named
    // formFactoryWindow results.
    frame->menuAction(QStringLiteral("mnuTester"))->trigger();
    frame->menuAction(QStringLiteral("mnuTester"))->trigger();
    const auto benches = frame->mdiArea()->findChildren<QMdiSubWindow *>(QStringLiteral("formFactoryWindow"));
    ASSERT_EQ(benches.size(), 1);
    EXPECT_FALSE(benches[0]->isHidden());
    EXPECT_EQ(benches[0]->windowTitle(), QStringLiteral("Probador de Zedadizad K3-USB"));

    // The frame tells the bench the application's own files: no report replaces Config.txt.
    benches[0]->findChild<QLineEdit *>(QStringLiteral("txtRptName"))->setText(QStringLiteral("Config"));
    // Yes is scripted in case a replace question comes up; the only message expected is the
    // refusal, and the file must still not exist afterwards.
    msgs.answer(common::MsgAnswer::Yes);
    QTest::mouseClick(benches[0]->findChild<QPushButton *>(QStringLiteral("cmdSaveReport")), Qt::LeftButton);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.endsWith(QStringLiteral("Config.txt es un archivo del programa y no se puede "
                                                           "reemplazar por un reporte.")))
        << msgs.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Config.txt"))));
}

// The toolbar's "Tester" is the console's button; the menu's "Tester" is the bench's.
TEST_F(FrameMenus, ConsoleAndMonitorOpenFromTheirMenuAndButtons)
{
    // One way to open a window: a menu entry, or, when menu is null, the toolbar button at index
    // button; window is the form's object name before the "Window" suffix.
    struct Case {
        const char *menu; // or null: the toolbar button
        int button;
        const char *window;
        const char *caption;
    };
    // The console is reached from its menu entry and from toolbar button 13, the monitor from
    // button 12.
    const Case cases[] = {
        {"mnuTextConsola", 0, "formScreenControl", "Consola del Ladrillo"},
        {nullptr, 13, "formScreenControl", "Consola del Ladrillo"},
        {nullptr, 12, "formScreenMonitor", "Monitor para Aplicacion del Ladrillo"},
    };
    QMdiArea *area = frame->mdiArea();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu ? c.menu : c.caption);
        // Each way is used twice; the count check below proves the second use reuses the first
        // window.
        for (int twice = 0; twice < 2; ++twice) {
            if (c.menu)
                frame->menuAction(QString::fromUtf8(c.menu))->trigger();
            else
                frame->Toolbar1_ButtonClick(frame->toolbarButton(c.button));
        }
        const auto frames = area->findChildren<QMdiSubWindow *>(QString::fromUtf8(c.window) + "Window");
        ASSERT_EQ(frames.size(), 1);
        EXPECT_FALSE(frames[0]->isHidden());
        EXPECT_EQ(frames[0]->windowTitle(), QString::fromUtf8(c.caption));
        // Neither way may open the test bench, which only the menu's "Tester" opens.
        EXPECT_EQ(area->findChildren<QMdiSubWindow *>(QStringLiteral("formFactoryWindow")).size(), 0);
        // Closed and its deferred deletion flushed, so the next case finds no leftover subwindow
        // of the same name.
        common::closeChild(frames[0]->widget());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrameMenus, ToolbarButtonsHaveTheirKeysCaptionsAndTips)
{
    struct Button {
        const char *key; // empty for a separator
        const char *caption;
        const char *tip;
    };
    // Expected toolbar in order, entry i matching toolbarButton(i + 1); the entries with an empty
    // key, at positions 4, 9 and 11, are separators.
    const Button buttons[13] = {
        {"New", "Nuevo", "Comenzar un Nuevo Programa"},
        {"Open", "Abrir", "Abrir un Programa Existente"},
        {"Save", "Guardar", "Guardar el Programa Actual"},
        {"", "", ""},
        {"Run", "Ejecutar", "Ejecutar el Programa Guardado en el Ladrillo"},
        {"Compi", "Compilar", "Covertir el Programa de Grafos en Codigo-Ladrillo"},
        {"Send", "Grabar", "Envia el Programa al Ladrillo"},
        {"CompiSend", "CompiGraba", "Compila, Envia Programa al Ladrillo y lo Ejecuta"},
        {"", "", ""},
        {"Conect", "Conectar", "Iniciar Conexion con el Ladrillo"},
        {"", "", ""},
        {"Monitor", "Monitor", "Monitor de Comunicacion para Aplicacion"},
        {"Consola", "Tester", "Consola de prueba desde PC"},
    };
    const QList<QAction *> actions = toolbar()->actions();
    // Exactly 13 actions, separators included.
    ASSERT_EQ(actions.size(), 13);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i + 1);
        QAction *a = actions[i];
        // toolbarButton is 1-based: toolbarButton(1) is the toolbar's first action.
        EXPECT_EQ(frame->toolbarButton(i + 1), a);
        const Button &b = buttons[i];
        // An empty key marks a separator; for it only the separator flag is checked.
        if (!*b.key) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->objectName(), QString::fromUtf8(b.key));
        EXPECT_EQ(a->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tip));
        // Every button that is not a separator has an icon.
        EXPECT_FALSE(a->icon().isNull());
    }
    auto *web = frame->findChild<QLabel *>(QStringLiteral("imgWeb"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->toolTip(), QStringLiteral("Ir a la pagina web de Brumelia"));
    EXPECT_FALSE(frame->windowIcon().isNull());
}

// Whatever button 10 says, in either mode, no button lies under the web picture and
// each shows its caption whole; a click anywhere on "Tester" opens the console.
TEST_F(FrameMenus, NoButtonLiesUnderTheWebPicture)
{
    // A fixed size and a real show, so the layout has geometry to measure.
    frame->resize(1024, 768);
    frame->show();
    QWidget *picWeb = frame->findChild<QWidget *>(QStringLiteral("picWeb"));
    ASSERT_NE(picWeb, nullptr);
    QAction *tester = frame->toolbarButton(13);
    for (const bool full : {true, false}) {
        // Captions of button 10 longer than "Conectar", then "Conectar" again, to see the layout
        // shrink back as well as grow.
        for (const char *caption : {"Conectar", "Conectado!", "Automatico", "Conectar"}) {
            SCOPED_TRACE(testing::Message() << (full ? "full " : "basic ") << caption);
            frame->InterfaceMode(full);
            frame->setButtonCaption(10, QString::fromUtf8(caption));
            // Posted events first, then pending ones, so the relayout caused by the mode and
            // caption change is done before any geometry is read.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // The web picture stays no further left than 10100 twips converted to pixels.
            EXPECT_GE(picWeb->x(), common::twipsToPx(10100));
            for (int i = 1; i <= 13; ++i) {
                QWidget *button = toolbar()->widgetForAction(frame->toolbarButton(i));
                // Buttons hidden in basic mode have no geometry worth checking.
                if (!button->isVisible())
                    continue;
                EXPECT_FALSE(button->geometry().intersects(picWeb->geometry())) << i;
                if (!frame->toolbarButton(i)->isSeparator()) {
                    // A width of at least the size hint means the caption is not clipped;
                    // separators are exempt.
                    EXPECT_GE(button->width(), button->sizeHint().width()) << i;
                }
            }
            QWidget *button = toolbar()->widgetForAction(tester);
            // Tester (button 13) is shown only in full mode; in basic mode the hit and click
            // checks are skipped.
            ASSERT_EQ(button->isVisible(), full);
            if (!full)
                continue;
            // At the left edge, the middle and the right edge, childAt must return the button
            // itself, so nothing lies over any part of it.
            for (const int x : {1, button->width() / 2, button->width() - 2}) {
                const QPoint at = button->mapTo(toolbar(), QPoint(x, button->height() / 2));
                QWidget *hit = toolbar()->childAt(at);
                ASSERT_EQ(hit, button) << x;
            }
            // A click two pixels from the right edge must still open the console, and must open no
            // document.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() / 2));
            const auto consoles = frame->mdiArea()->findChildren<QMdiSubWindow *>(QStringLiteral("formScreenControlWindow"));
            ASSERT_EQ(consoles.size(), 1);
            EXPECT_TRUE(docs.opened.isEmpty());
            common::closeChild(consoles[0]->widget());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(FrameMenus, InterfaceModeHidesTheAdvancedButtonsOnly)
{
    // Buttons that basic mode hides and disables: Run, Compi, Send, Monitor and Tester; CompiSend
    // (8) and the connect button stay.
    const QList<int> advanced = {5, 6, 7, 12, 13};
    // Alternating the modes twice catches a switch that only works in one direction.
    for (bool full : {false, true, false, true}) {
        SCOPED_TRACE(full);
        frame->InterfaceMode(full);
        for (int i = 1; i <= 13; ++i) {
            QAction *a = frame->toolbarButton(i);
            if (a->isSeparator())
                continue;
            // Visible and enabled go together: both hold exactly when full mode is on or the
            // button is not in the advanced list.
            const bool shown = full || !advanced.contains(i);
            EXPECT_EQ(a->isVisible(), shown) << i;
            EXPECT_EQ(a->isEnabled(), shown) << i;
        }
        // The tool pictures imgTools(0) to imgTools(6) on the main form follow the mode too; an
        // index with no such widget is skipped, and isVisibleTo is used because the form need not
        // be shown.
        for (int i = 0; i <= 6; ++i)
            if (auto *tool = frame->formMain()->findChild<QWidget *>(QStringLiteral("imgTools(%1)").arg(i))) {
                EXPECT_EQ(tool->isVisibleTo(frame->formMain()), full) << i;
                EXPECT_EQ(tool->isEnabled(), full) << i;
            }
        // The menus stay as they are in both modes.
        for (const char *name : {"mnuTextCompilar", "mnuTextExe", "mnuTextGrabar", "mnuFileNuevo"})
            EXPECT_TRUE(frame->menuAction(QString::fromLatin1(name))->isEnabled()) << name;
    }
}

TEST_F(FrameMenus, ClicksReachTheirCommands)
{
    QList<bool> saves;
    // Records the saveAs flag of each save call; returning true reports the save as done.
    frame->setSaveProgram([&](bool saveAs) {
        saves << saveAs;
        return true;
    });
    int opens = 0;
    // Returning false makes every open look cancelled.
    frame->setOpenProgram([&] {
        ++opens;
        return false;
    });
    int modified = 0;
    // Installs a handler for Command::GrafoModify in the third entry only, so the popup's
    // Modificar can be counted.
    frame->setWindows({{}, {}, {{Command::GrafoModify, [&] { ++modified; }}}, {}});

    frame->toolbarButton(3)->trigger();
    frame->menuAction(QStringLiteral("mnuFileGuardar"))->trigger();
    frame->menuAction(QStringLiteral("mnuFileGuardarComo"))->trigger();
    // Toolbar button 3 and "Guardar Como" pass true, while the "Guardar" menu entry passes false.
    EXPECT_EQ(saves, (QList<bool>{true, false, true}));

    // A cancelled open keeps the program's help as it was.
    QLabel *help = frame->formMain()->findChild<QLabel *>(QStringLiteral("lblHelp"));
    ASSERT_NE(help, nullptr);
    help->setToolTip(QStringLiteral("Ayuda del ejemplo"));
    frame->menuAction(QStringLiteral("mnuFileAbrir"))->trigger();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(help->toolTip(), QStringLiteral("Ayuda del ejemplo"));
    // Nuevo, unlike the cancelled open, replaces the help tooltip with the no-help text and greys
    // the label to 0xC0C0C0.
    frame->menuAction(QStringLiteral("mnuFileNuevo"))->trigger();
    EXPECT_EQ(help->toolTip(), QStringLiteral("No hay ayuda para este programa"));
    EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));

    // The second item of the mnuGrafo popup is "Modificar", which must reach the GrafoModify
    // handler exactly once.
    frame->popupMenu(QStringLiteral("mnuGrafo"))->actions().at(1)->trigger();
    EXPECT_EQ(modified, 1);

    // Three triggers, the picture click, the web menu entry and the advanced help, lead to exactly
    // two opened documents, both at FirmWebAddress(), and to no message box.
    QTest::mouseClick(frame->findChild<QLabel *>(QStringLiteral("imgWeb")), Qt::LeftButton);
    frame->menuAction(QStringLiteral("mnuTextGoWeb"))->trigger();
    frame->menuAction(QStringLiteral("mnuTextAyudaAdvance"))->trigger();
    ASSERT_EQ(docs.opened.size(), 2);
    EXPECT_EQ(docs.opened[0], QUrl(FirmWebAddress()));
    EXPECT_EQ(docs.opened[1], QUrl(FirmWebAddress()));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

namespace {

// Adds a loaded code library, a scripted generator, a simulated brick on a virtual clock, and a
// timer that presses "Cerrar" on every build window that stopped, recording what the window said
// in stopped.
class BuildFromMenu : public FrameMenus {
protected:
    void SetUp() override
    {
        FrameMenus::SetUp();
        app::installLibraryLoader(); // descriptions quote the loaded library's code sizes
        // A failed load ends the fixture here, since every build in these tests needs the library.
        ASSERT_TRUE(toolchain::loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        // The first four main-sheet records get type 10, so the build has records to hand to the
        // generator.
        for (int i = 0; i < 4; ++i)
            prog().ProgGrafos[i].Type = 10;
        // Every record generates the same three lines whatever the record or its index, so the
        // compiled image depends only on how many records there are.
        gen.text = [](const GrafoRecord &, int16_t) {
            return QByteArray("    MFWD 6\r\n    WAITD 10\r\n    MOFF 6\r\n");
        };
        // The motor test sets this back to null to build through the library's generator instead.
        toolchain::buildSeams().generator = &gen;
        frame->resize(1000, 700);
        // A build that stopped waits for "Cerrar": what it says is kept, then it is pressed.
        auto *closer = new QTimer(frame.get());
        closer->setInterval(5);
        QObject::connect(closer, &QTimer::timeout, frame.get(), [this] {
            // Earlier build windows may wait for their deletion.
            for (auto *build : frame->mdiArea()->findChildren<toolchain::formScreenCompi *>()) {
                auto *exit = build->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                // The frame is not shown: shown is what is not hidden.
                if (exit->isHidden() || !toolchain::ps().running)
                    continue;
                // Recorded as "status / error", for example "Error al Enviar Programa! / Error de
                // Conexion! (2)".
                stopped << build->findChild<QLabel *>(QStringLiteral("lblConectStatus"))->text() +
                               QStringLiteral(" / ") + build->findChild<QLabel *>(QStringLiteral("lblError"))->text();
                exit->click();
            }
        });
        closer->start();
    }
    void TearDown() override
    {
        // The frame and the link state go first, the simulated brick after them.
        FrameMenus::TearDown();
        sim.reset();
    }
    // Status panel 2, where the brick and its link are reported.
    QString panel2() const { return frame->formMain()->panel(2)->text(); }

    testing_support::VirtualClock clock;
    // Built in place on the fixture's clock; tests that reset the link emplace a new one to get a
    // fresh device.
    std::optional<testing_support::SimBrick> sim{std::in_place, &clock};
    toolchain::FakeGenerator gen;
    // The status and the red label of every build that waited for "Cerrar".
    QStringList stopped;
};

} // namespace

TEST_F(BuildFromMenu, CompileSendAndRunEndsWithTheLinkClosed)
{
    sim->addBrick();
    // Connects through the menu first, so the build finds an open link.
    frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
    ASSERT_TRUE(brick::ls().BrickLinkOn);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectado!"));

    // One trigger compiles, sends and runs; when it returns, the whole image must already be on
    // the device.
    frame->menuAction(QStringLiteral("mnuTextCompiGrabar"))->trigger();
    const toolchain::ToolchainState &t = toolchain::tc();
    ASSERT_GT(t.ProgCounter, 1);
    // Compares the first ProgCounter bytes of the device image with the compiled bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(sim->device().image.data()), t.ProgCounter),
              QByteArray(reinterpret_cast<const char *>(t.ProgBytes.data()), t.ProgCounter));
    EXPECT_TRUE(sim->device().downloadErrors.empty());
    EXPECT_TRUE(sim->device().ran);
    // After deferred deletions are flushed, no build window may be left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->mdiArea()->findChild<toolchain::formScreenCompi *>(), nullptr);

    // Running closed the link: the toolbar offers to connect again.
    EXPECT_FALSE(brick::ls().UsbLinkOpen);
    EXPECT_FALSE(brick::ls().BrickLinkOn);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Conectado?"));

    // Now the guarded commands do nothing.
    const int writes = sim->writes;
    frame->menuAction(QStringLiteral("mnuTextExe"))->trigger();
    frame->toolbarButton(8)->trigger();
    EXPECT_EQ(sim->writes, writes);
    EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Conectado?"));
}

TEST_F(BuildFromMenu, SwitchingOffShowsTheLinkClosed)
{
    sim->addBrick();
    frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
    ASSERT_TRUE(brick::ls().BrickLinkOn);

    // Switching off must reach the device and close the link, and panel 2 then names no brick.
    frame->menuAction(QStringLiteral("mnuTextTurnOff"))->trigger();
    EXPECT_TRUE(sim->device().turnedOff);
    EXPECT_FALSE(brick::ls().BrickLinkOn);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Ninguno"));

    // The guarded commands no longer reach a brick that is off.
    const int writes = sim->writes;
    frame->menuAction(QStringLiteral("mnuTextExe"))->trigger();
    frame->toolbarButton(7)->trigger();
    EXPECT_EQ(sim->writes, writes);
}

// After "Compilar, Grabar y Ejecutar" and "Apagar Ladrillo" the link is closed: the
// toolbar shows it so ("Automatico" while automatic connection is on) and panel 2 names
// no brick, with automatic connection on as off.
TEST_F(BuildFromMenu, CompiGrabaAndApagarShowTheClosedLinkWithAndWithoutAutoConnect)
{
    struct C {
        const char *menu;
        const char *panel;
    };
    // Each of the two commands under both auto-connect settings, each case on a freshly reset link
    // and a new simulated brick.
    for (const bool autoConnect : {false, true}) {
        for (const C c : {C{"mnuTextCompiGrabar", "Ladrillo: Conectado?"}, C{"mnuTextTurnOff", "Ladrillo: Ninguno"}}) {
            SCOPED_TRACE(std::string(c.menu) + (autoConnect ? " automatic" : ""));
            brick::resetLinkState();
            sim.emplace(&clock);
            sim->addBrick();
            prog().AutoConnect = autoConnect;
            frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
            ASSERT_TRUE(brick::ls().UsbLinkOpen);
            // After connecting, panel 2 names the brick found.
            ASSERT_EQ(panel2(), QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)"));

            frame->menuAction(QString::fromUtf8(c.menu))->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // ran holds for the build case, turnedOff for the switch-off case.
            EXPECT_TRUE(sim->device().ran || sim->device().turnedOff);
            EXPECT_FALSE(brick::ls().UsbLinkOpen);
            // The USB link is closed either way; only with auto-connect does BrickLinkOn stay true
            // and button 10 read "Automatico".
            EXPECT_EQ(frame->toolbarButton(10)->text(), autoConnect ? QStringLiteral("Automatico")
                                                                   : QStringLiteral("Conectar"));
            EXPECT_EQ(brick::ls().BrickLinkOn, autoConnect);
            EXPECT_EQ(panel2(), QString::fromUtf8(c.panel));
        }
    }
}

// "Compilar, Grabar y Ejecutar" that reaches no brick: panel 2 keeps saying so, with
// automatic connection on as off.
TEST_F(BuildFromMenu, CompiGrabaThatReachesNoBrickShowsNone)
{
    struct C {
        const char *name;
        bool autoConnect;
        bool brick;
        int silentAfter; // packets of the download answered; -1: no brick
    };
    // Cases that reach no brick: no brick at all under auto-connect, or a connected brick that
    // stops answering at the first or second packet of the download.
    const C cases[] = {
        {"automatic connection finds no brick", true, false, -1},
        {"brick silent from the first packet", false, true, 0},
        {"brick silent from the second packet", false, true, 1},
        {"brick silent from the second packet, automatic", true, true, 1},
    };
    for (const C &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        prog().AutoConnect = c.autoConnect;
        if (c.brick) {
            sim->addBrick();
            frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
            ASSERT_TRUE(brick::ls().UsbLinkOpen);
            // The brick stops answering silentAfter writes from now: 0 leaves the first download
            // packet unanswered, 1 the second.
            sim->silentFromWrite = sim->writes + c.silentAfter;
        } else {
            // With no brick, ConnectTool under auto-connect marks the link on without opening it,
            // and panel 2 is set to report no brick.
            bool shown = false;
            brick::ConnectTool(shown);
            program::setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
        }
        ASSERT_TRUE(brick::ls().BrickLinkOn);

        // Cleared so that only this build's stop is recorded.
        stopped.clear();
        frame->menuAction(QStringLiteral("mnuTextCompiGrabar"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every case ends in exactly one stopped build window with the same status and error, then
        // the USB link closed, button 10 as auto-connect dictates, and panel 2 reporting no brick.
        EXPECT_EQ(stopped, QStringList{"Error al Enviar Programa! / Error de Conexion! (2)"});
        if (c.brick) {
            EXPECT_FALSE(sim->device().ran);
        }
        EXPECT_FALSE(brick::ls().UsbLinkOpen);
        EXPECT_EQ(frame->toolbarButton(10)->text(),
                  c.autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectar"));
        EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Ninguno"));
    }
}

// "Grabar en el Ladrillo" sends the program on screen or nothing: after Nuevo, Abrir, an
// example or a block added since "Compilar Programa" the build window says that the
// program has not been compiled, and the brick receives nothing.
TEST_F(BuildFromMenu, GrabarSendsOnlyTheProgramOnScreen)
{
    // Another program, of other blocks, in a file and as an example.
    const QString other = folder.file(QStringLiteral("Otro.gtf"));
    {
        // Saves the current program, builds a one-block program from other blocks, writes it as
        // Otro.gtf, then restores the saved state, so each case starts from the fixture's program.
        const ProgramState kept = prog();
        resetProgramModel();
        testing_support::commitBlock(Salidas, SalidaLuz, Encender);
        ASSERT_TRUE(common::writeWholeFile(other, serializeProgram()).ok());
        prog() = kept;
    }
    testing_support::FakeFileChooser chooser;
    struct Case {
        const char *name;
        // The step run between compiling and sending.
        std::function<void()> since;
        bool sent;
    };
    const Case cases[] = {
        {"nothing since", [] {}, true},
        {"Nuevo", [this] { frame->menuAction(QStringLiteral("mnuFileNuevo"))->trigger(); }, false},
        {"Abrir", [&] {
             // The open dialog will return the other program's file.
             chooser.result(other);
             frame->menuAction(QStringLiteral("mnuFileAbrir"))->trigger();
         }, false},
        {"an example", [] { ASSERT_TRUE(OpenProgram(QStringLiteral("Otro.gtf"))); }, false},
        {"a block added", [] { testing_support::commitBlock(Motores, MotorApagar, MotoresAB); }, false},
    };
    // Each case: fresh link and brick, compile, the step, connect, then send.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        // Cleared so Nuevo and Abrir don't stop on a save question.
        ed().ProgramChanged = false; // no save question
        frame->menuAction(QStringLiteral("mnuTextCompilar"))->trigger();
        ASSERT_GT(toolchain::tc().ProgCounter, 1);
        c.since();
        sim->addBrick();
        frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
        ASSERT_TRUE(brick::ls().BrickLinkOn);
        stopped.clear();

        frame->menuAction(QStringLiteral("mnuTextGrabar"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Whether sent or refused, no build window survives the deferred deletions.
        EXPECT_EQ(frame->mdiArea()->findChild<toolchain::formScreenCompi *>(), nullptr);
        // Sent: no stopped window, and the device holds at least the compiled length.
        if (c.sent) {
            EXPECT_TRUE(stopped.isEmpty());
            EXPECT_GE(sim->device().imageLength, toolchain::tc().ProgCounter);
            continue;
        }
        // Refused: the window reported an uncompiled program, the device image length stays -1
        // since nothing arrived, and the USB link stays open.
        EXPECT_EQ(stopped, QStringList{"Programa No Compilado desde que se Abrio o Cambio! / Programa Sin Compilar"});
        EXPECT_EQ(sim->device().imageLength, -1);
        EXPECT_TRUE(brick::ls().UsbLinkOpen);

        // Compiled again, it goes.
        frame->menuAction(QStringLiteral("mnuTextCompilar"))->trigger();
        frame->menuAction(QStringLiteral("mnuTextGrabar"))->trigger();
        EXPECT_GE(sim->device().imageLength, toolchain::tc().ProgCounter);
        EXPECT_EQ(stopped.size(), 1);
    }
}

TEST_F(BuildFromMenu, RunOnALinkThatIsGoneSaysSo)
{
    // Automatic connection shows the link on without opening it.
    prog().AutoConnect = true;
    // Auto-connect was set just above, so ConnectTool leaves BrickLinkOn true and UsbLinkOpen
    // false.
    bool shown = false;
    brick::ConnectTool(shown);
    ASSERT_TRUE(brick::ls().BrickLinkOn);
    ASSERT_FALSE(brick::ls().UsbLinkOpen);

    // Run (button 5) on that link writes nothing to the brick, and panel 2 then names no brick.
    frame->toolbarButton(5)->trigger();
    EXPECT_EQ(sim->writes, 0);
    EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Ninguno"));
}

TEST_F(FrameMenus, OpenGreysTheHelpOnceAProgramIsRead)
{
    const QString file = folder.file(QStringLiteral("Otro.gtf"));
    ASSERT_TRUE(common::writeWholeFile(file, serializeProgram()).ok());
    QLabel *help = frame->formMain()->findChild<QLabel *>(QStringLiteral("lblHelp"));
    ASSERT_NE(help, nullptr);
    help->setToolTip(QStringLiteral("Ayuda del ejemplo"));

    testing_support::FakeFileChooser chooser;
    // nullopt is a cancelled dialog: the dialog is still shown once, but the help tooltip is left
    // as it was.
    chooser.result(std::nullopt);
    frame->toolbarButton(2)->trigger();
    EXPECT_EQ(chooser.titles.size(), 1);
    EXPECT_EQ(help->toolTip(), QStringLiteral("Ayuda del ejemplo"));

    // Reading an actual file replaces the help tooltip with the no-help text.
    chooser.result(file);
    frame->toolbarButton(2)->trigger();
    EXPECT_EQ(chooser.titles.size(), 2);
    EXPECT_EQ(help->toolTip(), QStringLiteral("No hay ayuda para este programa"));
}

TEST_F(BuildFromMenu, MotorBlocksThroughTheRealGeneratorReachTheBrick)
{
    toolchain::buildSeams().generator = nullptr; // the generator over the loaded library
    // A fresh program holding only the start block.
    resetProgramModel();
    // Three motor blocks committed through the editor buffer; with the start block that makes four
    // records.
    for (auto [subtype, variant] : {std::pair{MotorAvanzar, MotoresAB}, std::pair{MotorRetroceder, MotorSoloA},
                                    std::pair{MotorApagar, MotoresAB}}) {
        ResetGrafoBuffer();
        ed().GrafoBuffer.Type = Motores;
        ed().GrafoBuffer.Subtype = subtype;
        ed().GrafoBuffer.Variant = variant;
        ed().GrafoBuffer.Arg1 = 1;
        // "AB" for both motors, "A-" for motor A alone.
        ed().GrafoBuffer.Text = variant == MotoresAB ? QStringLiteral("AB") : QStringLiteral("A-");
        // New mode, so CommitGrafo appends at the end instead of modifying a cell.
        ed().NewMode = true;
        CommitGrafo();
    }
    ASSERT_EQ(prog().ProgLength, 4);
    sim->addBrick();
    frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
    ASSERT_TRUE(brick::ls().BrickLinkOn);

    frame->menuAction(QStringLiteral("mnuTextCompiGrabar"))->trigger();
    const toolchain::ToolchainState &t = toolchain::tc();
    // The library's generator must build these blocks without messages, and its generated source
    // must contain END.
    EXPECT_TRUE(t.CompiMessages.isEmpty()) << t.CompiMessages.toStdString();
    ASSERT_GT(t.ProgCounter, 1);
    EXPECT_TRUE(toolchain::ps().GenSource.contains("END"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(sim->device().image.data()), t.ProgCounter),
              QByteArray(reinterpret_cast<const char *>(t.ProgBytes.data()), t.ProgCounter));
    EXPECT_TRUE(sim->device().ran);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Conectado?"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}
