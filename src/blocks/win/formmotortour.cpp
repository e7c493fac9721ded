/*
 * Runs the route design window. formMotorTour owns a TourModel, a TourCanvas that paints it, and a
 * coloured band of controls along the bottom. Mouse moves and left presses reach the window in
 * pixels and go to the model in twips; the right-button menu ends the route or switches the light.
 * Each change calls refresh, which rewrites the step, time and light labels and repaints the
 * canvas. On OK, acceptOk offers to cut a route that is too long, and completeBlock stores the
 * title, the encoded steps with the zoom index, and the step count.
 */
#include "blocks/win/formmotortour.h"

#include "editor/menus.h"

#include "common/numbers.h"
#include "common/services.h"
#include "common/units.h"
#include "common/win/clickguard.h"
#include "common/win/shapewidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace blocks {

using common::bgrColor;
using common::twipsRect;

namespace {

constexpr int kWidthTw = kTourAreaWidth;
constexpr int kBandHeightTw = 1650;
// The window is the drawing area plus the band below it, both in twips.
constexpr int kHeightTw = kTourAreaHeight + kBandHeightTw;
// The band along the bottom that holds the controls, &HBBGGRR.
constexpr uint32_t kBandColour = 0xE0D0B0u;
constexpr uint32_t kBeginColour = 0x0000FFu;

// Unlike the helpers of the other dialogs, these take pixels; callers pass twipsRect results.
QLabel *label(const QString &text, const QString &name, QWidget *parent, QRect atTw)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(atTw);
    return l;
}

QGroupBox *frame(const QString &title, const QString &name, QWidget *parent, QRect atTw)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(atTw);
    return g;
}

// A linear search of the popup definitions by name. nullptr when absent, and showTourOptions then
// opens nothing.
const editor::MenuDef *tourOptionsDef()
{
    for (const editor::MenuDef &d : editor::popupMenuDefs())
        if (QLatin1String(d.name) == QLatin1String("mnuTourOptions"))
            return &d;
    return nullptr;
}

} // namespace

TourCanvas::TourCanvas(const TourModel &model, QWidget *parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("shpLimits"));
    // Mouse events pass through the canvas to formMotorTour beneath it, which owns the drawing
    // logic.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(twipsRect(0, 0, kTourAreaWidth, kTourAreaHeight));
}

// Model points are in twips; dividing by kTwipsPerPixel gives the fractional pixel position
// painted.
QPointF TourCanvas::toPx(TourPoint p)
{
    return {p.x / double(common::kTwipsPerPixel), p.y / double(common::kTwipsPerPixel)};
}

void TourCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const auto mark = [&p](QRectF r, const QColor &fill) {
        p.setPen(Qt::black);
        p.setBrush(fill);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    // Both marks are squares of kTourMarkSize twips, converted once to pixels.
    const double side = kTourMarkSize / double(common::kTwipsPerPixel);
    mark(QRectF(toPx({float(kTourBeginLeft), float(kTourBeginTop)}), QSizeF(side, side)), bgrColor(kBeginColour));

    // Later lines lie over earlier ones and over the start mark.
    p.setBrush(Qt::NoBrush);
    for (const TourLine &l : model_.lines()) {
        // Hidden lines and lines of zero length draw nothing.
        if (!l.visible || l.from == l.to)
            continue;
        // Fixed segments are drawn 3 pixels solid, the one still following the pointer 1 pixel
        // dotted.
        p.setPen(QPen(bgrColor(l.colour), l.fixed ? 3 : 1, l.fixed ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(toPx(l.from), toPx(l.to));
    }
    // The end mark is painted last, above every line.
    if (const auto end = model_.endMark())
        mark(QRectF(toPx(end->at), QSizeF(side, side)), bgrColor(end->colour));
}

formMotorTour::formMotorTour()
    : BlockDialog(QStringLiteral("formMotorTour"), QString::fromUtf8("Herramienta para Diseñar Recorridos"), kWidthTw,
                  kHeightTw)
{
    // This window shows no block preview, so the shared one is removed.
    dropPreview();
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Moves count everywhere on the window, also over the band and its labels.
    setMouseTracking(true);

    canvas_ = new TourCanvas(model_, this);
    auto *band = new common::ShapeWidget(common::ShapeWidget::Kind::Rectangle, this);
    band->setObjectName(QStringLiteral("bottomBand"));
    band->setGeometry(twipsRect(0, kTourAreaHeight, kWidthTw, kBandHeightTw));
    band->setFillColor(bgrColor(kBandColour));
    band->setBorderWidth(0);

    // The controls start 90 twips below the top of the band.
    const int top = kTourAreaHeight + 90;
    QGroupBox *props = frame(QStringLiteral("Propiedades"), QStringLiteral("propertiesFrame"), this,
                             twipsRect(120, top, 4200, 1455));
    label(QStringLiteral("Zoom"), QStringLiteral("zoomCaption"), props, twipsRect(180, 300, 1650, 240));
    cmbZoom_ = new QComboBox(props);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom_->setGeometry(twipsRect(180, 570, 1650, 360));
    // A list one may type into; what is typed only sets it back to its first item.
    cmbZoom_->setEditable(true);
    // NoInsert keeps typed text from becoming a new item.
    cmbZoom_->setInsertPolicy(QComboBox::NoInsert);
    label(QStringLiteral("Titulo del Recorrido"), QStringLiteral("titleCaption"), props,
          twipsRect(2040, 300, 2040, 240));
    txtTitle_ = new QLineEdit(defaultTourTitle(), props);
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtTitle_->setGeometry(twipsRect(2040, 570, 1950, 360));

    QGroupBox *data = frame(QStringLiteral("Datos del Recorrido"), QStringLiteral("dataFrame"), this,
                            twipsRect(4440, top, 3780, 1455));
    lblMemMonitor_ = label({}, QStringLiteral("lblMemMonitor"), data, twipsRect(180, 285, 3450, 270));
    lblDistancia_ = label({}, QStringLiteral("lblDistancia"), data, twipsRect(180, 630, 3450, 270));
    lblLuz_ = label({}, QStringLiteral("lblLuz"), data, twipsRect(180, 975, 1950, 270));
    shpColorRef_ = new common::ShapeWidget(common::ShapeWidget::Kind::Rectangle, data);
    shpColorRef_->setObjectName(QStringLiteral("shpColorRef"));
    shpColorRef_->setGeometry(twipsRect(2220, 990, 600, 240));

    cmdOk()->setObjectName(QStringLiteral("cmdGuardar"));
    cmdOk()->setGeometry(twipsRect(8400, top + 45, 2250, 405));
    cmdBorrar_ = new QPushButton(QStringLiteral("Borrar Recorrido"), this);
    cmdBorrar_->setObjectName(QStringLiteral("cmdBorrar"));
    cmdBorrar_->setGeometry(twipsRect(8400, top + 510, 2250, 405));
    cmdCancel()->setGeometry(twipsRect(8400, top + 975, 2250, 405));
    // The frame's buttons were made first: keep them above the band.
    band->lower();
    // Lowered after the band, the canvas ends at the bottom of the stacking order.
    canvas_->lower();

    connect(cmdBorrar_, &QPushButton::clicked, this, &formMotorTour::cmdBorrar_Click);
    connect(txtTitle_, &QLineEdit::textChanged, this, &formMotorTour::titleChanged);
    // textEdited fires only on typing, not on the setEditText below, so resetting to item 0 does
    // not call this handler again.
    connect(cmbZoom_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        cmbZoom_->setCurrentIndex(0);
        cmbZoom_->setEditText(cmbZoom_->itemText(0));
    });
}

void formMotorTour::loadNew()
{
    // The route subtype is set here; the steps themselves are written only by completeBlock.
    buffer().Type = program::Motores;
    buffer().Subtype = program::MotorRecorrido;
}

void formMotorTour::loadModify()
{
    // The route is drawn anew, but the title the user gave it is kept.
    txtTitle_->setText(buffer().Text);
}

void formMotorTour::loadControls()
{
    // Every load starts an empty route and the first zoom item, so a modified route is drawn again
    // from nothing.
    model_.clear();
    cmbZoom_->clear();
    cmbZoom_->addItems(tourZoomItems());
    cmbZoom_->setCurrentIndex(0);
    refresh();
}

// The inverse of TourCanvas::toPx; the result keeps fractions as floats.
TourPoint formMotorTour::toTwips(QPointF px)
{
    return {float(px.x() * common::kTwipsPerPixel), float(px.y() * common::kTwipsPerPixel)};
}

void formMotorTour::mouseMoveEvent(QMouseEvent *event)
{
    // Moves change nothing until the model reports a route being drawn.
    if (!model_.TourDrawing())
        return;
    model_.moveTo(toTwips(event->position()));
    refresh();
}

void formMotorTour::mousePressEvent(QMouseEvent *event)
{
    // The point is converted before the button test, so both branches use the same twips position.
    const TourPoint at = toTwips(event->position());
    if (event->button() == Qt::LeftButton) {
        // The segment is snapped where the button goes down, as a move there would. A
        // double-click at a corner fixes it once: its second click would add a segment
        // of next to nothing that the drawing does not show.
        if (model_.fixSegment(at))
            common::dropRestOfBurst(event);
        // refresh runs on every left press, whether or not a segment was fixed.
        refresh();
    } else if (event->button() == Qt::RightButton && TourModel::inside(at)) {
        // The menu opens under the pointer, where the rest of a right double-click would land.
        common::dropRestOfBurst(event);
        // The right-click menu opens only for a press inside the drawing area.
        showTourOptions(event->globalPosition().toPoint());
    }
}

void formMotorTour::showTourOptions(QPoint globalPx)
{
    const editor::MenuDef *def = tourOptionsDef();
    if (!def)
        return;
    // A popup takes no activation from the window, so the menu does not end it.
    QMenu menu;
    menu.setObjectName(QString::fromUtf8(def->name));
    common::guardPopup(&menu);
    for (const editor::MenuItemDef &item : def->items)
        menu.addAction(QString::fromUtf8(item.caption))->setObjectName(QString::fromUtf8(item.name));
    // menu.exec runs its own event loop and the window may be deleted meanwhile; the QPointer lets
    // the code stop without touching members.
    const QPointer<formMotorTour> self(this);
    const QAction *chosen = menu.exec(globalPx);
    if (!self || !chosen)
        return;
    const QString name = chosen->objectName();
    // The action is matched by the object name copied from the menu definition, not by its
    // caption.
    if (name == QLatin1String("mnuEndTour"))
        mnuEndTour_Click();
    else if (name == QLatin1String("mnuLuzOn"))
        mnuLuzOn_Click();
    else if (name == QLatin1String("mnuLuzOff"))
        mnuLuzOff_Click();
}

void formMotorTour::mnuEndTour_Click()
{
    model_.endTour();
    refresh();
}

void formMotorTour::mnuLuzOn_Click() { switchLight(true); }

void formMotorTour::mnuLuzOff_Click() { switchLight(false); }

void formMotorTour::switchLight(bool on)
{
    model_.switchLight(on);
    refresh();
}

void formMotorTour::cmdBorrar_Click()
{
    model_.clear();
    refresh();
}

void formMotorTour::titleChanged()
{
    // setText below emits textChanged again, and the returned-when-equal check ends that second
    // pass.
    const QString kept = cleanTourTitle(txtTitle_->text());
    if (kept == txtTitle_->text())
        return;
    // The cursor is clamped to the cleaned length. With the cursor at 10 and a cleaned text of 8
    // characters, it lands at 8.
    const int cursor = std::min<int>(txtTitle_->cursorPosition(), kept.size());
    txtTitle_->setText(kept);
    txtTitle_->setCursorPosition(cursor);
}

void formMotorTour::refresh()
{
    lblMemMonitor_->setText(model_.stepsText());
    lblDistancia_->setText(model_.timeText(common::userDecimalPoint()));
    lblLuz_->setText(model_.lightText());
    // The swatch takes the light colour the model reports, converted from its BGR value.
    shpColorRef_->setFillColor(bgrColor(model_.TourLightColor()));
    canvas_->update();
}

bool formMotorTour::acceptOk()
{
    // A route that fits is accepted at once.
    if (!model_.tooLong())
        return true;
    const QString text = QStringLiteral("El Recorrido es Demasiado Largo para la Memoria de Este Ladrillo!\r\n"
                                        "Presione <OK> para que se Guarde Recortado o <Cancelar> para Crear uno Nuevo");
    // Anything but OK refuses, leaving the route as drawn.
    if (common::showMessage(QStringLiteral("Error de Recorrido"), text, common::MsgIcon::Information,
                            common::MsgButtons::OkCancel) != common::MsgAnswer::Ok)
        return false;
    // On OK the model cuts its steps to what the code can hold before accepting.
    model_.cutToCode();
    return true;
}

bool formMotorTour::completeBlock()
{
    // An empty route stores nothing; a modified block stays as it was.
    if (model_.steps().empty())
        return false;
    program::GrafoRecord &r = buffer();
    r.Text = txtTitle_->text();
    // currentIndex is -1 when the combo has no current item; std::max turns that into index 0.
    r.Payload = encodeTourCode(std::max(0, cmbZoom_->currentIndex()), model_.steps());
    // Arg1 keeps the step count as an int16_t.
    r.Arg1 = static_cast<int16_t>(model_.steps().size());
    return true;
}

} // namespace blocks
