// The test bench window: what the operator sees and does during a test.
#include "linktest.h"

#include "app/applicationfiles.h"
#include "brick/win/formfactory.h"
#include "common/textfile.h"
#include "common/units.h"
#include "common/win/shapewidget.h"
#include "common/win/windowkeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using brick::formFactory;
using common::ShapeWidget;

namespace {

// The report's closing line as the text box shows it, with \n. report() itself uses \r\n, so the
// checks against report() spell the ending out.
const QString kEnd = QStringLiteral("Reporte Terminado\n\n");

// Fixture for the test bench: it shows the bench in an active frame, with a simulated brick and a
// fixed date. On each idle tick operate answers the prompts the way an operator would.
class BenchWindow : public LinkTest {
protected:
    BenchWindow()
    {
        frame.resize(1200, 920);
        frame.setCentralWidget(area);
        frame.show();
        frame.activateWindow();
        // Keys are sent to QApplication::focusWidget(), which needs an active window to be
        // meaningful.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        sim->addBrick(0x20);
        // The report line expected later, "FLED+LDR:  50  131 OK", shows 50 and 131, which is 50 +
        // 81.
        sim->device().ambientLight = 50;
        sim->device().lightBoost = 81;
        bench = formFactory::showFactory(area);
        // A fixed date makes the report header comparable byte for byte.
        bench->test().dateText = [] { return QStringLiteral("15/12/25 10:30:00"); };
        clock.onIdle = [this] { operate(); };
    }
    ~BenchWindow() override { clock.onIdle = nullptr; }

    template <typename T>
    T *control(const char *name) const
    {
        return bench->findChild<T *>(QString::fromLatin1(name));
    }
    QString text(const char *name) const { return control<QLabel>(name)->text(); }
    uint32_t fill(const char *name) const { return common::toBgr(control<ShapeWidget>(name)->fillColor()); }
    // Looked up by object name on each call, so it returns null once the subwindow has been
    // deleted.
    QMdiSubWindow *window() const { return area->findChild<QMdiSubWindow *>(QStringLiteral("formFactoryWindow")); }

