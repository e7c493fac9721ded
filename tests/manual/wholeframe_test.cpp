// The picture tool's guard on pictures of the whole frame: a frame not yet at the
// screen's size, or a workspace not yet fitted to it, is refused.
#include "wholeframe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <functional>

namespace {

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A frame with a work area and a frameless workspace in it, as the application's.
struct Frame {
    QMainWindow window;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *workspace = nullptr;

    Frame()
    {
        window.setCentralWidget(area);
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Editor: Normal")));
        workspace = area->addSubWindow(new QLabel(QStringLiteral("grilla")), Qt::FramelessWindowHint);
        window.showMaximized();
        settle();
    }
    void fit()
    {
        workspace->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        workspace->show();
        settle();
    }
    QString gap() const { return manual::frameGap(window, *area, *workspace); }
};

} // namespace

TEST(WholeFrame, TakenOnlyWhenTheWorkspaceFillsTheMaximisedFrame)
{
    Frame f;
    f.fit();
    EXPECT_EQ(f.gap(), QString());

    const struct {
        const char *what;
        std::function<void(Frame &)> spoil;
    } cases[] = {
        // The start-up picture as it was: the workspace at its first size, top left.
        {"workspace at its first size", [](Frame &g) { g.workspace->setGeometry(0, 0, 850, 600); }},
        {"workspace moved", [](Frame &g) { g.workspace->move(10, 0); }},
        {"workspace hidden", [](Frame &g) { g.workspace->hide(); }},
        {"frame not maximised",
         [](Frame &g) {
             g.window.showNormal();
             g.window.resize(850, 600);
         }},
    };
    for (const auto &c : cases) {
        Frame g;
        g.fit();
        c.spoil(g);
        settle();
        EXPECT_NE(g.gap(), QString()) << c.what;
    }
}
