// The path recorder as a pupil meets it: a route drawn with mouse events on the canvas,
// the right-click menu, the over-long question and the loss of activation.
#include "blocks/win/dialogs.h"
#include "blocks/win/formmotortour.h"
#include "blocks/host.h"

#include "editor/model.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/shapewidget.h"
#include "common/win/widgetservices.h"

#include "support/fakes.h"

#include "workspaceframe.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace blocks;
using namespace editor;
using namespace program;
using common::childFrame;
using testing_support::ScriptedMessages;

namespace {

// Installs itself as the blocks host for the fixture's life and puts the previous host back when
// destroyed. It reports a 15000 × 12000 twip main area, records each cleared cell mark and counts
// preview renders.
class CountingHost final : public BlocksHost {
public:
    CountingHost() { previous_ = setHost(this); }
    ~CountingHost() override { setHost(previous_); }
    QSizeF mainAreaTw() const override { return {15000, 12000}; }
    // Checked by the modify test, where a save that keeps the block clears the mark of cell 1.
    void clearCellMark(int cell) override { cleared.push_back(cell); }
    QImage renderPreview() override
    {
        ++renders;
        // Returns a null image; only the call count matters.
        return {};
    }
    std::vector<int> cleared;
    int renders = 0;

private:
    BlocksHost *previous_;
};

// The exact question shown when saving a path of seventeen segments, compared both through
// ScriptedMessages and through a real message box.
const QString kTooLong = QStringLiteral(
    "El Recorrido es Demasiado Largo para la Memoria de Este Ladrillo!\r\n"
    "Presione <OK> para que se Guarde Recortado o <Cancelar> para Crear uno Nuevo");

class PathRecorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramModel();
        // Shows the frame and the MDI area with a workspace subwindow. The workspace is used later
        // to take activation away from the recorder.
        workspace = blocktest::showWorkspaceFrame(frame, area, {1200, 900}, {300, 200});
    }
    // Closed child windows are deleted here, so no recorder outlives its test.
    void TearDown() override { settle(); }
    static void settle() { blocktest::deleteClosedWindows(); }

    // NewMode and a reset buffer make the dialog open as a new block. The cast yields null if the
    // opened widget is not a formMotorTour.
    formMotorTour *openNew()
    {
        ed().NewMode = true;
        ResetGrafoBuffer();
        return qobject_cast<formMotorTour *>(openNewDialog(DialogKind::MotorTour, area));
    }
    // The workspace is always one subwindow, so more than one means the recorder is still open.
    bool open() const { return area->subWindowList().size() > 1; }

    // The mouse over the window at a pixel of the canvas, which lies at the window's corner
    // and lets the window have the mouse, as the window system hands it over.
    static void move(formMotorTour *r, QPoint px)
    {
        // Sends the move straight to the window with no button held, and maps the point to global
        // coordinates as the window system would.
        QMouseEvent e(QEvent::MouseMove, QPointF(px), r->mapToGlobal(QPointF(px)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(r, &e);
    }
    static void click(formMotorTour *r, QPoint px, Qt::MouseButton b = Qt::LeftButton)
    {
        // The move comes first so the band follows the mouse to px before the click fixes the
        // segment there.
        move(r, px);
        QTest::mouseClick(r, b, {}, px);
    }
    // Picks an item of the right-click menu once it shows, as a user would with the keys.
    static void pickFromMenu(const char *item, QStringList *seen = nullptr)
    {
        // The right-click menu runs its own event loop and blocks the click, so the pick is queued
        // with a zero timer and runs once the menu shows. An ASSERT inside the lambda only leaves
        // the lambda.
        QTimer::singleShot(0, [item, seen] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (seen)
                for (QAction *a : menu->actions())
                    seen->append(a->objectName() + u'=' + a->text());
            QAction *a = menu->findChild<QAction *>(QString::fromUtf8(item));
            ASSERT_NE(a, nullptr);
            // Making the item active and pressing Return triggers it as the keyboard would.
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }
    static void menu(formMotorTour *r, const char *item, QPoint px = {100, 100})
    {
        // The pick must be queued before the click, since the click does not return until the menu
        // closes.
        pickFromMenu(item);
        click(r, px, Qt::RightButton);
    }
    // A segment of n tenths from the last end, right or left, down or up, clicked at the
    // first whole pixel that reaches n tenths.
    static void segment(formMotorTour *r, int dxTenths, int dyTenths)
    {
        // The band starts at the last fixed end, so the new segment is measured from there.
        const TourPoint from = r->model().band().from;
        const auto axis = [](float fromTw, int tenths) {
            // One tenth is 84 twips and one pixel 15 twips. From x 5287.5, +10 tenths gives
            // (5287.5 + 840) / 15 = 408.5, and ceil makes it 409. Negative counts round down so
            // the click still reaches n tenths; zero rounds to the nearest pixel, e.g. 2160 / 15 =
            // 144.
            const double px = (fromTw + tenths * 84.0) / 15.0;
            return int(tenths > 0 ? std::ceil(px) : (tenths < 0 ? std::floor(px) : std::round(px)));
        };
        click(r, QPoint(axis(from.x, dxTenths), axis(from.y, dyTenths)));
    }
    // Whether the canvas shows that colour within two pixels of a point.
    static bool shows(formMotorTour *r, QPointF px, const QColor &colour)
    {
        // Grabs what the canvas actually painted.
        const QImage image = r->canvas()->grab().toImage();
        const QPoint c = px.toPoint();
        // Checks a 5 × 5 pixel square around the point, so a pixel or two of offset between toPx
        // and the painted line still matches.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixelColor(c + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    }
    static QPointF middle(const TourLine &l)
    {
        // The midpoint of a line in canvas pixels, where the line's colour is sampled.
        return (TourCanvas::toPx(l.from) + TourCanvas::toPx(l.to)) / 2;
    }

    // Members are destroyed in reverse order, so the frame and its windows go before the host is
    // restored and the scripted messages are removed.
    ScriptedMessages msgs;
    CountingHost host;
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *workspace = nullptr;
};

} // namespace

TEST_F(PathRecorder, OpensEmptyWithItsControls)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("formMotorTour"));
    EXPECT_EQ(childFrame(r)->windowTitle(), QString::fromUtf8("Herramienta para Diseñar Recorridos"));
    EXPECT_EQ(area->activeSubWindow(), childFrame(r));
    // Placed by the workspace's size: a sixth across, centred down.
    EXPECT_EQ(childFrame(r)->pos().x(), 167); // 2500 twips
    // Opening the dialog sets the buffer's Type and Subtype itself.
    EXPECT_EQ(ed().GrafoBuffer.Type, Motores);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, MotorRecorrido);
    // No preview: nothing rendered, no picture.
    EXPECT_EQ(host.renders, 0);
    EXPECT_EQ(r->findChild<QLabel *>(QStringLiteral("imgGrafo")), nullptr);

    EXPECT_EQ(r->canvas()->objectName(), QStringLiteral("shpLimits"));
    // The drawing area fills the window's top-left 721 × 449 pixels, and every other direct child
    // must lie at or below y 449.
    EXPECT_EQ(r->canvas()->geometry(), QRect(0, 0, 721, 449));
    EXPECT_EQ(r->cmdGuardar()->objectName(), QStringLiteral("cmdGuardar"));
    EXPECT_EQ(r->cmdGuardar()->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(r->cmdBorrar()->text(), QStringLiteral("Borrar Recorrido"));
    EXPECT_EQ(r->cmdCancel()->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  0"));
    EXPECT_EQ(r->lblDistancia()->text(), QStringLiteral("Tiempo (Segs): "));
    EXPECT_EQ(r->lblLuz()->text(), QStringLiteral("Luz: Encendida"));
    EXPECT_EQ(r->shpColorRef()->fillColor(), QColor(0, 0, 255));
    EXPECT_EQ(r->txtTitle()->text(), QStringLiteral("Camino 1"));
    ASSERT_EQ(r->cmbZoom()->count(), 3);
    EXPECT_EQ(r->cmbZoom()->currentIndex(), 0);
    // The zoom text includes its leading spaces exactly.
    EXPECT_EQ(r->cmbZoom()->currentText(), QStringLiteral("          1.0 X"));
    QStringList captions;
    for (const QLabel *l : r->findChildren<QLabel *>())
        captions << l->text();
    for (const QGroupBox *g : r->findChildren<QGroupBox *>())
        captions << g->title();
    for (const char *c : {"Zoom", "Titulo del Recorrido", "Datos del Recorrido", "Propiedades"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    // Every control lies whole inside its parent, below the drawing area.
    for (QWidget *w : r->findChildren<QWidget *>()) {
        // Hidden widgets and the canvas itself are skipped; the canvas is the area the others must
        // stay below.
        if (!w->isVisibleTo(r) || w == r->canvas())
            continue;
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
        if (w->parentWidget() == r) {
            EXPECT_GE(w->y(), 449) << w->objectName().toStdString();
        }
    }
    // The start mark is painted red.
    EXPECT_TRUE(shows(r, TourCanvas::toPx(TourModel::beginCentre()), QColor(255, 0, 0)));
}

TEST_F(PathRecorder, ADrawnRouteBecomesOnePathBlock)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    // Up: the band follows the mouse, the time shows, a click fixes it.
    move(r, {352, 144});
    EXPECT_EQ(r->lblDistancia()->text(), QStringLiteral("Tiempo (Segs): 2"));
    EXPECT_EQ(r->model().band().to, (TourPoint{5287.5f, 2160}));
    EXPECT_TRUE(shows(r, middle(r->model().band()), QColor(0xC0, 0xC0, 0xC0)));
    // The click fixes the segment, which is then drawn in blue, the colour for the light on, and
    // the counter reads 1/20.
    click(r, {352, 144});
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  1/20"));
    EXPECT_TRUE(shows(r, middle(r->model().lines()[0]), QColor(0, 0, 255)));
    click(r, {409, 144}); // right, 10 tenths
    // Turning the light off changes the label and the reference colour to black, and the window
    // keeps its activation through the menu.
    menu(r, "mnuLuzOff");
    EXPECT_EQ(r->lblLuz()->text(), QStringLiteral("Luz: Apagada"));
    EXPECT_EQ(r->shpColorRef()->fillColor(), QColor(0, 0, 0));
    EXPECT_EQ(area->activeSubWindow(), childFrame(r));
    click(r, {409, 172}); // down, 5 tenths, with the light off
    EXPECT_TRUE(shows(r, middle(r->model().lines()[2]), QColor(0, 0, 0)));
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  3/20"));

    // QPointer turns null once the window is deleted, which only happens after settle.
    const QPointer<formMotorTour> alive(r);
    QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(alive.isNull());
    ASSERT_EQ(prog().ProgLength, 2);
    const GrafoRecord &b = prog().ProgGrafos[1];
    EXPECT_TRUE(b.is(Motores, MotorRecorrido));
    EXPECT_EQ(b.Variant, 10);
    EXPECT_EQ(b.Arg1, 4);
    EXPECT_EQ(b.Text, QStringLiteral("Camino 1"));
    // The payload is compared byte for byte, padded with spaces to 64 bytes.
    std::vector<uint8_t> expected = {0, 20, 12, 10, 10, 10, 10, 1, 18, 11, 5, 10, 10};
    expected.resize(64, ' ');
    EXPECT_EQ(std::vector<uint8_t>(b.Payload.begin(), b.Payload.end()), expected);
    EXPECT_TRUE(b.Description.startsWith(QStringLiteral("Ejecutar Recorrido (Camino 1)"))) << b.Description.toStdString();
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(PathRecorder, TheMenuAtTheMouse)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    // Before any segment the light items change nothing.
    QStringList seen;
    // Before any segment, choosing "Apagar Luz" leaves the label and the steps unchanged, while
    // seen records the four items in menu order.
    pickFromMenu("mnuLuzOff", &seen);
    click(r, {200, 100}, Qt::RightButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("mnuEndTour=Terminar Recorrido"),
                                 QStringLiteral("mnuLuzOn=Encender Luz"), QStringLiteral("mnuLuzOff=Apagar Luz"),
                                 QStringLiteral("mnuCont=Continuar")}));
    EXPECT_EQ(r->lblLuz()->text(), QStringLiteral("Luz: Encendida"));
    EXPECT_TRUE(r->model().steps().empty());

    segment(r, 0, -10);
    // "Continuar" closes the menu and drawing goes on, with the one step kept.
    menu(r, "mnuCont");
    EXPECT_EQ(r->model().steps().size(), 1u);
    EXPECT_TRUE(r->model().TourDrawing());
    // A right click outside the drawing area opens no menu.
    bool opened = false;
    // If a popup did open, it is closed here so the test cannot hang on it; processEvents then
    // runs this queued check.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *p = QApplication::activePopupWidget()) {
            opened = true;
            p->close();
        }
    });
    // y 470 lies below the 449-pixel drawing area.
    click(r, {300, 470}, Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    // "Terminar Recorrido": the end mark in the light's colour at the last end, the band gone.
    menu(r, "mnuEndTour");
    EXPECT_FALSE(r->model().TourDrawing());
    ASSERT_TRUE(r->model().endMark());
    const QPointF end = TourCanvas::toPx({r->model().TourLastX(), r->model().TourLastY()});
    // The end mark is sampled 5 pixels up and left of the last end.
    EXPECT_TRUE(shows(r, end + QPointF(-5, -5), QColor(0, 0, 255)));
    const TourLine band = r->model().band();
    EXPECT_FALSE(band.visible);
    // After the end, a click adds no step and does not move the band.
    click(r, {500, 100});
    EXPECT_EQ(r->model().steps().size(), 1u);
    EXPECT_EQ(r->model().band().to, band.to);
    // The window kept its activation through every menu.
    EXPECT_EQ(area->activeSubWindow(), childFrame(r));

    // "Borrar Recorrido" starts again; the title and the zoom stay.
    r->cmbZoom()->setCurrentIndex(1);
    QTest::mouseClick(r->cmdBorrar(), Qt::LeftButton);
    EXPECT_TRUE(r->model().TourDrawing());
    EXPECT_FALSE(r->model().endMark());
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  0"));
    EXPECT_EQ(r->cmbZoom()->currentIndex(), 1);
    // The end mark is erased from the canvas as well.
    EXPECT_FALSE(shows(r, end + QPointF(-5, -5), QColor(0, 0, 255)));
}

