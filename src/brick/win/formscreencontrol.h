#pragma once
// The brick console: the motors, LEDs, front light and speaker driven by hand over a
// link the frame opened, the light and infrared readings, OFF and Run. It closes when
// another window is activated; every handler that waits stops touching it if it closed.
#include "brick/console.h"

#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QProgressBar;
class QSlider;
class QToolBar;

namespace common {
class ShapeWidget;
class UpDown;
} // namespace common

namespace brick {

class formScreenControl final : public QWidget {
    Q_OBJECT
public:
    // Loads and shows the console on `area`, or brings the open one forward.
    static formScreenControl *open(QMdiArea *area);

    const ConsoleState &state() const { return state_; }

    void motorButton_Click(MotorButton button);
    void LedID_Click(int index);
    void lblButton_Click(int index);
    void cmdBeep_Click();
    void cmdLeerLuz_Click();
    void cmdFLed_Click();
    void cmdExit_Click();
    void slideVol_Change();
    void Toolbar1_ButtonClick(QAction *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit formScreenControl(QWidget *parent = nullptr);
    void Form_Load();
    QWidget *createDrawing();
    QWidget *createControls();
    // WaitMs that tells whether the console is still open afterwards.
    bool pause(int ms);
    // OFF and Apagar: the link closes, and the panel and the toolbar say so.
    void turnOff();
    void fieldLostFocus(QLineEdit *text, common::UpDown *upDown);

    ConsoleState state_;
    QToolBar *toolbar_ = nullptr;
    common::ShapeWidget *shapeBrick_ = nullptr;
    std::array<common::ShapeWidget *, 3> shpLeds_{};
    std::array<QLabel *, 3> ledId_{};
    std::array<QLabel *, 2> lblButton_{};
    common::ShapeWidget *shpIr_ = nullptr;
    QLineEdit *txtTime_ = nullptr;
    QLineEdit *txtFreq_ = nullptr;
    common::UpDown *upDownTime_ = nullptr;
    common::UpDown *upDownFreq_ = nullptr;
    QSlider *slideVol_ = nullptr;
    QLabel *lblVol_ = nullptr;
    QProgressBar *pBarLuz_ = nullptr;
    QLabel *lblLuz_ = nullptr;
};

} // namespace brick
