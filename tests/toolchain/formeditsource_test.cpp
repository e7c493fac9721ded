// The source editor as the user drives it: its toolbar on the simulated brick, the
// labels after its builds, its staying during them and its text going back on close.
#include "toolchain/win/formeditsource.h"

#include "app/frame.h"
#include "app/libraryloader.h"
#include "app/linkport.h"
#include "brick/linktest.h"
#include "editor/model.h"
#include "editor/win/mdiform1.h"
#include "toolchain/library.h"
#include "toolchain/pipeline.h"
#include "toolchain/sourcefile.h"
#include "toolchain/state.h"
#include "toolchain/win/formscreencompi.h"
#include "toolchain/pipeline_fakes.h"

#include "common/codepage.h"
#include "common/win/childwindow.h"
#include "common/textfile.h"
#include "pictures/imagelist.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

using namespace toolchain;

namespace {

const QString kClean = QStringLiteral("C0_Inicio:\r\n    START\r\n    WAITS 12\r\n    JMP C0_Inicio\r\n");
const QString kLongLabel = QString(120, u'L') + QStringLiteral(":\r\n");

class EditorWindow : public LinkTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        buildSeams() = {nullptr, &app::linkPort(), {}, formEditSource::giveWayToGeneration};
        area.resize(1000, 760);
        area.show();
        // A build that stops on its messages waits for "Cerrar": press it.
        auto *closer = new QTimer(&area);
        closer->setInterval(5);
        QObject::connect(closer, &QTimer::timeout, &area, [this] {
            // Earlier build windows may wait for their deletion.
            for (auto *build : area.findChildren<formScreenCompi *>()) {
                auto *exit = build->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                if (exit->isVisible()) {
                    if (whileBuildWaits)
                        std::exchange(whileBuildWaits, nullptr)();
                    exit->click();
                }
            }
        });
        closer->start();
    }

    formEditSource *open() { return formEditSource::showEditor(&area); }
    static void click(formEditSource *editor, const char *key)
    {
        QAction *button = editor->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        button->trigger();
    }
    template <typename T>
    static T *control(const QWidget *w, const char *name)
    {
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    // Which picture of the main toolbar's list a button shows.
    static int pictureOf(formEditSource *editor, const char *key)
    {
        const pictures::ImageList &list = pictures::imageList(QStringLiteral("imlstToolBar"));
        const QImage shown = editor->findChild<QAction *>(QString::fromLatin1(key))
                                 ->icon()
                                 .pixmap(list.size())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        for (int i = 1; i <= list.count(); ++i)
            if (list.image(i).convertToFormat(QImage::Format_ARGB32) == shown)
                return i;
        return 0;
    }
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QPlainTextEdit *box(formEditSource *editor) { return control<QPlainTextEdit>(editor, "rtxtSource"); }
    // Typed as a keyboard gives it, one key a character; or pasted, at the cursor.
    static void type(formEditSource *editor, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box(editor), &key);
        }
    }
    static void paste(formEditSource *editor, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        box(editor)->paste();
    }
    // Guardar refuses the text with one message that names `place`: no dialog, no file,
    // and the text stays as it is.
    void expectGuardarRefuses(formEditSource *editor, const QString &place)
    {
        const QString text = editor->sourceText();
        msgs.shown.clear();
        files.result(folder.file("prog.src"));
        click(editor, "Save");
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(msgs.shown[0].text.contains(place)) << msgs.shown[0].text.toStdString();
        EXPECT_TRUE(files.titles.isEmpty());
        EXPECT_FALSE(QFile::exists(folder.file("prog.src")));
        EXPECT_EQ(editor->sourceText(), text);
        files.clear();
    }
    static void placeCursor(formEditSource *editor, int position)
    {
        QTextCursor cursor = box(editor)->textCursor();
        cursor.setPosition(position);
        box(editor)->setTextCursor(cursor);
    }

    // Drops `data` on the box before the character at `position`, as the window system
    // brings a drag there.
    static void drop(formEditSource *editor, int position, const QMimeData *data)
    {
        QPlainTextEdit *b = box(editor);
        QTextCursor target(b->document());
        target.setPosition(position);
        const QPointF at = b->cursorRect(target).center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b->viewport(), &move);
        QDropEvent dropped(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b->viewport(), &dropped);
    }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    testing_support::FakeFileChooser files;
    std::function<void()> whileBuildWaits;
    QMdiArea area;
};

} // namespace