    // Once per new prompt: what the window shows, then the operator's answer, typed
    // where the keyboard is.
    void operate()
    {
        // bench is a QPointer, so it turns null once the form is deleted. From then on nothing is
        // read.
        if (!bench)
            return;
        // Sampled while bit 0 of the device's front light is set, to record the colour drawn while
        // the light is on. It is skipped when the case runs without a brick.
        if (withBrick && (sim->device().frontLight & 1))
            frontLightSeen = fill("shpFLed");
        const QString prompt = text("lblHelp");
        // Idle ticks repeat while a prompt waits, so each prompt is recorded and answered only
        // once.
        if (prompt == lastPrompt)
            return;
        lastPrompt = prompt;
        // One entry per prompt, as "prompt | left motor/right motor | LED 0/LED 1 in hex". For
        // example, "... | Avanza/Apagado | 70/70".
        seen << prompt + QStringLiteral(" | ") + text("lblMotIzq") + QLatin1Char('/') + text("lblMotDer") +
                    QStringLiteral(" | ") + QString::number(fill("shpLeds(0)"), 16) + QLatin1Char('/') +
                    QString::number(fill("shpLeds(1)"), 16);
        // Records whether Begin is enabled at each prompt. The full-run test expects it to be
        // disabled at all of them.
        beginEnabled << control<QPushButton>("cmdBegin")->isEnabled();
        // A test's onPrompt can take over the answer. When it returns true, the default answer
        // below is skipped.
        if (onPrompt && onPrompt(prompt))
            return;
        // Enter goes to whichever widget has the keyboard, so the focus left by earlier clicks
        // decides where it lands.
        if (prompt.startsWith(QStringLiteral("Presione ENTER")))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (prompt == QStringLiteral("Presione cualquier tecla del control remoto"))
            sim->device().irKey = true;
    }
    // A real mouse click, so the focus changes a click causes take part in the test.
    void begin() { QTest::mouseClick(control<QPushButton>("cmdBegin"), Qt::LeftButton); }

    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QPointer<formFactory> bench;
    // Cleared between runs so that the first prompt of a new run is answered even if its text
    // matches the previous one.
    QString lastPrompt;
    QStringList seen;
    QList<bool> beginEnabled;
    uint32_t frontLightSeen = 0;
    bool withBrick = true;
    // Returns true when it answered the prompt itself.
    std::function<bool(const QString &)> onPrompt;
};

TEST_F(BenchWindow, OpensWithItsDesignTexts)
{
    QMdiSubWindow *sub = window();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Probador de Zedadizad K3-USB"));
    const QSize size = common::twipsSize(13785, 8310);
    EXPECT_EQ(sub->size(), size);
    // Placed in twips over the frame of 1200 x 920 pixels.
    EXPECT_EQ(sub->pos(), common::twipsToPx(QPointF(1200 * 15 / 2.0 - 13785 / 2.0, 920 * 15 / 2.3 - 8310 / 2.0)));
    EXPECT_EQ(text("lblHelp"),
              QStringLiteral("Instale el ladrillo en el banco de prueba, enciendalo y presione \"Iniciar Prueba\""));
    EXPECT_EQ(text("lblCount"), QStringLiteral("0"));
    EXPECT_EQ(text("lblMotIzq"), QStringLiteral("Apagado"));
    EXPECT_EQ(text("lblMotDer"), QStringLiteral("Apagado"));
    EXPECT_EQ(control<QLineEdit>("txtRptName")->text(), QStringLiteral("Reporte_1"));
    EXPECT_TRUE(control<QPlainTextEdit>("txtHelp")->toPlainText().isEmpty());
    EXPECT_EQ(fill("ShapeBrick"), 0xFFC0C0u);
    EXPECT_EQ(fill("shpLeds(0)"), 0x000070u);
    EXPECT_EQ(fill("shpLeds(1)"), 0x000070u);
    EXPECT_EQ(fill("shpFLed"), 0x004000u);
    const std::pair<const char *, const char *> buttons[] = {{"cmdBegin", "Iniciar Prueba"},
                                                              {"cmdClearCnt", "Limpiar Contador"},
                                                              {"cmdClear", "Limpiar Listado"},
                                                              {"cmdSaveReport", "Guardar Reportes"}};
    for (const auto &[name, caption] : buttons)
        EXPECT_EQ(control<QPushButton>(name)->text(), QString::fromLatin1(caption)) << name;
    for (const auto &[name, caption] : {std::pair{"LedID(0)", "A"}, {"LedID(2)", "C"}, {"lblButton(0)", "OFF"},
                                        {"lblButton(1)", "IR"}})
        EXPECT_EQ(text(name), QString::fromLatin1(caption)) << name;

    // The menu entry again brings the same bench forward; another window does not close it.
    auto *other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    EXPECT_EQ(formFactory::showFactory(area), bench.data());
    EXPECT_EQ(area->findChildren<QMdiSubWindow *>(QStringLiteral("formFactoryWindow")).size(), 1);
    EXPECT_EQ(area->activeSubWindow(), sub);
}

TEST_F(BenchWindow, TheOperatorAnswersInTheReportBox)
{
    // Starting with focus in the name box shows that the answers still reach the test. Focus must
    // end in txtHelp, as checked below.
    control<QLineEdit>("txtRptName")->setFocus();
    begin();
    const QStringList expected = {
        "Conectando con el Ladrillo.... | Apagado/Apagado | 70/70",
        "Presione ENTER si ambos LEDS encienden, Sino presione cualquier otra tecla | Apagado/Apagado | ff/ff",
        "Presione ENTER si escucho el bip | Apagado/Apagado | 70/70",
        "Presione ENTER si avanza el motor Izquierdo | Avanza/Apagado | 70/70",
        "Presione ENTER si retrocede el motor Izquierdo | Retrocede/Apagado | 70/70",
        "Presione ENTER si avanza el motor Derecho | Apagado/Avanza | 70/70",
        "Presione ENTER si retrocede el motor Derecho | Apagado/Retrocede | 70/70",
        "Presione cualquier tecla del control remoto | Apagado/Apagado | 70/70",
        "Fin del test: Desconecte el cable USB | Apagado/Apagado | 70/70",
    };
    EXPECT_EQ(seen, expected);
    // frontLightSeen was captured while the light was on. Once the test ends, the fill must be
    // back to the unlit colour.
    EXPECT_EQ(frontLightSeen, 0x00FF00u) << "the front light is drawn lit while it is tested";
    EXPECT_EQ(fill("shpFLed"), 0x004000u);
    EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>("txtHelp"));
    EXPECT_EQ(control<QPlainTextEdit>("txtHelp")->toPlainText(),
              QStringLiteral("Reporte K3-USB:  1 - 15/12/25 10:30:00\nUSB: OK\nLEDS: OK\nPARLANTE: OK\n"
                             "MOTORES: OK, OK, OK, OK\nFLED+LDR:  50  131 OK\nIR: OK\n") +
                  kEnd);
    EXPECT_EQ(text("lblCount"), QStringLiteral("1"));
    EXPECT_FALSE(beginEnabled.contains(true)) << "no second test while one runs";
    EXPECT_TRUE(control<QPushButton>("cmdBegin")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdBegin")->hasFocus()) << "a click leaves the keyboard with the report";
}

// Enter held for a second on the LED question answers that question alone: its
// repeats, flagged by Qt or sent as X11 does (a release and a press of one time stamp),
// answer nothing after it, and each later question takes a press of its own.
TEST_F(BenchWindow, AHeldEnterAnswersOneQuestion)
{
    // Installed as the application does, so held-key repeats are filtered the same way here.
    common::watchHeldKeys(); // as the application does
    const QString leds = QStringLiteral("Presione ENTER si ambos LEDS encienden, Sino presione cualquier otra tecla");
    // Two runs on the same bench: one with Qt's autorepeat flag, and one with X11-style release
    // and press pairs that share a time stamp.
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged repeats" : "X11 repeats");
        brick::resetLinkState();
        sim.emplace(&clock);
        sim->addBrick(0x20);
        sim->device().ambientLight = 50;
        sim->device().lightBoost = 81;
        // Clears the report and the box so the first run's text does not satisfy the second run's
        // endsWith checks.
        bench->cmdClear_Click();
        lastPrompt.clear();
        // X11's time stamps count milliseconds, as the clock does here.
        quint64 stamp = 0;
        // Zero means Enter is up. A press is held for 1000 ms, and repeats start 500 ms after it
        // and then come every 33 ms. That is at most 16 repeats, at 500, 533 ... 995 ms, since the
        // release is handled first and stops the loop.
        uint32_t heldUntil = 0; // while Enter is held
        uint32_t nextRepeat = 0;
        QString atRelease;
        // Each event carries the current stamp. In the X11 run, the release and the press of one
        // repeat both get that repeat's due time.
        const auto send = [&stamp](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
            e.setTimestamp(stamp);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        };
        onPrompt = [&](const QString &p) {
            if (p != leds)
                return heldUntil != 0; // no other answer while the key is down
            stamp = clock.now;
            send(QEvent::KeyPress, false);
            heldUntil = clock.now + 1000;
            nextRepeat = clock.now + 500;
            return true;
        };
        clock.onIdle = [&, this] {
            if (heldUntil && clock.now >= heldUntil) {
                stamp = clock.now;
                send(QEvent::KeyRelease, false);
                heldUntil = 0;
                // Taken at the release. Ending at "PARLANTE: " proves that no repeat answered the
                // beep question.
                atRelease = bench->report();
                // The operator heard the beep, and says so.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            // Sends every repeat that has fallen due by now, each with its own stamp, so a coarse
            // clock tick still produces the full series.
            for (; heldUntil && nextRepeat <= clock.now; nextRepeat += 33) {
                stamp = nextRepeat;
                if (!flagged)
                    send(QEvent::KeyRelease, false);
                send(QEvent::KeyPress, flagged);
            }
            operate();
        };
        begin();
        EXPECT_TRUE(atRelease.endsWith(QStringLiteral("USB: OK\r\nLEDS: OK\r\nPARLANTE: ")))
            << atRelease.toStdString();
        EXPECT_TRUE(bench->report().endsWith(QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, OK\r\n"
                                                            "FLED+LDR:  50  131 OK\r\nIR: OK\r\nReporte Terminado\r\n\r\n")))
            << bench->report().toStdString();
    }
}

