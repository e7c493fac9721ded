/*
 * Tests the compile-and-send window `formScreenCompi` inside an MDI area, with the generator and
 * the brick replaced by `FakeGenerator` and `FakeBrick` through `buildSeams()`. Each test calls
 * `formScreenCompi::Build` and checks the results after it returns, so Build keeps running until
 * its window is done. Values read while the window is still up come from one of two hooks.
 * `brick.onSend` fires during the send. `whenExitShown` uses a timer that fires inside Build's run
 * once "Cerrar" appears, and its step closes the window so Build can return. Program state
 * (`prog()`, `ps()`, `tc()`) is global and carries across calls within a test.
 */
#include "toolchain/win/formscreencompi.h"

#include "pipeline_fakes.h"

#include "toolchain/library.h"
#include "toolchain/state.h"

#include "common/win/childwindow.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace toolchain;

namespace {

// Loads the compile library, marks graph records and shows an 800x600 area that each test builds
// into.
class BuildWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT inside SetUp stops the test before its body if the library does not load.
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        // Gives the first five graph records type 12; the layout tests raise this to twenty
        // records to get more message lines.
        for (int i = 0; i < 5; ++i)
            program::prog().ProgGrafos[i].Type = 12;
        // Replaces the whole seam set each test, so a hook such as `sourceMayGo` from an earlier
        // test does not carry over.
        buildSeams() = {&gen, &brick, {}, {}};
        // The area is sized and shown so child windows get real geometry for the visibility and
        // clipping checks.
        area.resize(800, 600);
        area.show();
    }

    // Returns null once the window has been deleted, which the tests use to check that it closed.
    formScreenCompi *window() const { return area.findChild<formScreenCompi *>(); }
    template <typename T>
    T *control(const char *name) const
    {
        // Looks controls up by object name inside the window, yielding null when no window exists.
        return window() ? window()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Runs `step` once the window on `on` (the fixture's area by default) shows "Cerrar".
    void whenExitShown(std::function<void()> step, QMdiArea *on = nullptr)
    {
        // Parenting to the area frees the timer with the fixture if "Cerrar" never shows.
        auto *timer = new QTimer(&area);
        timer->setInterval(5);
        // Polls every 5 ms; `on` lets a test watch an area other than the fixture's own.
        QObject::connect(timer, &QTimer::timeout, &area, [this, timer, step, on] {
            QPushButton *exit = on ? on->findChild<QPushButton *>(QStringLiteral("cmdExit"))
                                   : control<QPushButton>("cmdExit");
            if (exit && exit->isVisible()) {
                // Stopping and scheduling deletion before `step` makes the step run only once,
                // even though steps click buttons and call Build again.
                timer->stop();
                timer->deleteLater();
                step();
            }
        });
        timer->start();
    }

    // Members are destroyed in reverse order, so the area and its windows go before the fakes they
    // used.
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages boxes;
    FakeGenerator gen;
    FakeBrick brick;
    QMdiArea area;
};

TEST_F(BuildWindow, ShowsTheDownloadAndClosesWhenDone)
{
    QString caption, status, title;
    int barMax = -1, barValue = -1;
    bool hiddenParts = false;
    // Captures the window as it is at the moment of the send, because afterwards it closes on its
    // own.
    brick.onSend = [&] {
        caption = common::childFrame(window())->windowTitle();
        status = control<QLabel>("lblConectStatus")->text();
        title = control<QLabel>("lblProgressBar")->text();
        barMax = control<QProgressBar>("pBarCompi")->maximum();
        barValue = control<QProgressBar>("pBarCompi")->value();
        // Also requires that `imgGrafo` exists; it only checks the pointer, not the label's
        // visibility.
        hiddenParts = control<QLabel>("lblError")->isHidden() && control<QPushButton>("cmdExit")->isHidden() &&
                      control<QPlainTextEdit>("txtErrors")->isHidden() && control<QLabel>("imgGrafo");
    };
    // Request 15 compiles, sends and runs; no `whenExitShown` is set because a clean run never
    // waits for "Cerrar".
    ASSERT_TRUE(formScreenCompi::Build(&area, 15));
    EXPECT_EQ(caption, QStringLiteral("Compilar Grafos, Generar Codigo, Enviar Codigo y Correr Programa"));
    EXPECT_EQ(status, QStringLiteral("Enviando..."));
    EXPECT_EQ(title, QStringLiteral("Progreso de Compilacion"));
    EXPECT_EQ(barMax, 10);
    EXPECT_EQ(barValue, 3);
    EXPECT_TRUE(hiddenParts);
    EXPECT_EQ(brick.runs, 1);
    // The window deletes itself later; flushing deferred deletes makes `window()` report that it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(ps().CompiMode, CompiFinished);
}

// The build asks the question the application installs, on its own area, only before a
// generation: a text that is to stay opens no window and builds nothing.
TEST_F(BuildWindow, AsksTheInstalledQuestionBeforeAGeneration)
{
    QList<QMdiArea *> asked;
    bool mayGo = false;
    // Records each area the question is asked on and answers with the current `mayGo`.
    buildSeams().sourceMayGo = [&](QMdiArea *on) {
        asked << on;
        return mayGo;
    };
    // A "no" answer makes Build return false before any generation or send.
    EXPECT_FALSE(formScreenCompi::Build(&area, 15));
    EXPECT_EQ(asked, QList<QMdiArea *>{&area});
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(gen.calls.empty());
    EXPECT_TRUE(brick.sent.isEmpty());

    mayGo = true;
    // With a "yes", request 3 asks again and generates.
    ASSERT_TRUE(formScreenCompi::Build(&area, 3));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(gen.calls.empty());
    // Nothing generated, nothing asked.
    for (const int16_t request : {4, 18, 30}) {
        // Resets the edited source before each of these requests; the question count must stay at
        // two for all of them.
        ps().EditSource = QStringLiteral("    NOP\r\n    NOP\r\n");
        ASSERT_TRUE(formScreenCompi::Build(&area, request)) << request;
        EXPECT_EQ(asked.size(), 2) << request;
    }
}

TEST_F(BuildWindow, WaitsForCerrarAndHoldsWhileItWaits)
{
    // With no brick memory the size check fails, which gives the "(5)" status and the memory error
    // label below.
    tc().LibBrickMem = 0;
    bool refused = false, stayed = false;
    QString error, status;
    whenExitShown([&] {
        error = control<QLabel>("lblError")->isVisible() ? control<QLabel>("lblError")->text() : QString();
        status = control<QLabel>("lblConectStatus")->text();
        // A second Build while the first window waits is refused.
        refused = !formScreenCompi::Build(&area, 3);
        // Another window activated does not close a running build.
        QMdiSubWindow *other = area.addSubWindow(new QLabel(QStringLiteral("otra")));
        other->show();
        area.setActiveSubWindow(other);
        // A close request on the waiting window is ignored; only "Cerrar" ends it, which lets the
        // outer Build return.
        common::closeChild(window());
        stayed = window() != nullptr && common::childFrame(window())->isVisible();
        QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    });
    ASSERT_TRUE(formScreenCompi::Build(&area, 3));
    EXPECT_EQ(error, QStringLiteral("Error de Espacio de Memoria"));
    EXPECT_EQ(status, QStringLiteral("El Programa Excede la Memoria Disponible! (5)"));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ps().CompiMode, CompiFinished);
}

