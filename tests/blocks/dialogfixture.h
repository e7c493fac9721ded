/*
 * Starts each dialog test with a reset program model and quick-help phrase and a shown workspace
 * frame in an MDI area. Tests then open block dialogs by a palette click or by "Modificar" on a
 * stored block, and drive their controls with QTest clicks and keys. RenderingHost is the blocks
 * host for the fixture's lifetime, so previews go through RenderGrafo, and its cleared cells and
 * render count can be checked. Every closing action calls settle, which deletes closed windows
 * before the test looks at the area again.
 */
#pragma once
// The block dialogs' test bench: a frame with a workspace child, the real renderer
// behind the previews, and the user's ways of opening, filling and ending a dialog.
#include "blocks/win/blockdialog.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/operandlist.h"
#include "blocks/win/paletteform.h"
#include "blocks/host.h"
#include "blocks/kinds.h"

#include "editor/model.h"
#include "editor/renderer.h"

#include "common/units.h"
#include "common/win/childwindow.h"

#include "support/fakes.h"

#include "workspaceframe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace dialogtest {

using namespace blocks;
using namespace editor;
using namespace program;
using common::childFrame;
using testing_support::ScriptedMessages;


// The workspace's part as the dialogs see it, with the real renderer.
class RenderingHost final : public BlocksHost {
public:
    // Installs itself and keeps the host it replaced, which the destructor puts back when the
    // fixture ends.
    RenderingHost() { previous_ = setHost(this); }
    ~RenderingHost() override { setHost(previous_); }
    QSizeF mainAreaTw() const override { return {12000, 9000}; }
    void clearCellMark(int cell) override { cleared.push_back(cell); }
    QImage renderPreview() override
    {
        ++renders;
        // RenderGrafo gives an index into ed().imlstTemp; 0 means nothing was rendered and is
        // returned as a null image.
        const int r = RenderGrafo(false);
        return r == 0 ? QImage() : ed().imlstTemp.at(r);
    }
    std::vector<int> cleared;
    int renders = 0;

private:
    BlocksHost *previous_;
};

struct Codes {
    int type, subtype, variant, arg1, arg2, result;
    const char *text;
};

// Starts from resetRecord's defaults and converts each code to its field's type, so values past
// uint8_t or int16_t are narrowed, not rejected.
inline GrafoRecord record(Codes c)
{
    GrafoRecord r;
    resetRecord(r);
    r.Type = uint8_t(c.type);
    r.Subtype = uint8_t(c.subtype);
    r.Variant = uint8_t(c.variant);
    r.Arg1 = int16_t(c.arg1);
    r.Arg2 = int16_t(c.arg2);
    r.Result = uint8_t(c.result);
    r.Text = QString::fromUtf8(c.text);
    return r;
}

inline void expectCodes(const GrafoRecord &r, Codes c)
{
    EXPECT_EQ(r.Type, c.type);
    EXPECT_EQ(r.Subtype, c.subtype);
    EXPECT_EQ(r.Variant, c.variant);
    EXPECT_EQ(r.Arg1, c.arg1);
    EXPECT_EQ(r.Arg2, c.arg2);
    EXPECT_EQ(r.Result, c.result);
    EXPECT_EQ(r.Text, QString::fromUtf8(c.text));
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramModel();
        QuickHelpPhrase().clear();
        workspace = blocktest::showWorkspaceFrame(frame, area, {1200, 800}, {800, 600});
    }
    void TearDown() override { settle(); }
    static void settle() { blocktest::deleteClosedWindows(); }

    template <typename T>
    T *active() const
    {
        QMdiSubWindow *w = area->activeSubWindow();
        return w ? qobject_cast<T *>(w->widget()) : nullptr;
    }
    // Palette k's cell, as a click opens it.
    template <typename T>
    T *fromPalette(int k, int cell)
    {
        // With NewMode set the dialog is for a new block; the click must also close the palette,
        // which the QPointer turning null shows.
        ed().NewMode = true;
        QPointer<BlockPalette> p = openPalette(k, area);
        QTest::mouseClick(p->cell(cell), Qt::LeftButton);
        settle();
        EXPECT_TRUE(p.isNull());
        return active<T>();
    }
    // "Modificar" on a block stored at position 1 of the active sheet.
    template <typename T>
    T *modify(const GrafoRecord &stored)
    {
        const int sheet = prog().ActiveSheet;
        // A length of 2 puts position 1 inside the sheet; the editor state is then set as for that
        // block selected, with NewMode off.
        sheetRecord(sheet, 1) = stored;
        sheetLength(sheet) = 2;
        ed().NewMode = false;
        ed().SelectedCell = 1;
        ed().GrafoBuffer = stored;
        const ModifyTarget t = modifyDialogFor(stored);
        return qobject_cast<T *>(openModifyDialog(t.dialog, area, {3750, 2245}));
    }
    GrafoRecord &stored(int pos = 1) { return sheetRecord(prog().ActiveSheet, pos); }
    static QString title(QWidget *d) { return childFrame(d)->windowTitle(); }
    // The user's pick of an item.
    static void pick(OperandList *l, int item)
    {
        // Items count from 1 here and from 0 in the combo; activated is emitted by hand because
        // setCurrentIndex does not emit it.
        l->setCurrentIndex(item - 1);
        emit l->activated(item - 1);
    }
    static void type(QLineEdit *t, const QString &text)
    {
        // Selecting all first makes the typed text replace the old; Backspace clears the field
        // when the new text is empty.
        t->selectAll();
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Backspace);
        else
            QTest::keyClicks(t, text);
    }
    static void box(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    void ok(BlockDialog *d)
    {
        QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
        settle();
    }
    void cancel(BlockDialog *d)
    {
        QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        settle();
    }
    // Where a caption over the preview stands for render offsets in twips.
    static QPoint over(BlockDialog *d, int topTw, int leftTw)
    {
        // twipsToPx takes left, then top: the reverse of this function's arguments.
        return d->imgGrafo()->pos() + common::twipsToPx(leftTw, topTw);
    }
    bool open() const { return area->subWindowList().size() > 1; }
    // A subroutine sheet named GIRO, active.
    void subroutineGiro()
    {
        ProgramState &p = prog();
        p.SubroutineCount = 1;
        p.SubroutineNames[1].Name = QStringLiteral("GIRO");
        p.ActiveSheet = 1;
        p.LabelNames[1][0].Name = QStringLiteral("GIRO");
        p.LabelCount[1] = 1;
        p.SubGrafos[1][0] = record({Saltos, InicioSubrutina, 10, 0, 0, 0, "GIRO"});
        p.SubLength[1] = 1;
    }

    // Declared before frame, msgs and host are destroyed after it, so they outlive the windows
    // torn down with the frame.
    ScriptedMessages msgs;
    RenderingHost host;
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *workspace = nullptr;
};

} // namespace dialogtest
