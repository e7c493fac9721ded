/*
 * Builds the monitor window and turns arrow-pad clicks and mouse-pad movement into motor bytes for
 * the brick. open raises the existing child found by object name, or creates one, adds it to the
 * MDI area as a titled child that closes when deactivated, and runs Form_Load, which can report
 * that the window closed during its wait. The arrow pad (frmMonitor_) and the mouse pad
 * (frmMouse_) share one grid cell, and the MouseStick check box swaps which one is visible and
 * enabled. Each input handler asks arrowPadByte or stick_ for an optional byte and hands it to
 * send last. Form_Load and the arrow-frame move check a QPointer after their wait or send.
 */
#include "brick/win/formscreenmonitor.h"

#include "brick/link.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"
#include "pictures/imagelist.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


namespace brick {

namespace {

// Window size in twips; open converts it with twipsSize and fixes the subwindow to it, so the user
// cannot resize the monitor.
const QSize kWindowTw(8190, 4680);

// One arrow button: the ArrowButton that cmd_Click receives, its object name and tooltip, its icon
// index, and its cell in the arrow pad's grid.
struct ArrowDef {
    ArrowButton button;
    const char *name;
    const char *tip;
    int picture; // in imlstMenuScreen
    int row, column, columnSpan;
};

// Up on row 0 and Down on row 2 each span all three columns; Left, Right and Stop share row 1, one
// column each.
const ArrowDef kArrows[] = {
    {ArrowButton::Up, "cmd_up", "Cursor Arriba (34d)", 5, 0, 0, 3},
    {ArrowButton::Left, "cmd_lf", "Cursor Izquierda (36d)", 7, 1, 0, 1},
    {ArrowButton::Right, "cmd_rg", "Cursor Derecha (32d)", 8, 1, 1, 1},
    {ArrowButton::Stop, "cmd_stop", "Detener (40d)", 9, 1, 2, 1},
    {ArrowButton::Down, "cmd_dn", "Cursor Abajo (38d)", 6, 2, 0, 3},
};

// autoFillBackground is needed as well: without it a plain QWidget leaves its Window colour
// unpainted.
void setBackground(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Takes the font by value, so the caller's widget keeps its font until the bold copy is set on it.
QFont bold(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

formScreenMonitor *formScreenMonitor::open(QMdiArea *area)
{
    // Matches on the object name the constructor sets, so a second open finds the first monitor
    // and raises it instead of building another.
    if (auto *open = qobject_cast<formScreenMonitor *>(common::openChild(area, QStringLiteral("formScreenMonitor")))) {
        common::showChild(open);
        return open;
    }
    auto *monitor = new formScreenMonitor;
    QMdiSubWindow *sub = common::addChild(
        area, monitor,
        {.flags = common::kTitledChild,
         .deactivated = [monitor] { common::closeChild(monitor); },
         .fixedSize = false});
    // The design gives the window's outer size.
    sub->setFixedSize(common::twipsSize(kWindowTw.width(), kWindowTw.height()));
    // Kept hidden while Form_Load resets the pads and places the window, so the first thing shown
    // is the finished layout.
    sub->hide();
    // False means the monitor was destroyed during Form_Load's wait, so it must not be shown or
    // returned.
    if (!monitor->Form_Load())
        return nullptr;
    common::showChild(monitor);
    return monitor;
}

formScreenMonitor::formScreenMonitor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formScreenMonitor"));
    setWindowTitle(QStringLiteral("Monitor para Aplicacion del Ladrillo"));
    const ::pictures::ImageList &pictures = ::pictures::imageList(QStringLiteral("imlstMenuScreen"));

    // The white strip at the left edge.
    auto *strip = new QWidget(this);
    setBackground(strip, QPalette::Window, Qt::white);
    // The band's left margin of 92 is this 84 plus the pads' 8-pixel margin, so the check box
    // starts in line with the pad contents.
    strip->setFixedWidth(84);
    auto *imgGrafo = new QLabel(strip);
    imgGrafo->setObjectName(QStringLiteral("imgGrafo"));
    imgGrafo->setPixmap(pictures.pixmap(1));
    imgGrafo->setAlignment(Qt::AlignCenter);
    lblConnect_ = new QLabel(strip);
    lblConnect_->setObjectName(QStringLiteral("lblConnect"));
    lblConnect_->setFont(bold(font()));
    lblConnect_->setWordWrap(true);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(6, 10, 6, 6);
    stripLayout->addWidget(imgGrafo);
    stripLayout->addWidget(lblConnect_);
    stripLayout->addStretch(1);

    // Both pads take the same place; one shows at a time.
    auto *pads = new QGridLayout;
    pads->setContentsMargins(0, 0, 0, 0);
    // Both pads go in cell (0,0). createMousePad hides its own pad, so the arrow pad is the one
    // showing at first.
    pads->addWidget(createArrowPad(), 0, 0);
    pads->addWidget(createMousePad(), 0, 0);

    // The band along the bottom.
    auto *band = new QWidget(this);
    // The band takes the Highlight colour, and the check boxes get a copied palette whose text
    // uses HighlightedText so their labels stay readable on it.
    setBackground(band, QPalette::Window, palette().color(QPalette::Highlight));
    QPalette onBand = band->palette();
    onBand.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    chkMouseStick_ = new QCheckBox(QStringLiteral("Funcionar Como MouseStick"), band);
    chkMouseStick_->setObjectName(QStringLiteral("chkMouseStick"));
    chkMouseStick_->setPalette(onBand);
    chkTovrask_ = new QCheckBox(QStringLiteral("Funcionar con el Control Tovrask"), band);
    chkTovrask_->setObjectName(QStringLiteral("chkTovrask"));
    chkTovrask_->setPalette(onBand);
    // Never shown, so the user cannot check it; eventFilter still passes its state to
    // arrowFrameMove.
    chkTovrask_->hide();
    auto *cmdSalir = new QPushButton(QStringLiteral("Salir"), band);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(92, 6, 8, 6);
    bandLayout->addWidget(chkMouseStick_);
    bandLayout->addWidget(chkTovrask_);
    bandLayout->addStretch(1);
    bandLayout->addWidget(cmdSalir);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(strip);
    top->addLayout(pads, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(band);

    // Runs only while the mouse pad is on, because chkMouseStick_Click starts and stops it.
    TimerMouse_ = new QTimer(this);
    TimerMouse_->setObjectName(QStringLiteral("TimerMouse"));
    TimerMouse_->setInterval(kMouseTickMs);
    connect(TimerMouse_, &QTimer::timeout, this, &formScreenMonitor::TimerMouse_Timer);
    // The handler reads isChecked rather than the signal's argument; toggled also fires when the
    // state is set in code.
    connect(chkMouseStick_, &QCheckBox::toggled, this, &formScreenMonitor::chkMouseStick_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &formScreenMonitor::cmdSalir_Click);
    // The window opens on "Salir": an arrow takes Enter only once the user chose it.
    cmdSalir->setFocus();
}

QWidget *formScreenMonitor::createArrowPad()
{
    // Mouse tracking plus the event filter let moves over the frame reach eventFilter without a
    // button held. Moves over a button go to that button, so the frame sees only its margin and
    // the spacing between buttons.
    frmMonitor_ = new QFrame(this);
    frmMonitor_->setObjectName(QStringLiteral("frmMonitor"));
    frmMonitor_->setFrameShape(QFrame::NoFrame);
    frmMonitor_->setMouseTracking(true);
    frmMonitor_->installEventFilter(this);
    const ::pictures::ImageList &pictures = ::pictures::imageList(QStringLiteral("imlstMenuScreen"));
    auto *grid = new QGridLayout(frmMonitor_);
    // A margin of the frame's own around the buttons: the mouse coming back to the
    // arrow pad crosses it, and that move stops what the mouse pad left running.
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    for (const ArrowDef &a : kArrows) {
        auto *b = new QPushButton(frmMonitor_);
        b->setObjectName(QString::fromUtf8(a.name));
        b->setToolTip(QString::fromUtf8(a.tip));
        b->setIcon(pictures.icon(a.picture));
        b->setIconSize(QSize(56, 56));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const ArrowButton which = a.button;
        // Each lambda carries its own copy of the button kind, so every button sends its own
        // arrow.
        connect(b, &QPushButton::clicked, this, [this, which] { cmd_Click(which); });
        grid->addWidget(b, a.row, a.column, 1, a.columnSpan);
    }
    return frmMonitor_;
}

QWidget *formScreenMonitor::createMousePad()
{
    // Mouse tracking sends every move to eventFilter, even with no button held. The pad starts
    // hidden and disabled, and a disabled widget gets no mouse events, so stick_ stays still until
    // MouseStick mode is on.
    frmMouse_ = new QFrame(this);
    frmMouse_->setObjectName(QStringLiteral("frmMouse"));
    frmMouse_->setFrameShape(QFrame::NoFrame);
    setBackground(frmMouse_, QPalette::Window, common::bgrColor(0xC0FFFF));
    frmMouse_->setMouseTracking(true);
    frmMouse_->installEventFilter(this);
    frmMouse_->setCursor(Qt::CrossCursor);
    lblDescript_ = new QLabel(frmMouse_);
    lblDescript_->setObjectName(QStringLiteral("lblDescript"));
    lblPause_ = new QLabel(frmMouse_);
    lblPause_->setObjectName(QStringLiteral("lblPause"));
    QPalette red = lblPause_->palette();
    red.setColor(QPalette::WindowText, common::bgrColor(0x0000FF));
    lblPause_->setPalette(red);
    for (QLabel *l : {lblDescript_, lblPause_}) {
        l->setFont(bold(l->font()));
        // The whole pad follows the mouse, its texts too.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *grid = new QGridLayout(frmMouse_);
    grid->setContentsMargins(8, 8, 8, 8);
    // Row 0 takes the spare height, which pushes the labels to the bottom. lblDescript_ spans the
    // row centred, and lblPause_ sits over its right end in column 2.
    grid->setRowStretch(0, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->addWidget(lblDescript_, 1, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(lblPause_, 1, 2, Qt::AlignRight);
    frmMouse_->hide();
    frmMouse_->setEnabled(false);
    return frmMouse_;
}

bool formScreenMonitor::Form_Load()
{
    // Fills the labels from stick_ before the first show, then puts back arrow mode whatever the
    // pads were left in.
    showStick();
    common::placeOnFrame(this, 2.0, 1.5);
    frmMouse_->hide();
    frmMouse_->setEnabled(false);
    frmMonitor_->show();
    frmMonitor_->setEnabled(true);
    lblConnect_->clear();
    QPointer<formScreenMonitor> alive(this);
    // WaitMs lets events run, and a deactivation among them closes the monitor. The QPointer
    // becomes null only once the object is destroyed, which is what the return reports.
    WaitMs(50);
    return !alive.isNull();
}

void formScreenMonitor::showStick()
{
    lblDescript_->setText(stick_.description());
    lblPause_->setText(stick_.pauseText());
}

void formScreenMonitor::send(std::optional<uint8_t> motors)
{
    // An empty optional means the pad or the stick had nothing to send, and then no exchange
    // starts.
    if (motors)
        BrickSetMotors(*motors);
}

// arrowPadByte decides the byte; a button it maps to nothing sends nothing.
void formScreenMonitor::cmd_Click(ArrowButton button) { send(arrowPadByte(button)); }

void formScreenMonitor::chkMouseStick_Click()
{
    const bool mouse = chkMouseStick_->isChecked();
    // The pad may show under a pointer anywhere.
    stick_.leave();
    frmMouse_->setVisible(mouse);
    // Showing and enabling move together, so the hidden pad also receives no input.
    frmMouse_->setEnabled(mouse);
    frmMonitor_->setVisible(!mouse);
    frmMonitor_->setEnabled(!mouse);
    if (mouse)
        TimerMouse_->start();
    else
        TimerMouse_->stop();
}

void formScreenMonitor::TimerMouse_Timer()
{
    // The tick is taken and the labels refreshed before send, because send may close the monitor,
    // after which its labels must not be touched.
    const std::optional<uint8_t> motors = stick_.tick();
    showStick();
    send(motors);
}

void formScreenMonitor::cmdSalir_Click() { common::closeChild(this); }

void formScreenMonitor::keyPressEvent(QKeyEvent *e)
{
    // No default button: Enter presses the focused one only.
    if (!common::takeWindowKey(this, e, [] {}, [this] { cmdSalir_Click(); }))
        QWidget::keyPressEvent(e);
}

bool formScreenMonitor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == frmMonitor_ && type == QEvent::MouseMove) {
        QPointer<formScreenMonitor> alive(this);
        // Returning true only when the monitor was destroyed stops the event there; otherwise it
        // goes on to the frame.
        send(stick_.arrowFrameMove(chkTovrask_->isChecked()));
        // Closed during the send: the frame went with the monitor, and its event must
        // go no further.
        return alive.isNull();
    }
    // Only the mouse pad's events are handled past this point; events for anything else get the
    // base class's handling.
    if (watched != frmMouse_)
        return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseMove: {
        // position() is in the pad's own pixels, and multiplying by kTwipsPerPixel gives the twips
        // that stick_.move takes.
        const QPointF at = static_cast<QMouseEvent *>(event)->position() * common::kTwipsPerPixel;
        stick_.move(float(at.x()), float(at.y()));
        return false;
    }
    case QEvent::Leave:
        stick_.leave();
        return false;
    case QEvent::MouseButtonRelease:
        // A left double click arrives as press, release, press, double-click event, release. The
        // first release gives one click(), the double-click event gives dblClick() and sets the
        // flag, and the last release only clears the flag.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (releaseEndsDoubleClick_) {
            releaseEndsDoubleClick_ = false;
            return false;
        }
        stick_.click();
        showStick();
        return false;
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        releaseEndsDoubleClick_ = true;
        const std::optional<uint8_t> motors = stick_.dblClick();
        showStick();
        send(motors);
        return true; // also when the send closed the monitor: the event goes no further
    }
    default: return false;
    }
}

} // namespace brick