TEST_F(BuildWindow, ListsTheAssemblerMessages)
{
    // Every record generates an unknown instruction, so the assembler reports errors; one message
    // box appears and nothing is sent.
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    FOO\r\n"); };
    QString listed, afterTyping;
    whenExitShown([&] {
        auto *list = control<QPlainTextEdit>("txtErrors");
        listed = list->isVisible() ? list->toPlainText() : QString();
        // The list shows the messages; what is typed there changes none of them.
        list->setFocus();
        list->moveCursor(QTextCursor::End);
        QTest::keyClicks(list, QStringLiteral("xyz"));
        QTest::keyClick(list, Qt::Key_Backspace);
        list->moveCursor(QTextCursor::Start);
        QTest::keyClick(list, Qt::Key_Delete);
        // Ctrl+V pastes; like the typing and deleting above, it must leave the text unchanged.
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        afterTyping = list->toPlainText();
        QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    });
    ASSERT_TRUE(formScreenCompi::Build(&area, 15));
    EXPECT_TRUE(listed.startsWith(QStringLiteral(" 1 - Error: Instruccion Inexistente [1008]"))) << listed.toStdString();
    EXPECT_EQ(afterTyping, listed);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error de Compilacion!"));
    EXPECT_TRUE(brick.sent.isEmpty());
}