TEST_F(EditorWindow, OpensOnTheLastGeneratedSourceInItsPlace)
{
    ps().GenSource = "    START\r\n; a\xF1o\r\n";
    formEditSource *editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Ver y Editar Codigo Fuente"));
    EXPECT_EQ(editor->sourceText(), QStringLiteral("    START\r\n; a\u00F1o\r\n"));
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores"));
    EXPECT_EQ(control<QLabel>(editor, "lblProgSize")->text(), QStringLiteral("Memoria: ----"));
    EXPECT_TRUE(control<QPlainTextEdit>(editor, "Text1")->isHidden());
    auto *debug = control<QPlainTextEdit>(editor, "txtDebug");
    EXPECT_TRUE(debug->isReadOnly());
    EXPECT_EQ(debug->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));

    QStringList buttons;
    for (QAction *a : control<QToolBar>(editor, "Toolbar1")->actions())
        buttons << a->objectName() + u'|' + a->text();
    EXPECT_EQ(buttons, (QStringList{"New|  Nuevo", "Open|Abrir", "Save|  Guardar", "Run|Ejecutar", "Compi|Compilar",
                                    "Send|Grabar ", "CompiSend|CompiGraba"}));

    // A close box only; half the area across, its height / 1.7 above the middle.
    auto *frame = qobject_cast<QMdiSubWindow *>(editor->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frame->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(frame->pos(), QPoint(int(std::nearbyint(500 - frame->width() / 2.0)),
                                   int(std::nearbyint(380 - frame->height() / 1.7))));
    EXPECT_EQ(area.activeSubWindow(), frame);

    // The menu again brings forward the same window.
    EXPECT_EQ(open(), editor);
}

TEST_F(EditorWindow, CompileShowsTheMessagesAndCountsOnlyErrors)
{
    struct Case {
        const char *name;
        QString text;
        QStringList codes; // listed, in order
        const char *errors;
        const char *memory;
        const char *dump; // how the hidden dump begins
    };
    const Case cases[] = {
        {"clean", kClean, {}, "Errores : (0)", "Memoria: 5", "C5 07 0C 02 00 00 "},
        {"a warning only", kLongLabel + kClean, {"[2005]"}, "Errores : (0)", "Memoria: 5", "C5 07 0C 02 00 00 "},
        // No second pass: the image stays empty.
        {"a warning and an error", kLongLabel + kClean + QStringLiteral("    FOO 3\r\n"), {"[2005]", "[1008]"},
         "Errores : (1)", "Memoria: 5", "00 00 00 00 00 "},
        {"two errors", QStringLiteral("    FOO 3\r\n    BAR\r\n") + kClean, {"[1008]", "[1008]"}, "Errores : (2)",
         "Memoria: 5", "00 00 00 00 00 "},
    };
    formEditSource *editor = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        msgs.shown.clear();
        editor->setSourceText(c.text);
        click(editor, "Compi");
        const QString listed = control<QPlainTextEdit>(editor, "txtDebug")->toPlainText();
        EXPECT_EQ(listed, QString(tc().CompiMessages).remove(u'\r'));
        qsizetype at = 0;
        for (const QString &code : c.codes) {
            at = listed.indexOf(code, at);
            EXPECT_GE(at, 0) << code.toStdString();
            ++at;
        }
        EXPECT_EQ(msgs.shown.size(), c.codes.isEmpty() ? 0 : 1);
        EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QString::fromLatin1(c.errors));
        EXPECT_EQ(control<QLabel>(editor, "lblProgSize")->text(), QString::fromLatin1(c.memory));
        const QString dump = control<QPlainTextEdit>(editor, "Text1")->toPlainText();
        EXPECT_EQ(dump, imageHexDump(tc().ProgBytes));
        EXPECT_TRUE(dump.startsWith(QString::fromLatin1(c.dump))) << dump.left(18).toStdString();
        EXPECT_TRUE(editor->AllowUnload());
        // The editor's text is what was assembled, the END line after it.
        EXPECT_EQ(ps().EditSource, c.text + QStringLiteral("\r\n    END\r\n"));
    }
}