TEST_F(PathRecorder, SegmentsEndInsideTheArea)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    // A diagonal whose end would fall above the area hides and is not taken.
    move(r, {700, 20});
    EXPECT_FALSE(r->model().band().visible);
    click(r, {700, 20});
    EXPECT_TRUE(r->model().steps().empty());
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  0"));
    // Over the band below the area the mouse still moves the line, which hides.
    move(r, {352, 200});
    EXPECT_TRUE(r->model().band().visible);
    move(r, {352, 500});
    EXPECT_FALSE(r->model().band().visible);
    click(r, {352, 500});
    EXPECT_TRUE(r->model().steps().empty());
    // A click without a move from the last point is a segment of no time in the last heading.
    segment(r, 0, -10);
    segment(r, 10, 0);
    // The last end is turned into pixels by dividing by 15. The asserts make sure it converts back
    // exactly, so the click lands on the point itself.
    const QPoint last(int(r->model().TourLastX()) / 15, int(r->model().TourLastY()) / 15);
    ASSERT_EQ(common::pxToTwips(last.x()), r->model().TourLastX());
    ASSERT_EQ(common::pxToTwips(last.y()), r->model().TourLastY());
    click(r, last);
    ASSERT_EQ(r->model().steps().size(), 3u);
    // The second step is 10 tenths right; the click on the last point adds a step of 0 in the same
    // heading.
    EXPECT_EQ(r->model().steps()[1], (TourStep{10, 0, TourSegment}));
    EXPECT_EQ(r->model().steps()[2], (TourStep{0, 0, TourSegment}));
}