// A send or a start that failed, and a Grabar with nothing of the program on screen to
// send, keep the window with the status, the red label and "Cerrar" until the user
// closes it (with the button, Enter or Escape); it never says "Terminado!".
TEST_F(BuildWindow, AFailedSendStaysWithItsErrorUntilClosed)
{
    // One failure scenario: how to break the brick, the request, the expected status and error
    // texts, and how to close.
    struct Case {
        const char *name;
        std::function<void(FakeBrick &)> brickState;
        int16_t request;
        const char *status;
        const char *error;
        int key; // 0: the button
    };
    const Case cases[] = {
        {"send failed", [](FakeBrick &b) { b.sendOk = false; }, 15, "Error al Enviar Programa!",
         "Error de Conexion! (2)", 0},
        {"start failed", [](FakeBrick &b) { b.runOk = false; }, 15, "Error al ejecutar!", "Error de Conexion! (1)",
         Qt::Key_Return},
        // The program changed after the compile of the case before.
        {"not compiled since changed", [](FakeBrick &) { program::prog().ProgGrafos[1].Arg1 = 9; }, 4,
         kNotCompiledText, kNotCompiledLabel, Qt::Key_Escape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake per case keeps one case's failure flag from leaking into the next; program
        // state is not reset, which the third case relies on.
        brick = FakeBrick();
        c.brickState(brick);
        QString status, error;
        bool shown = false, whole = false;
        whenExitShown([&] {
            const QLabel *line = control<QLabel>("lblConectStatus");
            status = line->text();
            // The status counts as whole only if its text box fits inside the label's contents
            // rect, measured with word wrap when the label wraps.
            const QRect room = line->contentsRect();
            const int flags = line->wordWrap() ? Qt::TextWordWrap : 0;
            whole = room.contains(line->fontMetrics().boundingRect(room, flags, status));
            error = control<QLabel>("lblError")->isVisible() ? control<QLabel>("lblError")->text() : QString();
            shown = common::childFrame(window())->isVisible() && control<QPushButton>("cmdExit")->isVisible();
            // A nonzero key is sent to the window; zero clicks the button.
            if (c.key)
                QTest::keyClick(window(), Qt::Key(c.key));
            else
                QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
        });
        ASSERT_TRUE(formScreenCompi::Build(&area, c.request));
        EXPECT_EQ(status, QString::fromLatin1(c.status));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(whole) << "the status is cut";
        // After a failure, no wait on the brick may be requested.
        EXPECT_TRUE(brick.waits.empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(ps().CompiMode, CompiFinished);
    }
}

TEST_F(BuildWindow, ShowsEightWholeMessageLinesWhereTheFrameRulePlacesIt)
{
    // The area under a menu, a tool bar and a status bar, as in the frame.
    QMainWindow frame;
    // The area is owned by the frame once it becomes the central widget.
    auto *mdi = new QMdiArea;
    frame.setCentralWidget(mdi);
    frame.menuBar()->addMenu(QStringLiteral("Archivo"));
    frame.addToolBar(QStringLiteral("Herramientas"))->addAction(QStringLiteral("Abrir"));
    frame.statusBar()->showMessage(QStringLiteral("Listo"));
    frame.resize(1000, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Menu, tool and status bars must take more than 40 px, so the frame-based placement rule
    // differs from one based on the area.
    ASSERT_LT(mdi->height() + 40, frame.height());

    // Twenty records give more than eight message lines, forcing a vertical scroll bar.
    for (int i = 0; i < 20; ++i)
        program::prog().ProgGrafos[i].Type = 12;
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    FOO\r\n"); };
    int blocks = 0, viewport = 0, lineSpacing = 0, eighthBottom = 0, scrollMax = 0;
    bool scrollBar = false, inside = false;
    QRect placed, rule;
    whenExitShown([&] {
        auto *list = mdi->findChild<QPlainTextEdit *>(QStringLiteral("txtErrors"));
        auto *exit = mdi->findChild<QPushButton *>(QStringLiteral("cmdExit"));
        // Without a visible list the step just closes, so Build returns and the `blocks` assertion
        // fails.
        if (!list || !list->isVisible()) {
            QTest::mouseClick(exit, Qt::LeftButton);
            return;
        }
        blocks = list->blockCount();
        viewport = list->viewport()->height();
        lineSpacing = QFontMetrics(list->font()).lineSpacing();
        // The bottom of block 7, the eighth line, must lie within the viewport height.
        eighthBottom = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(7))).bottom();
        scrollBar = list->verticalScrollBar()->isVisible();
        scrollMax = list->verticalScrollBar()->maximum();
        QMdiSubWindow *sub = common::childFrame(mdi->findChild<formScreenCompi *>());
        // List and button rects are mapped into the sub-window to check that neither is clipped
        // and that they do not overlap.
        const QRect listIn(list->mapTo(sub, QPoint()), list->size());
        const QRect exitIn(exit->mapTo(sub, QPoint()), exit->size());
        inside = sub->rect().contains(listIn) && sub->rect().contains(exitIn) && !listIn.intersects(exitIn);
        placed = sub->geometry();
        // Rule from the frame's size: left = W/2 − w/2, top = H/2 − h/1.2, rounded. For example,
        // with a 1000x800 frame and a 600x400 window, left = 200 and top = 400 − 333.3 = 67; a 1
        // px difference is allowed.
        rule = QRect(int(std::lround(frame.width() / 2.0 - sub->width() / 2.0)),
                     int(std::lround(frame.height() / 2.0 - sub->height() / 1.2)), sub->width(), sub->height());
        QTest::mouseClick(exit, Qt::LeftButton);
    }, mdi);
    ASSERT_TRUE(formScreenCompi::Build(mdi, 3));
    ASSERT_GT(blocks, 8);
    EXPECT_GE(viewport, 8 * lineSpacing);
    EXPECT_LT(eighthBottom, viewport) << "the eighth line is cut";
    EXPECT_TRUE(scrollBar);
    EXPECT_GT(scrollMax, 0);
    EXPECT_TRUE(inside) << "the list or Cerrar is cut by the window or covered";
    EXPECT_LE(std::abs(placed.top() - rule.top()), 1) << placed.top() << " " << rule.top();
    EXPECT_LE(std::abs(placed.left() - rule.left()), 1) << placed.left() << " " << rule.left();
    // Wherever the rule puts it, the sub-window must stay within the area.
    EXPECT_TRUE(mdi->rect().contains(placed));
}

// No line shows cut at the list's foot, at the top of the list or scrolled, with the
// horizontal scroll bar (a long line) or without it; scrolled to the end, the last
// line shows whole.
TEST_F(BuildWindow, TheListShowsWholeLinesOnly)
{
    for (int i = 0; i < 20; ++i)
        program::prog().ProgGrafos[i].Type = 12;
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    FOO\r\n"); };
    struct Seen {
        std::string what;
        bool bar = false, lastWhole = false;
        int whole = 0, cut = 0;
    };
    std::vector<Seen> seen;
    whenExitShown([&] {
        auto *list = control<QPlainTextEdit>("txtErrors");
        const QString shortLines = list->toPlainText();
        // A 300-character line is added to force the horizontal scroll bar in the second pass.
        const QString longLine = QStringLiteral("%1\n").arg(QString(300, QLatin1Char('X')));
        for (const QString &text : {shortLines, longLine + shortLines}) {
            list->setPlainText(text);
            // Lets layout and scroll-bar ranges update before measuring.
            QCoreApplication::processEvents();
            QScrollBar *v = list->verticalScrollBar();
            // Checks the top, a one-step scroll and the end of the list.
            for (int at : {0, 1, v->maximum()}) {
                v->setValue(at);
                QCoreApplication::processEvents();
                Seen s;
                s.what = (text == shortLines ? "short lines at " : "a long line at ") + std::to_string(at);
                s.bar = list->horizontalScrollBar()->isVisible();
                const int height = list->viewport()->height();
                for (QTextBlock b = list->document()->firstBlock(); b.isValid(); b = b.next()) {
                    const QRect line = list->cursorRect(QTextCursor(b));
                    // A line is whole only when both its top and bottom lie inside the viewport.
                    const bool whole = line.top() >= 0 && line.bottom() < height;
                    if (b == list->document()->lastBlock())
                        s.lastWhole = whole;
                    // Lines entirely outside the viewport count as neither whole nor cut.
                    if (line.bottom() < 0 || line.top() >= height)
                        continue;
                    ++(whole ? s.whole : s.cut);
                }
                seen.push_back(s);
            }
        }
        QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    });
    ASSERT_TRUE(formScreenCompi::Build(&area, 3));
    // Two texts times three scroll positions gives six samples.
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen &s = seen[i];
        SCOPED_TRACE(s.what);
        // Samples 0–2 come from the short lines (no horizontal bar); samples 3–5 come from the
        // long-line text (bar shown).
        EXPECT_EQ(s.bar, i >= 3);
        EXPECT_EQ(s.cut, 0);
        // At the top at least eight lines show whole; at the end the last line is whole.
        if (i % 3 == 0) {
            EXPECT_GE(s.whole, 8);
        }
        if (i % 3 == 2) {
            EXPECT_TRUE(s.lastWhole);
        }
    }
}

} // namespace
