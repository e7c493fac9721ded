/*
 * A console window that drives one brick by hand: a drawing of the brick whose LED and button
 * labels take clicks, and a panel of motor, beep, light-sensor and front-light controls. open
 * reuses a console already open on the area and otherwise builds one, loads it and shows it. Each
 * click handler holds a common::BrickExchange for its whole run; if the exchange is refused, it
 * does nothing. Most handlers then wait through pause before sending a Brick* command. Because
 * waits and exchanges let events through, the console can be closed in the middle of a handler, so
 * handlers check a QPointer or pause's result before touching members again. state_ carries the
 * motor state, the LED flags and the front-light count from one click to the next.
 */
#include "brick/win/formscreencontrol.h"

#include "brick/link.h"
#include "common/brickbusy.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/shapewidget.h"
#include "common/win/updown.h"
#include "common/win/windowkeys.h"
#include "pictures/imagelist.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>


namespace brick {

namespace {

using common::ShapeWidget;

// The window's outer size in twips; open turns it into pixels with twipsSize for the fixed
// sub-window size.
const QSize kWindowTw(8865, 6960);

// One button of the motor grid: row 0 holds the headings, so rows run 1 to 3, and column 0 is the
// left motor, 1 both motors and 2 the right motor.
struct MotorButtonDef {
    MotorButton button;
    const char *name;
    const char *caption;
    int row, column;
};

// createControls makes one button per entry and places it from the table, so StopR lands at row 2,
// column 2, under the "Derecho" heading.
const MotorButtonDef kMotorButtons[] = {
    {MotorButton::AdvL, "cmdAdvL", "Avanzar", 1, 0},      {MotorButton::StopL, "cmdStopL", "Detener", 2, 0},
    {MotorButton::RevL, "cmdRevL", "Retroceder", 3, 0},   {MotorButton::Adv, "cmdAdv", "Avanzar", 1, 1},
    {MotorButton::Stop, "cmdStop", "Detener", 2, 1},      {MotorButton::Rev, "cmdRev", "Retroceder", 3, 1},
    {MotorButton::AdvR, "cmdAdvR", "Avanzar", 1, 2},      {MotorButton::StopR, "cmdStopR", "Detener", 2, 2},
    {MotorButton::RevR, "cmdRevR", "Retroceder", 3, 2},
};

QLabel *heading(const char *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *makeButton(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

// A rounded square on the drawing with its transparent, clickable label.
QLabel *labelledSquare(ShapeWidget *&square, const QString &name, const QString &labelName, const QString &text,
                       QRect at, QWidget *parent)
{
    // The label is created after the square with the same geometry, so it lies on top of it and
    // receives the mouse. The caller installs the event filter that turns its clicks into actions.
    square = new ShapeWidget(ShapeWidget::Kind::RoundedSquare, parent);
    square->setObjectName(name);
    square->setGeometry(at);
    auto *label = new QLabel(text, parent);
    label->setObjectName(labelName);
    label->setGeometry(at);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Finds an open console by its object name. Returns nullptr when the console was closed while
// Form_Load ran.
formScreenControl *formScreenControl::open(QMdiArea *area)
{
    if (auto *open = qobject_cast<formScreenControl *>(common::openChild(area, QStringLiteral("formScreenControl")))) {
        common::showChild(open);
        return open;
    }
    auto *console = new formScreenControl;
    // The console closes itself when another window is activated.
    QMdiSubWindow *sub = common::addChild(
        area, console,
        {.flags = common::kTitledChild,
         .deactivated = [console] { common::closeChild(console); },
         .fixedSize = false});
    // The design gives the window's outer size.
    sub->setFixedSize(common::twipsSize(kWindowTw.width(), kWindowTw.height()));
    // Hidden until the load has run, so a console closed during the load is never shown.
    sub->hide();
    // Form_Load ends with a brick exchange that lets events through, and the console may be
    // deleted then.
    QPointer<formScreenControl> alive(console);
    console->Form_Load();
    if (!alive)
        return nullptr;
    common::showChild(console);
    return console;
}

formScreenControl::formScreenControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formScreenControl"));
    setWindowTitle(QStringLiteral("Consola del Ladrillo"));

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setIconSize(QSize(24, 24));
    const ::pictures::ImageList &icons = ::pictures::imageList(QStringLiteral("imlstToolBar"));
    QAction *run = toolbar_->addAction(icons.icon(11), QStringLiteral("  Ejecutar  "));
    run->setObjectName(QStringLiteral("Run"));
    QAction *off = toolbar_->addAction(icons.icon(10), QStringLiteral("Apagar"));
    off->setObjectName(QStringLiteral("TurnOff"));
    // The slot tells the two actions apart by their object names, "Run" and "TurnOff".
    connect(toolbar_, &QToolBar::actionTriggered, this, &formScreenControl::Toolbar1_ButtonClick);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->setSpacing(12);
    // The drawing keeps its fixed size at the top; the controls panel takes all the stretch.
    body->addWidget(createDrawing(), 0, Qt::AlignTop);
    body->addWidget(createControls(), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addLayout(body, 1);
}

// Child positions inside this 250 by 330 pixel canvas are absolute. The brick shape fills the
// whole canvas and is created first, so it lies under everything else.
QWidget *formScreenControl::createDrawing()
{
    auto *drawing = new QWidget(this);
    drawing->setFixedSize(250, 330);
    shapeBrick_ = new ShapeWidget(ShapeWidget::Kind::Rectangle, drawing);
    shapeBrick_->setObjectName(QStringLiteral("ShapeBrick"));
    shapeBrick_->setGeometry(drawing->rect());
    // Until the load gives it the edition's colour.
    shapeBrick_->setFillColor(common::bgrColor(common::kDesktopColour));

    // LEDs A (top left), B (bottom left) and C (top right).
    const QRect ledAt[] = {{32, 36, 36, 36}, {32, 258, 36, 36}, {182, 36, 36, 36}};
    const char *ledText[] = {"A", "B", "C"};
    // Index i ties ledId_[i], shpLeds_[i] and the LED letter together; eventFilter maps a clicked
    // label back to the same i.
    for (int i = 0; i < 3; ++i) {
        ledId_[size_t(i)] = labelledSquare(shpLeds_[size_t(i)], QStringLiteral("shpLeds(%1)").arg(i),
                                           QStringLiteral("LedID(%1)").arg(i), QString::fromUtf8(ledText[i]),
                                           ledAt[i], drawing);
        QPalette light = ledId_[size_t(i)]->palette();
        light.setColor(QPalette::WindowText, Qt::white);
        ledId_[size_t(i)]->setPalette(light);
        ledId_[size_t(i)]->installEventFilter(this);
    }
    // LED B is not on this brick.
    shpLeds_[1]->hide();
    ledId_[1]->hide();

    // Only the OFF label is kept; its square is never recoloured after this.
    ShapeWidget *shpOff = nullptr;
    lblButton_[0] = labelledSquare(shpOff, QStringLiteral("ShpOff"), QStringLiteral("lblButton(0)"),
                                   QStringLiteral("OFF"), {101, 20, 48, 48}, drawing);
    shpOff->setFillColor(common::bgrColor(0xC0C0C0));
    lblButton_[1] = labelledSquare(shpIr_, QStringLiteral("ShpIr"), QStringLiteral("lblButton(1)"),
                                   QStringLiteral("IR"), {101, 141, 48, 48}, drawing);
    shpIr_->setFillColor(common::bgrColor(0xC0C0C0));
    // The filter turns a left-button release on label 0 or 1 into lblButton_Click with that index.
    for (QLabel *l : lblButton_)
        l->installEventFilter(this);
    return drawing;
}

QWidget *formScreenControl::createControls()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *motors = new QGridLayout;
    motors->setHorizontalSpacing(6);
    motors->setVerticalSpacing(4);
    motors->addWidget(heading("Izquierdo", panel), 0, 0);
    motors->addWidget(heading("Ambos", panel), 0, 1);
    motors->addWidget(heading("Derecho", panel), 0, 2);
    // which is captured by value, so each button reports its own entry of the table.
    for (const MotorButtonDef &d : kMotorButtons) {
        QPushButton *b = makeButton(d.name, d.caption, panel);
        const MotorButton which = d.button;
        connect(b, &QPushButton::clicked, this, [this, which] { motorButton_Click(which); });
        motors->addWidget(b, d.row, d.column);
    }
    layout->addLayout(motors);
    layout->addSpacing(8);

    auto *beep = new QGridLayout;
    beep->setHorizontalSpacing(6);
    beep->setVerticalSpacing(2);
    beep->addWidget(heading("Duracion (mS)", panel), 0, 0);
    beep->addWidget(heading("Frecuencia (Hz)", panel), 0, 1);
    beep->addWidget(heading("Volumen", panel), 0, 2);
    // Builds a text box with an UpDown beside it. Every UpDown change rewrites the box, and when
    // the box loses focus eventFilter calls fieldLostFocus, which writes the typed value back to
    // the UpDown.
    const auto field = [this, panel](QLineEdit *&text, common::UpDown *&upDown, const char *textName,
                                     const char *upDownName, int minimum, int maximum, int increment) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        text = new QLineEdit(panel);
        text->setObjectName(QString::fromUtf8(textName));
        text->setFixedWidth(56);
        text->setAlignment(Qt::AlignRight);
        text->installEventFilter(this);
        upDown = new common::UpDown(panel);
        upDown->setObjectName(QString::fromUtf8(upDownName));
        upDown->setRange(minimum, maximum);
        upDown->setIncrement(increment);
        upDown->setFixedHeight(text->sizeHint().height());
        QLineEdit *box = text;
        connect(upDown, &common::UpDown::valueChanged, this, [box](int v) { box->setText(QString::number(v)); });
        row->addStretch(1);
        row->addWidget(text);
        row->addWidget(upDown);
        row->addStretch(1);
        return row;
    };
    // Duration 50 to 5000 ms in steps of 50; frequency 100 to 5000 Hz in steps of 10.
    beep->addLayout(field(txtTime_, upDownTime_, "txtTime", "UpDownTime", 50, 5000, 50), 1, 0);
    beep->addLayout(field(txtFreq_, upDownFreq_, "txtFreq", "UpDownFreq", 100, 5000, 10), 1, 1);
    auto *volume = new QHBoxLayout;
    volume->setSpacing(4);
    slideVol_ = new QSlider(Qt::Horizontal, panel);
    slideVol_->setObjectName(QStringLiteral("slideVol"));
    // The slider runs from 0 to 32; it starts at 32, where the label reads "100%".
    slideVol_->setRange(0, 32);
    slideVol_->setSingleStep(1);
    slideVol_->setPageStep(5);
    slideVol_->setValue(32);
    // Every change, the keyboard's too: the label never tells another volume than the beep's.
    connect(slideVol_, &QSlider::valueChanged, this, &formScreenControl::slideVol_Change);
    lblVol_ = new QLabel(QStringLiteral("100%"), panel);
    lblVol_->setObjectName(QStringLiteral("lblVol"));
    // Wide enough for "100%", so a changing percentage does not shift the layout.
    lblVol_->setMinimumWidth(lblVol_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2);
    volume->addWidget(slideVol_, 1);
    volume->addWidget(lblVol_);
    beep->addLayout(volume, 1, 2);
    QPushButton *cmdBeep = makeButton("cmdBeep", "Hacer Beep", panel);
    connect(cmdBeep, &QPushButton::clicked, this, &formScreenControl::cmdBeep_Click);
    beep->addWidget(cmdBeep, 2, 1);
    layout->addLayout(beep);
    layout->addSpacing(8);

    auto *light = new QGridLayout;
    light->setHorizontalSpacing(6);
    light->setVerticalSpacing(2);
    auto *luzHeading = new QLabel(QStringLiteral("Nivel de Luz"), panel);
    light->addWidget(luzHeading, 0, 0, 1, 2);
    pBarLuz_ = new QProgressBar(panel);
    pBarLuz_->setObjectName(QStringLiteral("pBarLuz"));
    pBarLuz_->setTextVisible(false);
    pBarLuz_->setFixedHeight(18);
    lblLuz_ = new QLabel(panel);
    lblLuz_->setObjectName(QStringLiteral("LblLuz"));
    // Wide enough for three digits of the sensor reading.
    lblLuz_->setMinimumWidth(lblLuz_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 4);
    light->addWidget(pBarLuz_, 1, 0, 1, 2);
    light->addWidget(lblLuz_, 1, 2);
    QPushButton *leer = makeButton("cmdLeerLuz", "Leer Sensor de Luz", panel);
    connect(leer, &QPushButton::clicked, this, &formScreenControl::cmdLeerLuz_Click);
    QPushButton *fled = makeButton("cmdFLed", "Luz Frontal", panel);
    connect(fled, &QPushButton::clicked, this, &formScreenControl::cmdFLed_Click);
    light->addWidget(leer, 2, 0);
    light->addWidget(fled, 2, 1);
    light->setColumnStretch(0, 1);
    light->setColumnStretch(1, 1);
    layout->addLayout(light);

    layout->addStretch(1);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    QPushButton *exit = makeButton("cmdExit", "Cerrar", panel);
    connect(exit, &QPushButton::clicked, this, &formScreenControl::cmdExit_Click);
    closeRow->addWidget(exit);
    // The window opens on "Cerrar": a motor button takes Enter only once the user chose it.
    exit->setFocus();
    layout->addLayout(closeRow);
    return panel;
}

// Resets the console to its defaults for the current brick: LEDs off, 1000 Hz for 100 ms, full
// volume, an empty light bar, and the brick filled with its model and edition colour.
void formScreenControl::Form_Load()
{
    common::placeOnFrame(this, 2.0, 1.5);
    // Cleared first, so the LEDs below are drawn in their off colours and the first clicks turn
    // them on.
    state_ = {};
    for (int i = 0; i < 3; ++i)
        shpLeds_[size_t(i)]->setFillColor(common::bgrColor(ledColour(i, false)));
    upDownFreq_->setValue(1000);
    upDownTime_->setValue(100);
    shapeBrick_->setFillColor(common::bgrColor(brickColour(ls().BrickModel, ls().BrickEdition)));
    slideVol_->setValue(32);
    lblVol_->setText(volumeLabel(32));
    pBarLuz_->setRange(0, 256);
    pBarLuz_->setValue(0);
    lblLuz_->setText(QStringLiteral("00"));
    // Last: the exchange lets events through, and the console may be closed meanwhile.
    BrickSetLeds(0x00);
}

// Returns false when the console was deleted during the wait. Every caller then returns at once
// without touching members.
bool formScreenControl::pause(int ms)
{
    QPointer<formScreenControl> alive(this);
    WaitMs(ms);
    return !alive.isNull();
}

// Waits through each pause motorPauses lists for this model and button, stopping if the console
// goes. It then sends each byte motorCommand gives for the model, button and state_.MotorState; an
// empty list sends nothing.
void formScreenControl::motorButton_Click(MotorButton button)
{
    // The pause and the command are one exchange: a click meanwhile is refused.
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    for (int ms : motorPauses(ls().BrickModel, button))
        if (!pause(ms))
            return;
    // Worked out before the first exchange, which lets events through.
    const std::vector<uint8_t> bytes = motorCommand(ls().BrickModel, button, state_.MotorState);
    for (uint8_t b : bytes)
        BrickSetMotors(b);
}

// An index outside 0 to 2 is ignored. Otherwise the LED's flag is flipped and recoloured, and one
// byte built from all three flags is sent. For example, clicking A with every LED off sends
// LedByte(model, true, false, false).
void formScreenControl::LedID_Click(int index)
{
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    if (index < 0 || index > 2 || !pause(kConsolePauseMs))
        return;
    bool &on = state_.LedOn[size_t(index)];
    on = !on;
    shpLeds_[size_t(index)]->setFillColor(common::bgrColor(ledColour(index, on)));
    const std::array<bool, 3> &leds = state_.LedOn;
    BrickSetLeds(LedByte(ls().BrickModel, leds[0], leds[1], leds[2]));
}

// Label 0 (OFF) turns the brick off after the usual pause. Label 1 (IR) reads the sensor with no
// pause. Any other index does nothing.
void formScreenControl::lblButton_Click(int index)
{
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    if (index == 0) {
        if (pause(kConsolePauseMs))
            turnOff();
        return;
    }
    if (index != 1)
        return;
    // The reading lets events through, so the console may be gone when it returns.
    QPointer<formScreenControl> alive(this);
    const std::optional<uint8_t> reading = answeredIrReading();
    // irColour also receives an empty reading, so the IR square shows that no answer came.
    if (alive)
        shpIr_->setFillColor(common::bgrColor(irColour(reading)));
}

// The link display is refreshed only when the brick accepted the command.
void formScreenControl::turnOff()
{
    if (BrickTurnOff())
        showLinkAsItIs();
}

void formScreenControl::cmdBeep_Click()
{
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    if (!pause(kConsolePauseMs))
        return;
    // The fields were checked when the click took the focus from them.
    int16_t frequency = common::roundToInt16(common::readNumber(txtFreq_->text())).value_or(int16_t(upDownFreq_->value()));
    int16_t duration = common::roundToInt16(common::readNumber(txtTime_->text())).value_or(int16_t(upDownTime_->value()));
    // The slider's range of 0 to 32 always fits in int16.
    int16_t volume = int16_t(slideVol_->value());
    // The bytes the encoder leaves for such a tone would play a click, not the tone.
    if (!tonePlayable(frequency, volume, duration)) {
        common::showMessage(QString::fromUtf8(kUnplayableToneTitle), QString::fromUtf8(kUnplayableToneText),
                            common::MsgIcon::Exclamation);
        return;
    }
    BrickBeep(frequency, volume, duration);
}

void formScreenControl::cmdLeerLuz_Click()
{
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    if (!pause(kConsolePauseMs))
        return;
    // The same range Form_Load gives the bar, so a reading is shown on the scale it is read on.
    pBarLuz_->setRange(0, 256);
    QPointer<formScreenControl> alive(this);
    const std::optional<uint8_t> level = answeredLightReading();
    if (!alive)
        return;
    // No reading: the bar is emptied rather than left at an older brick's level.
    if (level)
        pBarLuz_->setValue(*level);
    else
        pBarLuz_->reset();
    // lightLabel receives the empty reading too, so the label always matches the bar.
    lblLuz_->setText(lightLabel(level));
}

void formScreenControl::cmdFLed_Click()
{
    const common::BrickExchange exchange(this);
    if (!exchange)
        return;
    if (!pause(kConsolePauseMs))
        return;
    // The command is worked out from the press count kept in state_.
    BrickFrontLight(pressFrontLight(state_.FrontLightCount));
}

void formScreenControl::cmdExit_Click() { common::closeChild(this); }

// Keys that takeWindowKey does not take go to the base class; the second action closes the
// console.
void formScreenControl::keyPressEvent(QKeyEvent *e)
{
    // No default button: Enter presses the focused one only, and a field keeps it.
    if (!common::takeWindowKey(this, e, [] {}, [this] { cmdExit_Click(); }))
        QWidget::keyPressEvent(e);
}

void formScreenControl::slideVol_Change() { lblVol_->setText(volumeLabel(slideVol_->value())); }

// A null action gives an empty key, so only the exchange and the pause happen.
void formScreenControl::Toolbar1_ButtonClick(QAction *button)
{
    const QString key = button ? button->objectName() : QString();
    const common::BrickExchange exchange(this);
    if (!exchange || !pause(kConsolePauseMs))
        return;
    if (key == QLatin1String("Run")) {
        // The run closed the link: neither the toolbar nor panel 2 may still claim it.
        if (BrickRunProgram())
            showLinkAsItIs();
    } else if (key == QLatin1String("TurnOff")) {
        turnOff();
    }
}

// A typed value is accepted only when typedFieldValue finds it within the UpDown's range;
// otherwise the UpDown keeps its value. For example, "abc" typed over a duration of 100 turns back
// into "100".
void formScreenControl::fieldLostFocus(QLineEdit *text, common::UpDown *upDown)
{
    if (const std::optional<int> v = typedFieldValue(text->text(), upDown->minimum(), upDown->maximum()))
        upDown->setValue(*v);
    // Also when the value stayed: the box shows what the beep will use.
    text->setText(QString::number(upDown->value()));
}

// Returns false after a focus change, so the field still handles losing focus. A left-button
// release inside an LED or button label becomes its click and is consumed.
bool formScreenControl::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut) {
        if (watched == txtFreq_)
            fieldLostFocus(txtFreq_, upDownFreq_);
        else if (watched == txtTime_)
            fieldLostFocus(txtTime_, upDownTime_);
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        auto *label = qobject_cast<QLabel *>(watched);
        // A release outside the label's own rect means the press was dragged off it, and it is not
        // a click.
        if (e->button() != Qt::LeftButton || !label || !label->rect().contains(e->position().toPoint()))
            return false;
        for (int i = 0; i < 3; ++i)
            if (label == ledId_[size_t(i)]) {
                LedID_Click(i);
                return true;
            }
        for (int i = 0; i < 2; ++i)
            if (label == lblButton_[size_t(i)]) {
                lblButton_Click(i);
                return true;
            }
    }
    // All other events on the watched widgets go on to the base class.
    return QWidget::eventFilter(watched, event);
}

} // namespace brick