TEST_F(EditorWindow, CompiGrabaBuildsSendsAndRunsTheEditedText)
{
    connectAndShow();
    formEditSource *editor = open();
    EXPECT_EQ((std::vector{pictureOf(editor, "Run"), pictureOf(editor, "Send"), pictureOf(editor, "CompiSend")}),
              (std::vector{11, 5, 6}));
    editor->setSourceText(kClean);
    click(editor, "CompiSend");
    ASSERT_EQ(tc().ProgCounter, 5);
    EXPECT_EQ(brickImage(5), assembledImage());
    EXPECT_EQ(assembledImage(), QByteArray("\xC5\x07\x0C\x02\x00", 5));
    EXPECT_TRUE(sim->device().downloadErrors.empty());
    EXPECT_TRUE(sim->device().ran);
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (0)"));
    EXPECT_EQ(control<QLabel>(editor, "lblProgSize")->text(), QStringLiteral("Memoria: 5"));
    // Only "Compilar" leaves the dump.
    EXPECT_TRUE(control<QPlainTextEdit>(editor, "Text1")->toPlainText().isEmpty());
    // The run closed the link: the toolbar offers to connect again.
    EXPECT_FALSE(brick::ls().BrickLinkOn);
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
    EXPECT_EQ(pictureOf(editor, "CompiSend"), 17);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A text longer than the editor's build reads is a build error that names the bound,
// and "CompiGraba" sends nothing to the brick that answers.
TEST_F(EditorWindow, ALongTextIsABuildErrorAndNothingIsSent)
{
    connectAndShow();
    formEditSource *editor = open();
    editor->setSourceText(kClean + QStringLiteral("; relleno\r\n").repeated(31000));
    click(editor, "CompiSend");
    EXPECT_EQ(sim->device().imageLength, -1);
    EXPECT_FALSE(sim->device().ran);
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (1)"));
    EXPECT_EQ(control<QPlainTextEdit>(editor, "txtDebug")->toPlainText(),
              QStringLiteral(" 31001 - Error: Demasiadas lineas (mas de 31000)\n"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(EditorWindow, TheBrickCommandsWaitForTheLink)
{
    formEditSource *editor = open();
    // The brick's buttons look as the main toolbar's do without the link.
    EXPECT_EQ((std::vector{pictureOf(editor, "Run"), pictureOf(editor, "Compi"), pictureOf(editor, "Send"),
                           pictureOf(editor, "CompiSend")}),
              (std::vector{14, 4, 16, 17}));
    editor->setSourceText(kClean);
    for (const char *key : {"Run", "Send", "CompiSend"})
        click(editor, key);
    EXPECT_EQ(sim->writes, 0);
    EXPECT_TRUE(ps().EditSource.isEmpty());
    EXPECT_EQ(area.findChild<formScreenCompi *>(), nullptr);
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores"));

    // Compiling needs no link.
    click(editor, "Compi");
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (0)"));
    EXPECT_EQ(sim->writes, 0);
}

// "Grabar " sends the image of the editor's text as it is now, or nothing: not the image
// of a text whose compilation failed, of a text changed since, or of the flowchart.
TEST_F(EditorWindow, SendTakesTheLastAssemblyOnlyWhenItSucceeded)
{
    connectAndShow();
    formEditSource *editor = open();
    // What the build window's red label said while it waited for "Cerrar".
    QString shownError;
    const auto send = [&] {
        shownError.clear();
        whileBuildWaits = [&] {
            for (auto *build : area.findChildren<formScreenCompi *>())
                if (auto *error = control<QLabel>(build, "lblError"); build->isVisible() && error->isVisibleTo(build))
                    shownError = error->text();
        };
        click(editor, "Send");
        whileBuildWaits = nullptr;
    };

    editor->setSourceText(kClean + QStringLiteral("    FOO 3\r\n"));
    click(editor, "Compi");
    ASSERT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (1)"));
    send();
    EXPECT_EQ(shownError, QString::fromLatin1(kBuildFailedLabel));
    EXPECT_EQ(sim->device().imageLength, -1);
    // A send changes no label.
    EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (1)"));

    editor->setSourceText(kClean);
    click(editor, "Compi");
    send();
    EXPECT_TRUE(shownError.isEmpty());
    EXPECT_GE(sim->device().imageLength, 5);
    EXPECT_EQ(brickImage(5), QByteArray("\xC5\x07\x0C\x02\x00", 5));
    EXPECT_FALSE(sim->device().ran);
    EXPECT_TRUE(brick::ls().BrickLinkOn);

    // A text changed after its compilation, or the flowchart compiled since; the editor
    // that shows the flowchart's generated source unchanged sends its image.
    for (const bool flowchart : {false, true}) {
        SCOPED_TRACE(flowchart ? "the flowchart compiled since" : "the text changed");
        sim->device().imageLength = -1;
        if (flowchart) {
            program::prog().ProgGrafos[0].Type = program::Saltos;
            program::prog().ProgGrafos[0].Subtype = program::InicioPrograma;
            formScreenCompi::Build(&area, CompiGenerate | CompiAssemble);
            ASSERT_EQ(tc().CompiMessages, QString());
            // The build window took the activation from the editor, which closed.
            editor = open();
            ASSERT_EQ(common::toAnsi(editor->sourceText()), ps().GenSource);
            send();
            EXPECT_TRUE(shownError.isEmpty());
            EXPECT_GE(sim->device().imageLength, tc().ProgCounter);
            sim->device().imageLength = -1;
        }
        editor->setSourceText(kClean + QStringLiteral("    WAITS 3\r\n"));
        send();
        EXPECT_EQ(shownError, QString::fromLatin1(kNotCompiledLabel));
        EXPECT_EQ(sim->device().imageLength, -1);
        click(editor, "Compi");
        send();
        EXPECT_TRUE(shownError.isEmpty());
        EXPECT_GE(sim->device().imageLength, tc().ProgCounter);
    }
}

TEST_F(EditorWindow, RunStartsTheStoredProgramAndShowsTheLinkClosed)
{
    connectAndShow();
    formEditSource *editor = open();
    click(editor, "Run");
    EXPECT_TRUE(sim->device().ran);
    EXPECT_FALSE(brick::ls().BrickLinkOn);
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));

    // A brick pulled out before the run: nothing ran, and neither the toolbar nor panel 2
    // claims the link.
    connectAndShow();
    sim->unplug();
    click(editor, "Run");
    EXPECT_FALSE(brick::ls().BrickLinkOn);
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
}

// With automatic connection on the toolbar offers the brick's commands over a closed
// link. When no brick answers them, panel 2 says none is there, also after an earlier
// run had left it asking.
TEST_F(EditorWindow, CommandsNoBrickAnsweredShowNone)
{
    for (const bool ranBefore : {false, true}) {
        for (const char *key : {"Run", "CompiSend"}) {
            SCOPED_TRACE(std::string(key) + (ranBefore ? " after a run" : ""));
            brick::resetLinkState();
            sim.emplace(&clock);
            program::prog().AutoConnect = true;
            program::setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
            formEditSource *editor = open();
            editor->setSourceText(kClean);
            bool shown = false;
            if (ranBefore) {
                reconnect();
                brick::ConnectTool(shown);
                click(editor, "Run");
                ASSERT_TRUE(sim->device().ran);
                ASSERT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
                sim->unplug();
            } else {
                brick::ConnectTool(shown);
            }
            ASSERT_TRUE(brick::ls().BrickLinkOn);
            click(editor, key);
            EXPECT_FALSE(brick::ls().UsbLinkOpen);
            EXPECT_EQ(toolbar.captions[10], QStringLiteral("Automatico"));
            EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
            common::closeChild(editor);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// With automatic connection on, the run still closes the link: "Automatico" stays, but
// panel 2 no longer names the brick.
TEST_F(EditorWindow, CompiGrabaAndRunShowTheClosedLinkWithAutomaticConnection)
{
    for (const char *key : {"CompiSend", "Run"}) {
        SCOPED_TRACE(key);
        reconnect();
        program::prog().AutoConnect = true;
        bool on = true;
        brick::ConnectTool(on);
        program::setBrickPanel(QStringLiteral("Ladrillo: ") + brick::ls().BrickModelText);
        formEditSource *editor = open();
        editor->setSourceText(kClean);
        click(editor, key);
        EXPECT_TRUE(sim->device().ran);
        EXPECT_FALSE(brick::ls().UsbLinkOpen);
        EXPECT_EQ(toolbar.captions[10], QStringLiteral("Automatico"));
        EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
        common::closeChild(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorWindow, StaysDuringItsOwnBuildAndClosesOnDeactivationAfter)
{
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    QMdiSubWindow *otherFrame = area.addSubWindow(other);
    otherFrame->show();
    QPointer<formEditSource> editor = open();
    editor->setSourceText(QStringLiteral("    FOO 3\r\n"));

    bool allowedDuring = true, stayed = false;
    whileBuildWaits = [&] {
        allowedDuring = editor->AllowUnload();
        area.setActiveSubWindow(otherFrame);
        editor->parentWidget()->close();
        deleteClosed();
        stayed = !editor.isNull();
    };
    click(editor, "Compi");
    EXPECT_FALSE(allowedDuring);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->AllowUnload());
    // The user built from the editor: it is the active window again.
    EXPECT_EQ(area.activeSubWindow(), editor->parentWidget());

    // Now another window taken closes it, and its text comes back when it opens again.
    editor->setSourceText(QStringLiteral("    NOP ; a\u00F1adido\r\n"));
    area.setActiveSubWindow(otherFrame);
    deleteClosed();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(open()->sourceText(), QStringLiteral("    NOP ; a\u00F1adido\r\n"));
}

// Closed by its close box or by another window, the editor keeps its text as typed,
// also the characters a file cannot hold; they are refused where the text is built or
// saved, by line and character. The text still counts as changed.
TEST_F(EditorWindow, TheTextComesBackAsTypedAfterClosing)
{
    auto *other = new QWidget;
    QMdiSubWindow *otherFrame = area.addSubWindow(other);
    otherFrame->show();
    const QString typed = QStringLiteral("    START\r\n    WAITS 3 ; \u20AC\r    NOP\r\n; \u03A9 \u2190");
    for (const bool byAnotherWindow : {false, true}) {
        SCOPED_TRACE(byAnotherWindow ? "another window" : "close box");
        resetPipelineState();
        sfs() = {};
        ps().GenSource = "    START\r\n";
        QPointer<formEditSource> editor = open();
        editor->setSourceText(QStringLiteral("    START\r\n    WAITS 3 ; \u20AC\r    NOP\r\n"));
        box(editor)->moveCursor(QTextCursor::End);
        type(editor, QStringLiteral("; \u03A9 \u2190"));
        ASSERT_EQ(editor->sourceText(), typed);
        if (byAnotherWindow)
            area.setActiveSubWindow(otherFrame);
        else
            editor->parentWidget()->close();
        deleteClosed();
        ASSERT_TRUE(editor.isNull());
        EXPECT_EQ(ps().GenSource, QByteArray("    START\r\n"));

        editor = open();
        EXPECT_EQ(editor->sourceText(), typed);
        EXPECT_TRUE(editor->sourceChanged());
        click(editor, "Compi");
        EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (1)"));
        EXPECT_EQ(control<QPlainTextEdit>(editor, "txtDebug")->toPlainText(),
                  QStringLiteral(" 3 - Error: Caracter no permitido (columna 3) : \"\u03A9\" (U+03A9)\n"));
        expectGuardarRefuses(editor, QStringLiteral("\"\u03A9\" (U+03A9) de la linea 3, columna 3"));
        common::closeChild(editor);
        deleteClosed();
    }
}

// Only the editor's own marks are line ends: an arrow typed or pasted, also right after
// a mark, is the user's character, which the build and Guardar refuse by its line and
// column. Undone, the text builds with its mark as the CR it stands for.
TEST_F(EditorWindow, ArrowsTypedOrPastedStayArrows)
{
    // Shown as "    START", "    WAITS 1←    MOFF 5" and an empty line.
    const QString start = QStringLiteral("    START\r\n    WAITS 1\r    MOFF 5\r\n");
    constexpr int kAfterMark = 22, kLastLine = 33;
    struct Case {
        const char *name;
        int position;
        bool pasted;
        QString inserted;
        QString text;
        const char *place; // of the first arrow, as the save message names it
    };
    const Case cases[] = {
        {"typed", kLastLine, false, QStringLiteral("    WAITS 2 ; antes \u2190 MOFF 6"),
         start + QStringLiteral("    WAITS 2 ; antes \u2190 MOFF 6"), "linea 3, columna 21"},
        {"pasted", kLastLine, true, QStringLiteral("    WAITS 2 ; antes \u2190 MOFF 6"),
         start + QStringLiteral("    WAITS 2 ; antes \u2190 MOFF 6"), "linea 3, columna 21"},
        {"typed right after a mark", kAfterMark, false, QStringLiteral("\u2193"),
         QStringLiteral("    START\r\n    WAITS 1\r\u2193    MOFF 5\r\n"), "linea 2, columna 13"},
        {"pasted right after a mark", kAfterMark, true, QStringLiteral("\u2190"),
         QStringLiteral("    START\r\n    WAITS 1\r\u2190    MOFF 5\r\n"), "linea 2, columna 13"},
    };
    formEditSource *editor = open();
    editor->setSourceText(start);
    click(editor, "Compi");
    ASSERT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (0)"));
    const QString memory = control<QLabel>(editor, "lblProgSize")->text();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor->setSourceText(start);
        placeCursor(editor, c.position);
        if (c.pasted)
            paste(editor, c.inserted);
        else
            type(editor, c.inserted);
        EXPECT_EQ(editor->sourceText(), c.text);

        click(editor, "Compi");
        EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (1)"));
        EXPECT_TRUE(control<QPlainTextEdit>(editor, "txtDebug")->toPlainText().contains(QStringLiteral("U+21")));
        expectGuardarRefuses(editor, QString::fromLatin1(c.place));

        while (box(editor)->document()->isUndoAvailable())
            box(editor)->undo();
        EXPECT_EQ(editor->sourceText(), start);
        click(editor, "Compi");
        EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (0)"));
        EXPECT_EQ(control<QLabel>(editor, "lblProgSize")->text(), memory);
    }
}

// A mark the editor itself copies, cuts or drags stays a mark where it lands: the text
// builds with it as the CR it stands for, and Guardar writes that CR. (Text from
// elsewhere brings no mark: ArrowsTypedOrPastedStayArrows.)
TEST_F(EditorWindow, AMarkMovedInsideTheEditorStaysAMark)
{
    // Shown as "    START", "    WAITS 1←    MOFF 5" and an empty line.
    const QString start = QStringLiteral("    START\r\n    WAITS 1\r    MOFF 5\r\n");
    const QString line = QStringLiteral("    WAITS 1\r    MOFF 5");
    constexpr int kLineStart = 10, kLineEnd = 32, kLastLine = 33;
    enum class Move { CopyPaste, CutPaste, Drop };
    struct Case {
        const char *name;
        Move move;
        QString text;
    };
    const Case cases[] = {
        {"Ctrl+C, Ctrl+V", Move::CopyPaste, start + line},
        {"Ctrl+X, Ctrl+V", Move::CutPaste, QStringLiteral("    START\r\n\r\n") + line},
        {"dragged and dropped", Move::Drop, start + line},
    };
    formEditSource *editor = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor->setSourceText(start);
        QTextCursor selection = box(editor)->textCursor();
        selection.setPosition(kLineStart);
        selection.setPosition(kLineEnd, QTextCursor::KeepAnchor);
        box(editor)->setTextCursor(selection);
        switch (c.move) {
        case Move::CopyPaste:
        case Move::CutPaste:
            QTest::keyClick(box(editor), c.move == Move::CopyPaste ? Qt::Key_C : Qt::Key_X, Qt::ControlModifier);
            placeCursor(editor, c.move == Move::CopyPaste ? kLastLine : kLineStart + 1);
            QTest::keyClick(box(editor), Qt::Key_V, Qt::ControlModifier);
            break;
        case Move::Drop:
            // What the box gives a drag is what it gives a copy. The offscreen platform
            // runs no drag of its own; dropped from outside the box, it is not moved.
            QTest::keyClick(box(editor), Qt::Key_C, Qt::ControlModifier);
            drop(editor, kLastLine, QApplication::clipboard()->mimeData());
            break;
        }
        EXPECT_EQ(editor->sourceText(), c.text) << editor->sourceText().toStdString();

        click(editor, "Compi");
        EXPECT_EQ(control<QLabel>(editor, "lblErrores")->text(), QStringLiteral("Errores : (0)"));
        EXPECT_TRUE(control<QPlainTextEdit>(editor, "txtDebug")->toPlainText().isEmpty());
        msgs.shown.clear();
        files.result(folder.file("movido.src"));
        click(editor, "Save");
        EXPECT_TRUE(msgs.shown.isEmpty());
        EXPECT_EQ(common::readWholeFile(folder.file("movido.src")), common::toAnsi(c.text));
        QFile::remove(folder.file("movido.src"));
    }
}

// Nuevo and Abrir replace a text changed since it was opened or saved only after the
// question: Sí saves it through Guardar first, No lets it go, Cancelar keeps it, and so
// does a save that was cancelled or failed.
TEST_F(EditorWindow, NuevoAndAbrirAskBeforeTheyReplaceAChangedText)
{
    enum class Save { None, Saved, Cancelled, Failed };
    struct Case {
        const char *name;
        const char *key;
        std::optional<common::MsgAnswer> answer; // none: the text did not change
        Save save;
        bool replaced;
    };
    using A = common::MsgAnswer;
    const Case cases[] = {
        {"unchanged", "New", std::nullopt, Save::None, true},
        {"unchanged", "Open", std::nullopt, Save::None, true},
        {"Cancelar", "New", A::Cancel, Save::None, false},
        {"Cancelar", "Open", A::Cancel, Save::None, false},
        {"No", "New", A::No, Save::None, true},
        {"No", "Open", A::No, Save::None, true},
        {"Si, saved", "New", A::Yes, Save::Saved, true},
        {"Si, saved", "Open", A::Yes, Save::Saved, true},
        {"Si, save cancelled", "New", A::Yes, Save::Cancelled, false},
        {"Si, save cancelled", "Open", A::Yes, Save::Cancelled, false},
        {"Si, save failed", "New", A::Yes, Save::Failed, false},
        {"Si, save failed", "Open", A::Yes, Save::Failed, false},
    };
    const QString other = folder.file("otro.src"), saved = folder.file("mio.src");
    ASSERT_TRUE(common::writeWholeFile(other, "    NOP\r\n").ok());
    formEditSource *editor = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.key);
        msgs.shown.clear();
        files.clear();
        ASSERT_TRUE(common::writeWholeFile(saved, "viejo").ok());
        editor->setSourceText(kClean);
        QString text = kClean;
        if (c.answer) {
            box(editor)->moveCursor(QTextCursor::End);
            QTest::keyClicks(box(editor), QStringLiteral("; mio"));
            text += QStringLiteral("; mio");
            msgs.answer(*c.answer);
        }
        // A save to the old file asks first whether to replace it.
        const bool replaces = c.save == Save::Saved || c.save == Save::Failed;
        if (c.save == Save::Cancelled) {
            files.result(std::nullopt);
        } else if (replaces) {
            files.result(saved);
            msgs.answer(A::Yes);
        }
        const bool opens = QByteArray(c.key) == "Open";
        if (opens)
            files.result(other);
        {
            std::optional<testing_support::FileSizeLimit> full;
            if (c.save == Save::Failed)
                full.emplace(2);
            click(editor, c.key);
        }

        if (c.answer) {
            ASSERT_GE(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Desea Guardar los Cambios Realizados en el Codigo Fuente?"));
            EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Question);
            EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::YesNoCancel);
        }
        // Then only the failed save speaks.
        EXPECT_EQ(msgs.shown.size(), (c.answer ? 1 : 0) + (replaces ? 1 : 0) + (c.save == Save::Failed ? 1 : 0));
        EXPECT_EQ(common::readWholeFile(saved),
                  c.save == Save::Saved ? common::toAnsi(text) : QByteArray("viejo"));
        EXPECT_EQ(editor->sourceText(), !c.replaced ? text : opens ? QStringLiteral("    NOP\r\n") : QString());
        EXPECT_EQ(editor->sourceChanged(), !c.replaced);
        // The open dialog comes only after the question let the text go.
        EXPECT_EQ(files.titles.contains(QStringLiteral("Abrir Programa en Lenguaje Fuente")), opens && c.replaced);
    }
}

TEST_F(EditorWindow, EveryByteSurvivesOpenAndSaveThroughTheTextBox)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    bytes += "\r\n";
    const QString in = folder.file("todos.src"), out = folder.file("copia.src");
    ASSERT_TRUE(common::writeWholeFile(in, bytes).ok());
    formEditSource *editor = open();
    files.result(in);
    click(editor, "Open");
    files.result(out);
    click(editor, "Save");
    EXPECT_EQ(common::readWholeFile(out), bytes);
    EXPECT_EQ(sfs().LastSourcePath, out);

    click(editor, "New");
    EXPECT_EQ(editor->sourceText(), QString());
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A file that cannot be read says so and leaves the text.
    editor->setSourceText(QStringLiteral("    NOP\r\n"));
    files.result(folder.file("falta.src"));
    click(editor, "Open");
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(editor->sourceText(), QStringLiteral("    NOP\r\n"));
}