TEST_F(PathRecorder, TitleAndZoomAsTyped)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    r->txtTitle()->selectAll();
    // Only the first 8 of the 12 typed characters are kept.
    QTest::keyClicks(r->txtTitle(), QStringLiteral("Recorrido 12"));
    EXPECT_EQ(r->txtTitle()->text(), QStringLiteral("Recorrid"));
    r->txtTitle()->setText(QStringLiteral("A\r\nB"));
    // Line breaks in set text are removed.
    EXPECT_EQ(r->txtTitle()->text(), QStringLiteral("AB"));

    r->cmbZoom()->setCurrentIndex(2);
    // After choosing index 2, typing "3" into the editable box takes the zoom back to index 0.
    emit r->cmbZoom()->activated(2);
    QTest::keyClicks(r->cmbZoom()->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(r->cmbZoom()->currentIndex(), 0);
    EXPECT_EQ(r->cmbZoom()->currentText(), QStringLiteral("          1.0 X"));
    r->cmbZoom()->setCurrentIndex(2);

    segment(r, 0, -10);
    QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
    settle();
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Text, QStringLiteral("AB"));
    // The first payload byte follows the zoom index here: 2, against 0 in a route saved at the
    // default zoom.
    EXPECT_EQ(prog().ProgGrafos[1].Payload[0], 2);
}

