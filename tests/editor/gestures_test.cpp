// A pupil's hand on the real windows: double-clicks that move a pixel or twenty, a
// press dragged before it is let go, right double-clicks. Each gesture does at most what
// its first click does; nothing the pointer did not aim at is chosen.
#include "editor/model.h"
#include "editor/win/formmain.h"
#include "editor/win/mdiform1.h"
#include "program/panels.h"

#include "blocks/tour.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/formmotoresbasico.h"
#include "blocks/win/formmotortour.h"
#include "blocks/win/paletteform.h"

#include "common/units.h"

#include "support/fakes.h"
#include "support/screenmouse.h"

#include "framefixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace editor;
using namespace program;
using testing_support::ScreenMouse;
using testing_support::ScriptedMessages;

namespace {

class Gestures : public testing_support::FrameFixture {
protected:
    Gestures() { resizeFirst = true; }

    // Two forward motor blocks after the start block, as their dialog commits them.
    void twoBlocks()
    {
        for (int i = 0; i < 2; ++i) {
            ResetGrafoBuffer();
            GrafoRecord &b = ed().GrafoBuffer;
            b.Type = Motores;
            b.Subtype = MotorAvanzar;
            b.Variant = 10;
            b.Arg1 = 1;
            ed().NewMode = true;
            CommitGrafo();
            w->Form_Activate();
        }
        ASSERT_EQ(prog().ProgLength, 3);
    }
    // The child windows shown besides the workspace.
    int openChildren() const
    {
        int n = 0;
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            n += sub != frame->formMainWindow() && sub->isVisible();
        return n;
    }
    // Counts the items chosen in a menu.
    static std::shared_ptr<int> countChoices(QMenu *menu)
    {
        auto chosen = std::make_shared<int>(0);
        QObject::connect(menu, &QMenu::triggered, menu, [chosen] { ++*chosen; });
        return chosen;
    }
};

struct Gesture {
    const char *what;
    QPoint moved; // of each further click, or how far the press is dragged
    enum Kind { DoubleClick, TripleClick, Drag } kind = DoubleClick;
    Qt::MouseButton button = Qt::LeftButton;
    int gapMs = 80; // from a click's release to the next press
};

void play(ScreenMouse &m, const Gesture &g, QPoint at)
{
    if (g.kind == Gesture::Drag)
        m.drag(at, g.moved, g.button);
    else
        m.clicks(at, g.kind == Gesture::TripleClick ? 3 : 2, g.moved, g.button, g.gapMs);
    m.play();
}

const Gesture kBlockGestures[] = {
    {"double-click, still", {0, 0}},
    {"double-click, second click 1 px lower", {0, 1}},
    {"double-click, second click 1 px right", {1, 0}},
    {"double-click, second click 1 px down-right", {1, 1}},
    {"double-click, second click 5 px down-right", {5, 5}},
    {"double-click, second click 20 px lower", {0, 20}},
    {"double-click, second click 20 px right", {20, 0}},
    {"double-click, second click 20 px down-right", {20, 20}},
    {"press dragged 12 px down before it is let go", {0, 12}, Gesture::Drag},
    {"press dragged 12 px down-right before it is let go", {12, 12}, Gesture::Drag},
    {"right double-click, still", {0, 0}, Gesture::DoubleClick, Qt::RightButton},
    {"right double-click, second click 1 px down-right", {1, 1}, Gesture::DoubleClick, Qt::RightButton},
    // Pupils click again when a menu appears under the hand.
    {"triple click, 1 px further each time", {1, 1}, Gesture::TripleClick, Qt::LeftButton, 90},
    {"triple click, presses 250 ms apart", {1, 0}, Gesture::TripleClick, Qt::LeftButton, 210},
    {"right triple click, 1 px further each time", {1, 1}, Gesture::TripleClick, Qt::RightButton, 90},
};

TEST_F(Gestures, NoGestureOnABlockChoosesAnItemOfItsMenu)
{
    for (const Gesture &g : kBlockGestures) {
        SCOPED_TRACE(g.what);
        fresh(&g == kBlockGestures);
        twoBlocks();
        const std::shared_ptr<int> chosen = countChoices(frame->popupMenu(QStringLiteral("mnuGrafo")));
        ScriptedMessages messages;
        ed().ProgramChanged = false;
        ScreenMouse m;
        play(m, g, ScreenMouse::centreOf(w->cell(1)));
        EXPECT_EQ(*chosen, 0);
        EXPECT_EQ(prog().ProgLength, 3);
        EXPECT_TRUE(prog().ProgGrafos[1].is(Motores, MotorAvanzar));
        EXPECT_TRUE(prog().ProgGrafos[2].is(Motores, MotorAvanzar));
        EXPECT_FALSE(ed().ProgramChanged);
        for (const auto &shown : messages.shown)
            EXPECT_EQ(shown.buttons, common::MsgButtons::Ok) << shown.text.toStdString();
        EXPECT_EQ(openChildren(), 0);
        EXPECT_FALSE(ed().Pending);
    }
}

// Where an item of the open pop-up menu shows, once it does.
ScreenMouse::Place itemOf(const char *name)
{
    return [name] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *a = menu ? menu->findChild<QAction *>(QString::fromUtf8(name)) : nullptr;
        return a ? menu->mapToGlobal(menu->actionGeometry(a).center()) : QPoint(-1, -1);
    };
}

