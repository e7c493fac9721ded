#pragma once
// The frame as the application wires it, for tests of the windows as a pupil meets them:
// shown, the workspace filling it and active, a new program in it.
#include "app/frame.h"
#include "blocks/win/paletteform.h"
#include "editor/model.h"
#include "editor/win/formmain.h"
#include "editor/win/mdiform1.h"
#include "program/panels.h"

#include "support/fakes.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

class FrameFixture : public ::testing::Test {
protected:
    // Also run again by fresh(), for each case of a table.
    void SetUp() override
    {
        editor::resetEditorState();
        program::resetProgramState();
        program::resetPanels();
        frame = app::createFrame();
        editor::EditorState &s = editor::ed();
        s.Config.ShowEmptyIcons = false;
        frame->resize(1000, 700);
        frame->show();
        if (resizeFirst) {
            s.FirstResize = 0;
            QCoreApplication::processEvents();
            msgs.shown.clear();
        }
        frame->mnuFileNuevo_Click();
        frame->formMainWindow()->setGeometry(QRect(QPoint(0, 0), frame->mdiArea()->viewport()->size()));
        frame->formMainWindow()->show();
        frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        w = frame->formMain();
        s.MainAreaWidth = 12000;
        s.MainAreaHeight = 9000;
    }
    void TearDown() override
    {
        settle();
        frame.reset();
    }
    // A new frame for the next case of a table (the first has the fixture's).
    void fresh(bool first)
    {
        if (first)
            return;
        TearDown();
        SetUp();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QMdiSubWindow *active() const { return frame->mdiArea()->activeSubWindow(); }
    // The content of the active child window, when it is a T.
    template <typename T>
    T *activeWindow() const
    {
        return active() ? qobject_cast<T *>(active()->widget()) : nullptr;
    }
    // The tool button's press, as the user makes it.
    blocks::BlockPalette *pressTool(int k)
    {
        QTest::mousePress(w->imgTools(k), Qt::LeftButton);
        QTest::mouseRelease(w->imgTools(k), Qt::LeftButton);
        return activeWindow<blocks::BlockPalette>();
    }

    // The frame's first resize runs in SetUp and only fits the workspace, for tests that
    // let events run: its start-up would begin the program anew under them.
    bool resizeFirst = false;
    TempProgramFolder folder;
    ScriptedMessages msgs;
    std::unique_ptr<editor::MDIForm1> frame;
    editor::formMain *w = nullptr;
};

} // namespace testing_support