TEST_F(PathRecorder, SeventeenSegmentsAskFirst)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 17; ++i)
        segment(r, i % 2 ? 0 : 2, i % 2 ? 2 : 0);
    ASSERT_EQ(r->model().steps().size(), 17u);

    // Answering Cancel keeps the window open with all 17 steps and stores nothing.
    msgs.answer(common::MsgAnswer::Cancel);
    QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
    settle();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error de Recorrido"));
    EXPECT_EQ(msgs.shown[0].text, kTooLong);
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Information);
    EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::OkCancel);
    ASSERT_TRUE(open());
    EXPECT_EQ(r->model().steps().size(), 17u);
    EXPECT_EQ(prog().ProgLength, 1);

    // Answering OK stores the route cut down, with Arg1 16, and closes the window.
    msgs.answer(common::MsgAnswer::Ok);
    QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(open());
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Arg1, 16);
}

TEST_F(PathRecorder, TwentySegmentsFillTheCounter)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    // Alternates 1 tenth right and 1 tenth up for 21 clicks, while the counter stops at 20.
    for (int i = 0; i < 21; ++i)
        segment(r, i % 2 ? 0 : 1, i % 2 ? -1 : 0);
    EXPECT_EQ(r->model().TourSteps(), 20);
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  20/20"));
    // A light change after that still adds an entry to steps(), 21 in all, and the counter stays
    // at 20/20.
    menu(r, "mnuLuzOff");
    EXPECT_EQ(r->model().steps().size(), 21u);
    EXPECT_EQ(r->lblMemMonitor()->text(), QStringLiteral("Pasos:  20/20"));
}