TEST_F(BenchWindow, AnyOtherKeyFailsAndTheButtonsKeepTheReport)
{
    // At the LED question, a button is clicked during the test and then Shift alone is pressed.
    // Shift reaches the test through the widget that has focus after the click, and it counts as a
    // failed answer.
    onPrompt = [this](const QString &p) {
        if (!p.startsWith(QStringLiteral("Presione ENTER si ambos")))
            return false;
        // A click on the counter's button during the test, then Shift alone.
        QTest::mouseClick(control<QPushButton>("cmdClearCnt"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
        return true;
    };
    begin();
    EXPECT_TRUE(control<QPlainTextEdit>("txtHelp")->toPlainText().endsWith(QStringLiteral("LEDS: FALLA\n") + kEnd));
    // The counter stays at 0 after the failed run.
    EXPECT_EQ(text("lblCount"), QStringLiteral("0"));
    EXPECT_EQ(fill("shpLeds(0)"), 0x0000FFu) << "the LEDs that failed stay drawn lit";

    // Default answers and a cleared lastPrompt, so the second run passes and raises the counter to
    // 1.
    onPrompt = nullptr;
    lastPrompt.clear();
    begin();
    EXPECT_EQ(text("lblCount"), QStringLiteral("1"));
    // Clearing the list empties both the box and report(). Clearing the counter resets both the
    // label and TestCount.
    QTest::mouseClick(control<QPushButton>("cmdClear"), Qt::LeftButton);
    EXPECT_TRUE(control<QPlainTextEdit>("txtHelp")->toPlainText().isEmpty());
    EXPECT_TRUE(bench->report().isEmpty());
    QTest::mouseClick(control<QPushButton>("cmdClearCnt"), Qt::LeftButton);
    EXPECT_EQ(text("lblCount"), QStringLiteral("0"));
    EXPECT_EQ(bench->test().TestCount, 0);
}

TEST_F(BenchWindow, ClosingDuringATestEndsItAndTheWindowGoesAfterwards)
{
    struct E {
        const char *name;
        bool brick;
        QString stopAt;
        QString tail;
    };
    // Without a brick, the close comes while the connection loop is still trying, so the USB line
    // gets no result. With a brick, the close comes at the speaker question.
    const E cases[] = {
        {"during the connection loop", false, QStringLiteral("Conectando con el Ladrillo...."),
         QStringLiteral("USB: ") + kEnd},
        {"at the speaker", true, QStringLiteral("Presione ENTER si escucho el bip"),
         QStringLiteral("USB: OK\nLEDS: OK\nPARLANTE: ") + kEnd},
    };
    for (const E &c : cases) {
        brick::resetLinkState();
        sim.emplace(&clock);
        // Also stops operate from sampling the front light in the brickless case.
        withBrick = c.brick;
        if (c.brick)
            sim->addBrick(0x20);
        // Opens the bench again, because the previous case's window was deleted at the end of that
        // case.
        bench = formFactory::showFactory(area);
        lastPrompt.clear();
        bool aliveAfterClose = false;
        bool hiddenAfterClose = false;
        QString report;
        onPrompt = [&](const QString &p) {
            if (p != c.stopAt)
                return false;
            // Closing must hide the window at once, even though the test is still running inside
            // the click handler.
            window()->close();
            hiddenAfterClose = !window()->isVisible();
            return true;
        };
        // The report is copied on every tick while the form exists, so its last text is still
        // available after deletion. aliveAfterClose holds whether the form still existed at the
        // final tick.
        clock.onIdle = [&, this] {
            if (bench)
                report = bench->report();
            aliveAfterClose = bool(bench);
            operate();
        };
        begin();
        EXPECT_TRUE(hiddenAfterClose) << c.name;
        EXPECT_TRUE(aliveAfterClose) << c.name << ": the window lives while the click handler runs";
        EXPECT_TRUE(report.endsWith(QStringLiteral("Reporte Terminado\r\n\r\n"))) << c.name;
        // Line endings are normalised so the tail, written with \n, can be compared.
        EXPECT_TRUE(report.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).endsWith(c.tail)) << c.name;
        EXPECT_FALSE(brick::ls().UsbLinkOpen) << c.name;
        // The form was queued for deletion. It goes only when deferred deletes are processed,
        // after the click handler has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(bench) << c.name << ": gone once the handler returned";
        EXPECT_EQ(area->findChildren<QMdiSubWindow *>(QStringLiteral("formFactoryWindow")).size(), 0) << c.name;
    }
}

TEST_F(BenchWindow, AFrameThatClosesEndsTheTest)
{
    sim.emplace(&clock); // no brick: the connection loop would run for ever
    withBrick = false;
    // Closing the main frame at the connection prompt must end the test. Returning true for every
    // prompt means nothing else is answered.
    onPrompt = [this](const QString &p) {
        if (p == QStringLiteral("Conectando con el Ladrillo...."))
            frame.close();
        return true;
    };
    begin();
    EXPECT_TRUE(bench->report().endsWith(QStringLiteral("USB: Reporte Terminado\r\n\r\n")));
}

TEST_F(BenchWindow, SavingTheReports)
{
    // The report is saved into this temporary folder. messages.shown collects the messages the
    // bench raises.
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    begin();
    auto *name = control<QLineEdit>("txtRptName");
    auto *save = control<QPushButton>("cmdSaveReport");
    QTest::mouseClick(save, Qt::LeftButton);
    QFile saved(folder.file(QStringLiteral("Reporte_1.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the report followed by a final \r\n, as Latin-1 bytes.
    EXPECT_EQ(saved.readAll(), (bench->report() + QStringLiteral("\r\n")).toLatin1());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(text("lblHelp"), QStringLiteral("Reportes guardados en ") + folder.file(QStringLiteral("Reporte_1.txt")));

    // A parent-relative path, an absolute path, an empty name and a name with ':' are each refused
    // with one warning and no file. Only Reporte_1.txt remains in the folder.
    for (const char *refused : {"../Reporte_1", "/tmp/Reporte_1", "", "a:b"}) {
        name->setText(QString::fromLatin1(refused));
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1) << refused;
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Aviso")) << refused;
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("El Nombre del Listado de Reporte no es valido:\r\n"
                                                         "no puede estar vacio ni contener \\ / : * ? \" < > | o \"..\""));
        messages.shown.clear();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Reporte_1.txt")});

    // A folder named Carpeta.txt makes the write fail, which must raise a Critical error naming
    // that path.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Carpeta.txt")));
    name->setText(QStringLiteral("Carpeta"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages.shown[0].icon, common::MsgIcon::Critical);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("No se pudo guardar el reporte en ") +
                                                  folder.file(QStringLiteral("Carpeta.txt"))));
}

// A second day's report does not replace the first unasked, and no report takes the
// place of Config.txt, the example list or a file the list names.
TEST_F(BenchWindow, AnEarlierReportAndConfigStayAsTheUserLeftThem)
{
    testing_support::TempProgramFolder folder;
    // Gives the bench the program's file set, so that Config.txt, the list and the files the list
    // names count as the program's own.
    brick::setApplicationFiles(app::applicationFiles);
    const auto bytes = [&](const char *name) { return common::readWholeFile(folder.file(QString::fromUtf8(name))); };
    const QByteArray config("1\r\n1\r\n0\r\n1\r\n0\r\n/media/stick/Propia.LIB\r\n");
    const QByteArray list("0 Giro.gtf%Giro.txt%Girar\r\n%");
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), config).ok());
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("zk_list1.txt")), list).ok());
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Giro.txt")), "la ayuda").ok());
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Reporte_1.txt")), "el reporte de ayer").ok());
    begin();
    auto *name = control<QLineEdit>("txtRptName");
    auto *save = control<QPushButton>("cmdSaveReport");
    // Kept to check that the help text is unchanged when a report is not written.
    const QString before = text("lblHelp");

    struct Case {
        const char *what;
        std::optional<common::MsgAnswer> answer;
        bool replaced;
    };
    const Case cases[] = {
        {"the default answer", std::nullopt, false},
        {"No", common::MsgAnswer::No, false},
        {"Yes", common::MsgAnswer::Yes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Writes yesterday's report again before each case, so a replacement in one case cannot
        // hide the next case's result.
        ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Reporte_1.txt")), "el reporte de ayer").ok());
        testing_support::ScriptedMessages messages;
        if (c.answer)
            messages.answer(*c.answer);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("El archivo Reporte_1.txt ya existe.\r\n¿Desea reemplazarlo?"));
        EXPECT_EQ(messages.shown[0].icon, common::MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, common::MsgButtons::YesNoDefaultNo);
        if (c.replaced) {
            EXPECT_EQ(bytes("Reporte_1.txt"), (bench->report() + QStringLiteral("\r\n")).toLatin1());
            EXPECT_EQ(text("lblHelp"), QStringLiteral("Reportes guardados en ") + folder.file(QStringLiteral("Reporte_1.txt")));
        } else {
            EXPECT_EQ(bytes("Reporte_1.txt"), QByteArray("el reporte de ayer"));
            EXPECT_EQ(text("lblHelp"), before);
        }
    }

    for (const char *own : {"Config", "zk_list1", "Giro"}) {
        SCOPED_TRACE(own);
        testing_support::ScriptedMessages messages;
        // Even with Yes ready, the program's own names get only an OK warning, and their files
        // stay as they were.
        messages.answer(common::MsgAnswer::Yes); // were it asked, it would be replaced
        name->setText(QString::fromLatin1(own));
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(messages.shown[0].icon, common::MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, common::MsgButtons::Ok);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("El Nombre del Listado de Reporte no es valido:\r\n") +
                                              QString::fromLatin1(own) +
                                              QStringLiteral(".txt es un archivo del programa y no se puede "
                                                             "reemplazar por un reporte."));
    }
    EXPECT_EQ(bytes("Config.txt"), config);
    EXPECT_EQ(bytes("zk_list1.txt"), list);
    EXPECT_EQ(bytes("Giro.txt"), QByteArray("la ayuda"));

    // A new name is written at once.
    testing_support::ScriptedMessages messages;
    // A name that is not yet taken raises no message.
    name->setText(QStringLiteral("Reporte_2"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(bytes("Reporte_2.txt"), (bench->report() + QStringLiteral("\r\n")).toLatin1());
}

} // namespace