// The menu still serves the pupil who opens it and then chooses.
TEST_F(Gestures, AClickOnAnItemOfTheOpenMenuChoosesIt)
{
    twoBlocks();
    ScriptedMessages messages;
    ScreenMouse m;
    m.click(ScreenMouse::centreOf(w->cell(1)));
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.click(itemOf("mnuGrafoEliminar"));
    EXPECT_FALSE(m.play());
    EXPECT_EQ(prog().ProgLength, 2);
}

// A double-click on what opens a window opens it, and leaves it open.
TEST_F(Gestures, ADoubleClickLeavesTheWindowItsFirstClickOpened)
{
    const struct {
        const char *what;
        std::function<void(ScreenMouse &)> before; // makes the first click open the window
        std::function<QPoint()> at;
        const char *window;
    } cases[] = {
        {"the start block", {}, [this] { return ScreenMouse::centreOf(w->cell(0)); }, "formSaltoInicioProg"},
        {"a tool button", {}, [this] { return ScreenMouse::centreOf(w->imgTools(0)); }, "subToolMotores"},
        {"Modificar in the block menu",
         [this](ScreenMouse &m) {
             m.click(ScreenMouse::centreOf(w->cell(1)));
             m.wait(ScreenMouse::doubleClickMs() + 100);
         },
         [] { return itemOf("mnuGrafoModificar")(); }, "formMotoresBasico"},
        {"Ayuda in the block menu",
         [this](ScreenMouse &m) {
             m.click(ScreenMouse::centreOf(w->cell(1)));
             m.wait(ScreenMouse::doubleClickMs() + 100);
         },
         [] { return itemOf("mnuGrafoAyuda")(); }, "formMenuQuickHelp"},
    };
    for (const auto &c : cases) {
        for (const QPoint moved : {QPoint(0, 0), QPoint(1, 1), QPoint(0, 20)}) {
            SCOPED_TRACE(std::string(c.what) + ", moved " + std::to_string(moved.y()));
            fresh(&c == cases && moved.isNull());
            twoBlocks();
            ScriptedMessages messages;
            ScreenMouse m;
            if (c.before)
                c.before(m);
            // The second click goes by the first: a menu's item is gone by then.
            QPoint first;
            m.click([&] { return first = c.at(); });
            m.wait(80);
            m.click([&] { return first + moved; });
            m.play();
            settle();
            EXPECT_EQ(openChildren(), 1);
            ASSERT_NE(active(), nullptr);
            EXPECT_EQ(active()->widget()->objectName(), QString::fromUtf8(c.window));
            EXPECT_EQ(prog().ProgLength, 3);
        }
    }
}