TEST_F(PathRecorder, LosingActivationStoresNothing)
{
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    segment(r, 0, -10);
    // Activating the workspace takes activation from the recorder, which closes without storing
    // anything and leaves ToolState at 0.
    area->setActiveSubWindow(workspace);
    settle();
    EXPECT_FALSE(open());
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(ed().ToolState, 0);
}

TEST_F(PathRecorder, TheRealQuestionKeepsTheWindow)
{
    // Real widget services are installed, so the question comes from a genuine modal QMessageBox
    // rather than ScriptedMessages.
    common::installWidgetServices();
    formMotorTour *r = openNew();
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 17; ++i)
        segment(r, 0, i % 2 ? 2 : -2);
    QString shown;
    // The queued lambda runs inside the box's modal loop, records its title and text, and presses
    // Cancel.
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + u'|' + box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(shown, QStringLiteral("Error de Recorrido|") + kTooLong);
    ASSERT_TRUE(open());
    // After Cancel the recorder is still the active subwindow and keeps its 17 steps.
    EXPECT_EQ(area->activeSubWindow(), childFrame(r));
    EXPECT_EQ(r->model().steps().size(), 17u);
    // The window stays open after Cancel, so it is closed here before TearDown.
    common::closeChild(r);
}

TEST_F(PathRecorder, ModifyRecordsAnewOrKeepsTheBlock)
{
    GrafoRecord stored;
    resetRecord(stored);
    stored.Type = Motores;
    stored.Subtype = MotorRecorrido;
    stored.Arg1 = 1;
    stored.Text = QStringLiteral("Viejo");
    stored.Payload = encodeTourCode(0, {{7, 90, TourSegment}});
    // One pass saves without drawing and one saves after drawing a segment to the left.
    for (bool draw : {false, true}) {
        SCOPED_TRACE(draw);
        // The stored block is restored each pass, because the first pass may rewrite record 1.
        prog().ProgGrafos[1] = stored;
        prog().ProgLength = 2;
        // NewMode false with SelectedCell 1 makes the dialog modify record 1, and the title gains
        // "[Modificar]".
        ed().NewMode = false;
        ed().SelectedCell = 1;
        ed().GrafoBuffer = stored;
        host.cleared.clear();
        auto *r = qobject_cast<formMotorTour *>(openNewDialog(DialogKind::MotorTour, area));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(childFrame(r)->windowTitle(), QString::fromUtf8("Herramienta para Diseñar Recorridos [Modificar]"));
        // A stored path is never shown again: the recording starts empty, under its title.
        EXPECT_TRUE(r->model().steps().empty());
        EXPECT_EQ(r->txtTitle()->text(), QStringLiteral("Viejo"));
        if (draw)
            segment(r, -10, 0);
        QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(open());
        EXPECT_EQ(prog().ProgLength, 2);
        const GrafoRecord &now = prog().ProgGrafos[1];
        EXPECT_EQ(now.Arg1, 1);
        // Without drawing, the stored route stays and the host clears the mark of cell 1; with
        // drawing, the new route replaces it and no mark is cleared. Both keep Arg1 1 and the
        // title.
        EXPECT_EQ(now.Payload[2], draw ? 14 : 12); // left, or the stored path up
        EXPECT_EQ(now.Text, QStringLiteral("Viejo"));
        EXPECT_EQ(host.cleared, draw ? std::vector<int>{} : std::vector<int>{1});
    }
}

