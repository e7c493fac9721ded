#pragma once
// The monitor: steers a two-motor model from the PC over a link the frame opened,
// with the arrow pad or with the mouse pad (the MouseStick, one look every 200 ms).
// It closes when another window is activated and sends nothing on closing.
#include "brick/mousestick.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QMdiArea;
class QTimer;

namespace brick {

class formScreenMonitor final : public QWidget {
    Q_OBJECT
public:
    // Loads and shows the monitor on `area`, or brings the open one forward.
    static formScreenMonitor *open(QMdiArea *area);

    const MouseStick &stick() const { return stick_; }

    void cmd_Click(ArrowButton button);
    void chkMouseStick_Click();
    void TimerMouse_Timer();
    void cmdSalir_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit formScreenMonitor(QWidget *parent = nullptr);
    // False when the monitor was closed during the load's wait.
    bool Form_Load();
    QWidget *createArrowPad();
    QWidget *createMousePad();
    void showStick();
    // Last in every handler: the exchange lets events through, which may close the
    // monitor.
    static void send(std::optional<uint8_t> motors);

    MouseStick stick_;
    QFrame *frmMonitor_ = nullptr;
    QFrame *frmMouse_ = nullptr;
    QLabel *lblDescript_ = nullptr;
    QLabel *lblPause_ = nullptr;
    QLabel *lblConnect_ = nullptr;
    QCheckBox *chkMouseStick_ = nullptr;
    QCheckBox *chkTovrask_ = nullptr;
    QTimer *TimerMouse_ = nullptr;
    // The release that ends a double click is no click of its own.
    bool releaseEndsDoubleClick_ = false;
};

} // namespace brick