// What a click opens takes the rest of that click's burst, and nothing else: a press
// elsewhere soon after is a command of its own, under a longer double-click interval too.
TEST_F(Gestures, AClickElsewhereSoonAfterIsACommandOfItsOwn)
{
    common::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    const auto paletteCell = [this](int i) -> ScreenMouse::Place {
        return [this, i] {
            blocks::BlockPalette *p = activeWindow<blocks::BlockPalette>();
            return p ? ScreenMouse::centreOf(p->cell(i)) : QPoint(-1, -1);
        };
    };
    // Where a control of the active child window shows.
    const auto controlOf = [this](const char *name) -> ScreenMouse::Place {
        return [this, name] {
            QWidget *c = active() ? active()->widget()->findChild<QWidget *>(QString::fromUtf8(name)) : nullptr;
            return c && c->isVisible() ? ScreenMouse::centreOf(c) : QPoint(-1, -1);
        };
    };
    const auto windowIs = [this](const char *name) {
        return [this, name] { return active() && active()->widget()->objectName() == QString::fromUtf8(name); };
    };
    const auto openClick = [](ScreenMouse &m, QPoint at) {
        m.click(at);
        m.wait(ScreenMouse::doubleClickMs() + 100);
    };
    const struct {
        const char *what;
        std::function<void(ScreenMouse &)> opens; // ends with the click that opens something
        ScreenMouse::Place next;
        int afterMs; // from that click's press to the next one
        std::function<bool()> done; // what the next click did
    } cases[] = {
        {"a palette's cell after its tool button",
         [this](ScreenMouse &m) { m.click(ScreenMouse::centreOf(w->imgTools(0))); }, paletteCell(0), 150,
         windowIs("formMotoresBasico")},
        {"the waits palette's first cell after its button",
         [this](ScreenMouse &m) { m.click(ScreenMouse::centreOf(w->imgTools(3))); }, paletteCell(0), 150,
         windowIs("formEsperaTiempo")},
        {"the menu bar's title after choosing an example",
         [this, openClick](ScreenMouse &m) {
             frame->loadExampleMenus();
             openClick(m, ScreenMouse::centreOf(w->findChild<QLabel *>(QStringLiteral("imgRobotCenter(0)"))));
             m.click([] {
                 auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                 return menu ? menu->mapToGlobal(menu->actionGeometry(menu->actions().value(0)).center())
                             : QPoint(-1, -1);
             });
         },
         [this] {
             QMenuBar *bar = frame->menuBar();
             const QMenu *menu = frame->findChild<QMenu *>(QStringLiteral("mnuCompi"));
             return bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center());
         },
         200,
         [this] {
             return QApplication::activePopupWidget() == frame->findChild<QMenu *>(QStringLiteral("mnuCompi")) &&
                    ed().ProgramTitle != QStringLiteral("Mi Programa.gtf");
         }},
        {"Modificar after the press that opened the block menu",
         [this](ScreenMouse &m) {
             twoBlocks();
             m.click(ScreenMouse::centreOf(w->cell(1)));
         },
         itemOf("mnuGrafoModificar"), 300, windowIs("formMotoresBasico")},
        // Its top edge lies an item's height below the press.
        {"Modificar at its corner after the press that opened the block menu",
         [this](ScreenMouse &m) {
             twoBlocks();
             m.click(ScreenMouse::centreOf(w->cell(1)));
         },
         [] {
             auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
             QAction *a = menu ? menu->findChild<QAction *>(QStringLiteral("mnuGrafoModificar")) : nullptr;
             return a ? menu->mapToGlobal(menu->actionGeometry(a).topLeft() + QPoint(2, 1)) : QPoint(-1, -1);
         },
         300, windowIs("formMotoresBasico")},
        {"Aceptar after a cell opened its block's window",
         [=, this](ScreenMouse &m) {
             openClick(m, ScreenMouse::centreOf(w->imgTools(0)));
             m.click(paletteCell(0));
         },
         // 0.25 s after the window opened, at the cell's release.
         controlOf("cmdOk"), 290, [] { return prog().ProgLength == 2; }},
        {"Aceptar after Modificar opened the block's window",
         [this, openClick](ScreenMouse &m) {
             twoBlocks();
             openClick(m, ScreenMouse::centreOf(w->cell(1)));
             m.click(itemOf("mnuGrafoModificar"));
         },
         controlOf("cmdOk"), 290,
         [this] { return prog().ProgLength == 3 && openChildren() == 0; }},
    };
    bool first = true;
    for (const int interval : {400, 900}) {
        const testing_support::DoubleClickInterval setting(interval);
        for (const auto &c : cases) {
            for (const int after : {c.afterMs, interval - 60}) {
                SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(after) + " ms later, interval " +
                             std::to_string(interval) + " ms");
                fresh(std::exchange(first, false));
                ScriptedMessages messages;
                ScreenMouse m;
                c.opens(m);
                // A click holds its button 40 ms.
                m.wait(after - 40);
                m.click(c.next);
                bool done = false;
                m.then([&] { done = c.done(); });
                m.play();
                EXPECT_TRUE(done);
            }
        }
    }
}

