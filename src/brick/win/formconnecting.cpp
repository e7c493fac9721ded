/*
 * Hosts the connecting window that ToggleBrickConnection writes to, and runs the user's
 * connect/disconnect toggle. installConnectingWindow records the MDI area and installs a view
 * source that calls openWindow, which reuses the open window or creates one as a hidden,
 * fixed-size child of that area. FullComConnect opens and centres that window, toggles the link,
 * reports the result on status panels 1 and 2 and the toolbar, and closes the window. g_window is
 * a QPointer, so a window closed during a wait reads as null rather than dangling.
 */
#include "brick/win/formconnecting.h"

#include "common/brickbusy.h"
#include "common/units.h"
#include "common/win/childwindow.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brick {

namespace {

// Turns null when the area is destroyed, after which openWindow creates forms that are not added
// to any area.
QPointer<QMdiArea> g_area;
// The open window. A nested toggle may close it during any wait, so it is looked up
// again for every write and never held across one.
QPointer<formConnecting> g_window;

formConnecting *openWindow()
{
    if (formConnecting *f = g_window)
        return f;
    auto *form = new formConnecting;
    g_window = form;
    // Without an area the form stays a parentless widget that is never shown.
    if (!g_area)
        return form;
    // The design gives the window's outer size.
    QMdiSubWindow *sub = common::addChild(g_area, form);
    sub->setFixedSize(common::twipsSize(7410, 1725));
    sub->hide();
    return form;
}

void closeWindow()
{
    if (formConnecting *form = g_window) {
        // Cleared before closing, so a lookup during the close already finds no window.
        g_window = nullptr;
        // A form that was never added to an area has no frame to close, so it is deleted later
        // instead.
        if (common::childFrame(form))
            common::closeChild(form);
        else
            form->deleteLater();
    }
}

} // namespace

formConnecting::formConnecting(QWidget *parent)
    : QWidget(parent), lblConnect_(new QLabel(this)), pbarConnect_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("formConnecting"));
    setWindowTitle(QStringLiteral("Estableciendo conexion con Vantelo"));
    lblConnect_->setObjectName(QStringLiteral("lblConnect"));
    QFont bold = lblConnect_->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblConnect_->setFont(bold);
    pbarConnect_->setObjectName(QStringLiteral("pbarConnect"));
    pbarConnect_->setMinimum(0);
    // Only the minimum is fixed here; the ConnectingView calls set the maximum and the value.
    pbarConnect_->setTextVisible(false);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmConnect"));
    frame->setStyleSheet(QStringLiteral("#frmConnect { border: 2px solid #FF0000; }"));
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(3, 3, 3, 3);
    inFrame->addWidget(pbarConnect_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblConnect_);
    layout->addWidget(frame);
    lblConnect_->setText(QStringLiteral("Conectando........"));
}

void formConnecting::setLabel(const QString &text) { lblConnect_->setText(text); }
void formConnecting::setProgressMax(int max) { pbarConnect_->setMaximum(max); }
void formConnecting::setProgressValue(int value) { pbarConnect_->setValue(value); }

void installConnectingWindow(QMdiArea *area)
{
    // One left from another home (made while there was none) would not show on this one.
    if (g_area != area)
        closeWindow();
    g_area = area;
    // The window is made only when ToggleBrickConnection first writes to the view.
    setConnectingViewSource([]() -> ConnectingView * { return openWindow(); });
}

void FullComConnect(QMdiArea *area)
{
    installConnectingWindow(area);
    // A press while a connection or disconnection runs is not another toggle.
    formConnecting *form = openWindow();
    const common::BrickExchange exchange(form, {}, common::ExchangeLength::Long);
    if (!exchange)
        return;
    // Centred across and placed at 1/2.3 of the height down: a 1000 x 800 frame with a 500 x 115
    // window gives x 250, y 290.
    if (QMdiSubWindow *sub = common::childFrame(form)) {
        const QWidget *frame = area ? area->window() : nullptr;
        if (frame)
            sub->move(frame->width() / 2 - sub->width() / 2, int(frame->height() / 2.3 - sub->height() / 2.0));
        sub->show();
    }
    // The maximum of 4 applies only when connecting; disconnecting sets its own maximum of 10.
    const bool connected = ToggleBrickConnection(4);
    LinkDisplay &display = linkDisplay();
    if (connected) {
        display.setPortPanel(QStringLiteral("USB"));
        display.setBrickPanel(QStringLiteral("Ladrillo: ") + ls().BrickModelText);
    } else {
        // A disconnect also lands here, because the toggle returns false after one.
        display.setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
    }
    // ConnectTool may overwrite its argument under automatic connection, so it gets a copy of the
    // result.
    bool shown = connected;
    ConnectTool(shown);
    closeWindow();
}

} // namespace brick