// A title from a program file made elsewhere is offered as the title box keeps a typed one.
TEST_F(PathRecorder, ModifyOffersTheStoredTitleAsTheBoxKeepsIt)
{
    // A stored title is offered as typing would leave it: cut to 8 characters, with a tab dropped,
    // e.g. "Ida\tVuelta" gives "IdaVuelt". An empty title stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"Escala", "Escala"},
        {"Recorrido1", "Recorrid"},
        {"Ida\tVuelta", "IdaVuelt"},
        {"", ""},
    };
    for (const auto &[storedTitle, offered] : cases) {
        SCOPED_TRACE(storedTitle);
        GrafoRecord stored;
        resetRecord(stored);
        stored.Type = Motores;
        stored.Subtype = MotorRecorrido;
        stored.Arg1 = 1;
        stored.Text = QString::fromUtf8(storedTitle);
        stored.Payload = encodeTourCode(0, {{7, 90, TourSegment}});
        prog().ProgGrafos[1] = stored;
        prog().ProgLength = 2;
        ed().NewMode = false;
        ed().SelectedCell = 1;
        ed().GrafoBuffer = stored;
        auto *r = qobject_cast<formMotorTour *>(openNewDialog(DialogKind::MotorTour, area));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->txtTitle()->text(), QString::fromUtf8(offered));
        // A segment is drawn so the save writes a new route, whose text is the offered title.
        segment(r, 5, 0);
        QTest::mouseClick(r->cmdGuardar(), Qt::LeftButton);
        settle();
        EXPECT_EQ(prog().ProgGrafos[1].Text, QString::fromUtf8(offered));
    }
}