// A menu closed by a click outside it had that press; shown again, it has none of its own.
TEST_F(Gestures, AMenuShownAgainChoosesNothingOnAPressDraggedOntoAnItem)
{
    twoBlocks();
    const std::shared_ptr<int> chosen = countChoices(frame->popupMenu(QStringLiteral("mnuGrafo")));
    ScriptedMessages messages;
    ScreenMouse m;
    m.click(ScreenMouse::centreOf(w->cell(1)));
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.click(ScreenMouse::centreOf(w->cell(20)));
    m.then([] { EXPECT_EQ(QApplication::activePopupWidget(), nullptr); });
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.drag(ScreenMouse::centreOf(w->cell(1)), {0, 30});
    m.then([] { EXPECT_NE(QApplication::activePopupWidget(), nullptr); });
    m.play();
    settle();
    EXPECT_EQ(*chosen, 0);
    EXPECT_EQ(prog().ProgLength, 3);
    EXPECT_EQ(openChildren(), 0);
}

// A double-click on an example picture opens its menu, as one click does, and no example.
TEST_F(Gestures, AGestureOnAnExamplePictureOpensNoExample)
{
    common::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    for (const Gesture &g : kBlockGestures) {
        SCOPED_TRACE(g.what);
        fresh(&g == kBlockGestures);
        frame->loadExampleMenus();
        QLabel *picture = w->findChild<QLabel *>(QStringLiteral("imgRobotCenter(0)"));
        QMenu *menu = frame->popupMenu(QStringLiteral("mnuProgLumpo"));
        ASSERT_TRUE(picture && menu);
        ASSERT_GT(ed().Examples.counts[0], 0);
        const std::shared_ptr<int> chosen = countChoices(menu);
        bool shown = false;
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown] { shown = true; });
        ScriptedMessages messages;
        ScreenMouse m;
        play(m, g, ScreenMouse::centreOf(picture));
        EXPECT_TRUE(shown);
        EXPECT_EQ(*chosen, 0);
        EXPECT_EQ(ed().ProgramTitle, QStringLiteral("Mi Programa.gtf"));
        EXPECT_EQ(prog().ProgLength, 1);
    }
}

const Gesture kCellGestures[] = {
    {"double-click, still", {0, 0}},
    {"double-click, second click 1 px down-right", {1, 1}},
    {"double-click, second click 20 px lower", {0, 20}},
    {"double-click, second click 20 px right", {20, 0}},
    {"right double-click, second click 1 px down-right", {1, 1}, Gesture::DoubleClick, Qt::RightButton},
    {"press dragged 12 px, still on the cell", {12, 12}, Gesture::Drag},
    {"triple click, 1 px further each time", {1, 1}, Gesture::TripleClick, Qt::LeftButton, 90},
};

