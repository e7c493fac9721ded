#include "toolchain/win/formscreencompi.h"

#include "pipeline_fakes.h"

#include "toolchain/library.h"
#include "toolchain/state.h"

#include "common/win/childwindow.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace toolchain;

namespace {

class BuildWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        for (int i = 0; i < 5; ++i)
            program::prog().ProgGrafos[i].Type = 12;
        buildSeams() = {&gen, &brick, {}};
        area.resize(800, 600);
        area.show();
    }

    formScreenCompi *window() const { return area.findChild<formScreenCompi *>(); }
    template <typename T>
    T *control(const char *name) const
    {
        return window() ? window()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Runs `step` once the window shows "Cerrar".
    void whenExitShown(std::function<void()> step)
    {
        auto *timer = new QTimer(&area);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, &area, [this, timer, step] {
            QPushButton *exit = control<QPushButton>("cmdExit");
            if (exit && exit->isVisible()) {
                timer->stop();
                timer->deleteLater();
                step();
            }
        });
        timer->start();
    }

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
    brick.onSend = [&] {
        caption = common::childFrame(window())->windowTitle();
        status = control<QLabel>("lblConectStatus")->text();
        title = control<QLabel>("lblProgressBar")->text();
        barMax = control<QProgressBar>("pBarCompi")->maximum();
        barValue = control<QProgressBar>("pBarCompi")->value();
        hiddenParts = control<QLabel>("lblError")->isHidden() && control<QPushButton>("cmdExit")->isHidden() &&
                      control<QPlainTextEdit>("txtErrors")->isHidden() && control<QLabel>("imgGrafo");
    };
    ASSERT_TRUE(formScreenCompi::Build(&area, 15));
    EXPECT_EQ(caption, QStringLiteral("Compilar Grafos, Generar Codigo, Enviar Codigo y Correr Programa"));
    EXPECT_EQ(status, QStringLiteral("Enviando..."));
    EXPECT_EQ(title, QStringLiteral("Progreso de Compilacion"));
    EXPECT_EQ(barMax, 10);
    EXPECT_EQ(barValue, 3);
    EXPECT_TRUE(hiddenParts);
    EXPECT_EQ(brick.runs, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(ps().CompiMode, CompiFinished);
}

TEST_F(BuildWindow, WaitsForCerrarAndHoldsWhileItWaits)
{
    tc().LibBrickMem = 0;
    bool refused = false, stayed = false;
    QString error, status;
    whenExitShown([&] {
        error = control<QLabel>("lblError")->isVisible() ? control<QLabel>("lblError")->text() : QString();
        status = control<QLabel>("lblConectStatus")->text();
        refused = !formScreenCompi::Build(&area, 3);
        // Another window activated does not close a running build.
        QMdiSubWindow *other = area.addSubWindow(new QLabel(QStringLiteral("otra")));
        other->show();
        area.setActiveSubWindow(other);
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
    gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    FOO\r\n"); };
    QString listed;
    whenExitShown([&] {
        listed = control<QPlainTextEdit>("txtErrors")->isVisible()
                     ? control<QPlainTextEdit>("txtErrors")->toPlainText()
                     : QString();
        QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    });
    ASSERT_TRUE(formScreenCompi::Build(&area, 15));
    EXPECT_TRUE(listed.startsWith(QStringLiteral(" 1 - Error: Instruccion Inexistente [1008]"))) << listed.toStdString();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error de Compilacion!"));
    EXPECT_TRUE(brick.sent.isEmpty());
}

} // namespace
