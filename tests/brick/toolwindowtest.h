#pragma once
// The fixture of the tool window tests: the link tests' fixture and a frame whose MDI
// area holds one other window, whose activation closes a tool that closes when it
// loses activation.
#include "linktest.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

class ToolWindowTest : public LinkTest {
protected:
    ToolWindowTest()
    {
        frame.resize(1200, 900);
        frame.setCentralWidget(area);
        other = area->addSubWindow(new QWidget);
        other->setObjectName(QStringLiteral("other"));
        other->resize(200, 100);
        other->show();
        frame.show();
    }
    ~ToolWindowTest() override { clock.onIdle = nullptr; }

    // The named control of a window; a failure when either is missing.
    template <typename T = QWidget>
    static T *childOf(const QWidget *window, const char *name)
    {
        T *w = window ? window->findChild<T *>(QString::fromUtf8(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The frame as the window really has it: a caption, and no close box, system menu or
    // minimize and maximize buttons.
    static void expectNoControlBox(const QMdiSubWindow *sub)
    {
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(sub->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }

    // Activates the other window, which closes a tool that closes on deactivation, and
    // deletes what was closed at once.
    void activateOther()
    {
        area->setActiveSubWindow(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The same at the next turn of a wait: the tool closes while a handler waits.
    void activateOtherAtNextWait()
    {
        clock.onIdle = [this] {
            clock.onIdle = nullptr;
            activateOther();
        };
    }

    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *other = nullptr;
};