// A character typed or pasted that a .src file cannot hold: Guardar says so, writes
// nothing, and the text stays as it is in the editor.
TEST_F(EditorWindow, GuardarRefusesATextTheFileCannotHold)
{
    formEditSource *editor = open();
    editor->setSourceText(QStringLiteral("    NOP\r\n"));
    auto *box = editor->findChild<QPlainTextEdit *>(QStringLiteral("rtxtSource"));
    ASSERT_NE(box, nullptr);
    box->moveCursor(QTextCursor::End);
    // Typed, as a keyboard layout gives it, then pasted.
    QTest::keyClicks(box, QStringLiteral("; "));
    QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u03A9"));
    QCoreApplication::sendEvent(box, &omega);
    box->insertPlainText(QStringLiteral("\u0151"));
    const QString typed = editor->sourceText();
    ASSERT_EQ(typed, QStringLiteral("    NOP\r\n; \u03A9\u0151"));
    expectGuardarRefuses(editor, QStringLiteral("de la linea 2, columna 3"));
}

// The whole road from the frame: compile the program, see its source, build it.
class EditorFromFrame : public LinkTest {
protected:
    void SetUp() override
    {
        frame = app::createFrame();
        app::installLibraryLoader();
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        frame->resize(1000, 700);
    }
    void TearDown() override { frame.reset(); }