// What one click on a palette cell does, the whole gesture does: the dialog it opened
// stays open, the block it committed is the only one, and nothing else opens.
TEST_F(Gestures, AGestureOnAPaletteCellDoesWhatItsFirstClickDoes)
{
    for (const Gesture &g : kCellGestures) {
        SCOPED_TRACE(g.what);
        fresh(&g == kCellGestures);
        blocks::BlockPalette *p = pressTool(0);
        ASSERT_NE(p, nullptr);
        ScriptedMessages messages;
        ScreenMouse m;
        play(m, g, ScreenMouse::centreOf(p->cell(0)));
        settle();
        auto *dialog = activeWindow<blocks::formMotoresBasico>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(openChildren(), 1);
        EXPECT_EQ(prog().ProgLength, 1);

        // A turn cell commits its block at once: one block, and no menu over it.
        fresh(false);
        p = pressTool(0);
        ASSERT_NE(p, nullptr);
        ScreenMouse again;
        play(again, g, ScreenMouse::centreOf(p->cell(2)));
        settle();
        EXPECT_EQ(prog().ProgLength, 2);
        EXPECT_TRUE(prog().ProgGrafos[1].is(Motores, MotorDoblarIzquierda));
        EXPECT_EQ(openChildren(), 0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// A press let go off its cell chooses nothing, and the palette stays for another try.
TEST_F(Gestures, APressLetGoOffAPaletteCellChoosesNothing)
{
    const struct {
        const char *what;
        int cell;
        QPoint by;
    } cases[] = {
        {"a dialog's cell, let go below it", 0, {0, 80}},
        {"a dialog's cell, let go on the next cell", 0, {72, 0}},
        {"a turn cell, let go below it", 2, {0, 80}},
        {"a turn cell, let go beside it", 2, {-40, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(&c == cases);
        QPointer<blocks::BlockPalette> p = pressTool(0);
        ASSERT_NE(p, nullptr);
        const QImage released = p->cell(c.cell)->pixmap().toImage();
        ScriptedMessages messages;
        ScreenMouse m;
        m.drag(ScreenMouse::centreOf(p->cell(c.cell)), c.by);
        m.play();
        settle();
        EXPECT_EQ(prog().ProgLength, 1);
        EXPECT_EQ(activeWindow<blocks::formMotoresBasico>(), nullptr);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->cell(c.cell)->pixmap().toImage(), released);
    }
}

class RecorderGestures : public Gestures {
protected:
    blocks::formMotorTour *openRecorder()
    {
        ed().NewMode = true;
        ResetGrafoBuffer();
        return qobject_cast<blocks::formMotorTour *>(
            blocks::openNewDialog(blocks::DialogKind::MotorTour, frame->mdiArea()));
    }
    // Up from the start mark, where the first segment ends.
    static QPoint corner(blocks::formMotorTour *r)
    {
        const QPointF start = blocks::TourCanvas::toPx({float(blocks::kTourBeginLeft), float(blocks::kTourBeginTop)});
        return r->mapToGlobal(QPoint(int(start.x()) + 8, int(start.y()) - 100));
    }
};

TEST_F(RecorderGestures, ADoubleClickAtACornerRecordsOneStep)
{
    for (const Gesture &g : kCellGestures) {
        if (g.button != Qt::LeftButton || g.kind == Gesture::Drag)
            continue;
        SCOPED_TRACE(g.what);
        fresh(&g == kCellGestures);
        blocks::formMotorTour *r = openRecorder();
        ASSERT_NE(r, nullptr);
        ScreenMouse m;
        m.moveTo(corner(r) + QPoint(0, 30));
        play(m, g, corner(r));
        EXPECT_EQ(r->model().steps().size(), 1u);
        EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  1/20"));
    }

    // The first click just below the area fixes nothing; the second, just inside, still
    // fixes its segment (a window sees a double-click's second press as the double-click).
    fresh(false);
    blocks::formMotorTour *r = openRecorder();
    ASSERT_NE(r, nullptr);
    const int bottom = blocks::kTourAreaHeight / common::kTwipsPerPixel;
    const QPoint below = r->mapToGlobal(QPoint(corner(r).x() - r->mapToGlobal(QPoint()).x(), bottom + 1));
    ScreenMouse m;
    m.doubleClick(below, {0, -3});
    m.play();
    EXPECT_EQ(r->model().steps().size(), 1u);
}

TEST_F(RecorderGestures, ARightDoubleClickEndsNoPath)
{
    blocks::formMotorTour *r = openRecorder();
    ASSERT_NE(r, nullptr);
    ScreenMouse m;
    m.click(corner(r));
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.doubleClick(corner(r) + QPoint(40, 0), {1, 1}, Qt::RightButton);
    m.play();
    EXPECT_TRUE(r->model().TourDrawing());
    EXPECT_EQ(r->model().steps().size(), 1u);

    // Chosen with a click of its own, the item ends it.
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.click(corner(r) + QPoint(40, 0), Qt::RightButton);
    m.wait(ScreenMouse::doubleClickMs() + 100);
    m.click(itemOf("mnuEndTour"));
    EXPECT_FALSE(m.play());
    EXPECT_FALSE(r->model().TourDrawing());
}

// A click right after one that fixed a corner is a command of its own, when it is
// elsewhere or with the other button.
TEST_F(RecorderGestures, AClickSoonAfterACornerIsACommandOfItsOwn)
{
    const struct {
        const char *what;
        QPoint moved;
        Qt::MouseButton button;
        size_t steps;
        bool menu;
    } cases[] = {
        {"a right click on the same spot", {0, 0}, Qt::RightButton, 1, true},
        {"a right click 1 px off", {1, 1}, Qt::RightButton, 1, true},
        {"a right click 40 px off", {40, 0}, Qt::RightButton, 1, true},
        {"the next corner, 60 px along", {60, 0}, Qt::LeftButton, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(&c == cases);
        blocks::formMotorTour *r = openRecorder();
        ASSERT_NE(r, nullptr);
        ScreenMouse m;
        m.moveTo(corner(r) + QPoint(0, 30));
        m.click(corner(r));
        m.wait(200 - 40);
        m.click(corner(r) + c.moved, c.button);
        QString menu;
        m.then([&menu] {
            if (QWidget *p = QApplication::activePopupWidget())
                menu = p->objectName();
        });
        m.play();
        EXPECT_EQ(menu, c.menu ? QStringLiteral("mnuTourOptions") : QString());
        EXPECT_EQ(r->model().steps().size(), c.steps);
        EXPECT_TRUE(r->model().TourDrawing());
    }
}

} // namespace