    // The editor as its menu item opens it.
    formEditSource *openEditor()
    {
        frame->menuAction(QStringLiteral("mnuEditSource"))->trigger();
        return qobject_cast<formEditSource *>(common::openChild(frame->mdiArea(), QStringLiteral("formEditSource")));
    }
    // The editor opened, its text changed by hand to "    NOP\r\n; mio", and closed
    // again unless it is to stay open.
    void changeTheText(bool stayOpen)
    {
        formEditSource *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->setSourceText(QStringLiteral("    NOP\r\n"));
        auto *box = editor->findChild<QPlainTextEdit *>(QStringLiteral("rtxtSource"));
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral("; mio"));
        ASSERT_TRUE(editor->sourceChanged());
        if (!stayOpen) {
            common::closeChild(editor);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The questions asked, by what they ask about.
    QStringList asked() const
    {
        QStringList about;
        for (const testing_support::ShownMessage &m : msgs.shown) {
            EXPECT_EQ(m.title, QStringLiteral("Aviso"));
            EXPECT_EQ(m.buttons, common::MsgButtons::YesNoCancel);
            about << m.text;
        }
        return about;
    }

    static inline const QString kChanged = QStringLiteral("    NOP\r\n; mio");
    static inline const QString kSourceQuestion =
        QStringLiteral("Desea Guardar los Cambios Realizados en el Codigo Fuente?");
    static inline const QString kProgramQuestion = QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?");
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    testing_support::FakeFileChooser files;
    std::unique_ptr<editor::MDIForm1> frame;
};

TEST_F(EditorFromFrame, AfterCompilarProgramaTheEditorShowsTheGeneratedSource)
{
    QAction *item = frame->menuAction(QStringLiteral("mnuEditSource"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto *editor = frame->mdiArea()->findChild<formEditSource *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->sourceText(), QString()); // nothing generated yet
    editor->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frame->menuAction(QStringLiteral("mnuTextCompilar"))->trigger();
    ASSERT_TRUE(ps().GenSource.contains("START"));
    item->trigger();
    editor = frame->mdiArea()->findChild<formEditSource *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->sourceText(), common::fromAnsi(ps().GenSource));

    // One more instruction by hand, then build, send and run it.
    sim->addBrick();
    frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
    ASSERT_TRUE(brick::ls().BrickLinkOn);
    const int before = tc().ProgCounter;
    QString text = editor->sourceText();
    text.insert(text.indexOf(QStringLiteral("START")) + 5, QStringLiteral("\r\n    WAITS 7"));
    editor->setSourceText(text);
    editor->findChild<QAction *>(QStringLiteral("CompiSend"))->trigger();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(tc().ProgCounter, before + 2);
    EXPECT_EQ(editor->findChild<QLabel *>(QStringLiteral("lblProgSize"))->text(), progSizeLabel(before + 2));
    EXPECT_TRUE(sim->device().ran);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
}

// A generation gives the editor a new text. One changed by hand, in the open editor or
// kept by the closed one, is asked about first: Sí saves it through Guardar, No lets it
// go, Cancelar (or a save that was cancelled) keeps it and builds nothing. An unchanged
// text asks nothing.
TEST_F(EditorFromFrame, CompilarProgramaAsksBeforeItReplacesAChangedText)
{
    enum class Save { None, Saved, Cancelled };
    using A = common::MsgAnswer;
    struct Case {
        const char *name;
        const char *item;
        bool open;
        std::optional<A> answer; // none: the text did not change
        Save save;
        bool built;
    };
    const Case cases[] = {
        {"unchanged, open", "mnuTextCompilar", true, std::nullopt, Save::None, true},
        {"unchanged, closed", "mnuTextCompilar", false, std::nullopt, Save::None, true},
        {"No, open", "mnuTextCompilar", true, A::No, Save::None, true},
        {"No, closed", "mnuTextCompilar", false, A::No, Save::None, true},
        {"Si, open", "mnuTextCompilar", true, A::Yes, Save::Saved, true},
        {"Si, closed", "mnuTextCompilar", false, A::Yes, Save::Saved, true},
        {"Si, save cancelled", "mnuTextCompilar", false, A::Yes, Save::Cancelled, false},
        {"Cancelar, open", "mnuTextCompilar", true, A::Cancel, Save::None, false},
        {"Cancelar, closed", "mnuTextCompilar", false, A::Cancel, Save::None, false},
        {"Cancelar, Compilar, Grabar y Ejecutar", "mnuTextCompiGrabar", false, A::Cancel, Save::None, false},
    };
    sim->addBrick();
    frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
    ASSERT_TRUE(brick::ls().BrickLinkOn);
    sim->log.clear();
    const QString saved = folder.file("mio.src");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetPipelineState();
        sfs() = {};
        ps().GenSource = "    NOP\r\n";
        msgs.shown.clear();
        files.clear();
        QFile::remove(saved);
        QString text = QStringLiteral("    NOP\r\n");
        if (c.answer) {
            changeTheText(c.open);
            text = kChanged;
            msgs.answer(*c.answer);
        } else if (c.open) {
            ASSERT_NE(openEditor(), nullptr);
        }
        if (c.save != Save::None)
            files.result(c.save == Save::Saved ? std::optional(saved) : std::nullopt);

        frame->menuAction(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(asked(), c.answer ? QStringList{kSourceQuestion} : QStringList());
        EXPECT_EQ(ps().GenSource.contains("START"), c.built);
        EXPECT_EQ(common::readWholeFile(saved).value_or("none"),
                  c.save == Save::Saved ? common::toAnsi(kChanged) : QByteArray("none"));
        EXPECT_TRUE(sim->log.empty());

        formEditSource *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->sourceText(), c.built ? common::fromAnsi(ps().GenSource) : text);
        EXPECT_EQ(editor->sourceChanged(), !c.built);
        common::closeChild(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Salir and the frame's close (its close box, Alt+F4) ask about the program first, as
// they always did, then about the editor's changed text, open or closed: Cancelar at
// either keeps the application open with everything as it was, Sí at the text saves
// it through Guardar, and nothing unchanged is asked about.
TEST_F(EditorFromFrame, ClosingAsksAboutTheProgramThenAboutTheEditorsText)
{
    using A = common::MsgAnswer;
    struct Case {
        const char *name;
        bool programChanged;
        bool textChanged;
        bool open;
        QList<A> answers;
        int questions; // the program's, then the text's
        bool closes;
    };
    const Case cases[] = {
        {"nothing changed", false, false, false, {}, 0, true},
        {"the program, No", true, false, true, {A::No}, 1, true},
        {"the text, No", false, true, false, {A::No}, 1, true},
        {"the text, Si", false, true, false, {A::Yes}, 1, true},
        {"the text, Cancelar", false, true, false, {A::Cancel}, 1, false},
        {"the open editor's text, Si", false, true, true, {A::Yes}, 1, true},
        {"the open editor's text, Cancelar", false, true, true, {A::Cancel}, 1, false},
        {"both, No and No", true, true, false, {A::No, A::No}, 2, true},
        {"both, No and Cancelar", true, true, true, {A::No, A::Cancel}, 2, false},
        {"both, Cancelar at the program", true, true, false, {A::Cancel}, 1, false},
    };
    const QString saved = folder.file("mio.src");
    for (const Case &c : cases) {
        for (const bool salir : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (salir ? ", Salir" : ", close box"));
            frame.reset();
            SetUp();
            sfs() = {};
            msgs.shown.clear();
            files.clear();
            QFile::remove(saved);
            if (c.textChanged) {
                changeTheText(c.open);
            } else if (c.open) {
                ASSERT_NE(openEditor(), nullptr);
            }
            editor::ed().ProgramChanged = c.programChanged;
            for (const A a : c.answers)
                msgs.answer(a);
            const bool saves = !c.answers.isEmpty() && c.answers.back() == A::Yes;
            if (saves)
                files.result(saved);
            int ended = 0;
            QObject::connect(frame.get(), &editor::MDIForm1::closing, [&ended] { ++ended; });

            if (salir)
                frame->menuAction(QStringLiteral("mnuFileSalir"))->trigger();
            else
                frame->close();
            QStringList questions;
            if (c.programChanged)
                questions << kProgramQuestion;
            if (c.textChanged)
                questions << kSourceQuestion;
            EXPECT_EQ(asked(), questions.mid(0, c.questions));
            EXPECT_EQ(ended, c.closes ? 1 : 0);
            EXPECT_EQ(common::readWholeFile(saved).value_or("none"), saves ? common::toAnsi(kChanged) : QByteArray("none"));
            if (c.closes)
                continue;
            // Everything as it was.
            EXPECT_EQ(editor::ed().ProgramChanged, c.programChanged);
            formEditSource *editor = openEditor();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->sourceText(), kChanged);
            EXPECT_TRUE(editor->sourceChanged());
        }
    }
}
