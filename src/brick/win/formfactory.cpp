#include "brick/win/formfactory.h"

#include "common/brickbusy.h"
#include "common/services.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/shapewidget.h"
#include "common/win/windowkeys.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace brick {

namespace {

using common::bgrColor;
using common::ShapeWidget;
using common::twipsRect;

constexpr int kWidthTw = 13785;
constexpr int kHeightTw = 8310;

constexpr uint32_t kBrickBlue = 0xFFC0C0;
constexpr uint32_t kLedOff = 0x000070;
constexpr uint32_t kLedAsked = 0x0000FF;
constexpr uint32_t kFrontLightOff = 0x004000;
constexpr uint32_t kFrontLightLit = 0x00FF00;

QPointer<formFactory> g_open;

QLabel *caption(QWidget *parent, const QString &text, const QRect &at, Qt::Alignment align = Qt::AlignLeft)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A large bordered label that says what to look for.
QLabel *display(QWidget *parent, const char *name, const QString &text, const QRect &at, qreal points)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(true);
    l->setFont(f);
    return l;
}

ShapeWidget *shape(QWidget *parent, const char *name, ShapeWidget::Kind kind, uint32_t fill, const QRect &at)
{
    auto *s = new ShapeWidget(kind, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setFillColor(bgrColor(fill));
    s->setBorderColor(QColor(0x40, 0x40, 0x40));
    s->setBorderWidth(2);
    s->setGeometry(at);
    return s;
}

// A caption drawn on the brick: it takes no clicks either.
QLabel *onBrick(QWidget *parent, const char *name, const QString &text, const QRect &at, const QColor &colour)
{
    QLabel *l = caption(parent, text, at, Qt::AlignHCenter);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // A click leaves the keyboard with the report box, where the answers go.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

formFactory::formFactory(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formFactory"));
    setWindowTitle(QStringLiteral("Probador de Zedadizad K3-USB"));

    // The brick as it lies on the bench.
    shape(this, "ShapeBrick", ShapeWidget::Kind::RoundedRectangle, kBrickBlue, twipsRect(240, 240, 3840, 2880));
    shape(this, "Shape1", ShapeWidget::Kind::Rectangle, 0x303030, twipsRect(600, 480, 2160, 1200));
    shpLeds_[0] = shape(this, "shpLeds(0)", ShapeWidget::Kind::RoundedSquare, kLedOff, twipsRect(840, 660, 480, 480));
    shpLeds_[1] = shape(this, "shpLeds(1)", ShapeWidget::Kind::RoundedSquare, kLedOff, twipsRect(2040, 660, 480, 480));
    onBrick(this, "LedID(0)", QStringLiteral("A"), twipsRect(840, 1200, 480, 300), Qt::white);
    onBrick(this, "LedID(2)", QStringLiteral("C"), twipsRect(2040, 1200, 480, 300), Qt::white);
    shpFLed_ = shape(this, "shpFLed", ShapeWidget::Kind::RoundedSquare, kFrontLightOff, twipsRect(3120, 780, 600, 600));
    shape(this, "ShpOff", ShapeWidget::Kind::Oval, 0x0000C0, twipsRect(600, 2100, 960, 600));
    onBrick(this, "lblButton(0)", QStringLiteral("OFF"), twipsRect(600, 2250, 960, 300), Qt::white);
    shape(this, "ShpIr", ShapeWidget::Kind::RoundedRectangle, 0x202020, twipsRect(1800, 2100, 960, 600));
    onBrick(this, "lblButton(1)", QStringLiteral("IR"), twipsRect(1800, 2250, 960, 300), Qt::white);

    caption(this, QStringLiteral("Ensayos"), twipsRect(4440, 240, 1800, 285), Qt::AlignHCenter);
    lblCount_ = display(this, "lblCount", QStringLiteral("0"), twipsRect(4440, 540, 1800, 900), 24);
    cmdClearCnt_ = button(this, "cmdClearCnt", QStringLiteral("Limpiar Contador"), twipsRect(4440, 1560, 1800, 435));
    cmdBegin_ = button(this, "cmdBegin", QStringLiteral("Iniciar Prueba"), twipsRect(4440, 2400, 1800, 720));
    QFont bold = cmdBegin_->font();
    bold.setBold(true);
    cmdBegin_->setFont(bold);

    caption(this, QStringLiteral("Motor Izquierdo"), twipsRect(240, 3660, 2880, 285), Qt::AlignHCenter);
    lblMotIzq_ = display(this, "lblMotIzq", QStringLiteral("Apagado"), twipsRect(240, 3960, 2880, 720), 14);
    caption(this, QStringLiteral("Motor Derecho"), twipsRect(3360, 3660, 2880, 285), Qt::AlignHCenter);
    lblMotDer_ = display(this, "lblMotDer", QStringLiteral("Apagado"), twipsRect(3360, 3960, 2880, 720), 14);

    caption(this, QStringLiteral("Nombre del Listado de Reporte"), twipsRect(240, 5340, 6000, 285));
    txtRptName_ = new QLineEdit(QStringLiteral("Reporte_1"), this);
    txtRptName_->setObjectName(QStringLiteral("txtRptName"));
    txtRptName_->setGeometry(twipsRect(240, 5640, 6000, 375));
    cmdSaveReport_ = button(this, "cmdSaveReport", QStringLiteral("Guardar Reportes"), twipsRect(240, 6225, 2880, 435));
    cmdClear_ = button(this, "cmdClear", QStringLiteral("Limpiar Listado"), twipsRect(3360, 6225, 2880, 435));

    caption(this, QStringLiteral("Reporte de prueba"), twipsRect(6720, 240, 6720, 285));
    txtHelp_ = new QPlainTextEdit(this);
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setGeometry(twipsRect(6720, 540, 6720, 6120));
    // The report is the bench's record: the operator's keys answer, they do not edit.
    txtHelp_->setReadOnly(true);
    txtHelp_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp_->setFocusPolicy(Qt::StrongFocus);
    txtHelp_->installEventFilter(this);
    // The bench opens on the report, where the operator's keys go, not on a button.
    txtHelp_->setFocus();

    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName(QStringLiteral("lblHelp"));
    lblHelp_->setGeometry(twipsRect(6720, 6840, 6720, 960));
    lblHelp_->setWordWrap(true);
    lblHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont prompt = lblHelp_->font();
    prompt.setBold(true);
    prompt.setPointSizeF(prompt.pointSizeF() * 1.25);
    lblHelp_->setFont(prompt);
    lblHelp_->setText(QStringLiteral("Instale el ladrillo en el banco de prueba, enciendalo y presione \"Iniciar Prueba\""));

    connect(cmdBegin_, &QPushButton::clicked, this, &formFactory::cmdBegin_Click);
    connect(cmdClear_, &QPushButton::clicked, this, &formFactory::cmdClear_Click);
    connect(cmdClearCnt_, &QPushButton::clicked, this, &formFactory::cmdClearCnt_Click);
    connect(cmdSaveReport_, &QPushButton::clicked, this, &formFactory::cmdSaveReport_Click);
}

formFactory *formFactory::showFactory(QMdiArea *area)
{
    if (formFactory *f = g_open) {
        // Opened again while a closed bench ends its test: it stays.
        f->closeAfterTest_ = false;
        common::showChild(f);
        return f;
    }
    auto *f = new formFactory;
    g_open = f;
    QMdiSubWindow *sub = common::addChild(
        area, f, {.flags = common::kTitledChild | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, .fixedSize = false});
    // The design gives the window's outer size.
    sub->setFixedSize(common::twipsSize(kWidthTw, kHeightTw));
    f->Form_Load(area);
    common::showChild(f);
    return f;
}

void formFactory::Form_Load(QMdiArea *area)
{
    frame_ = area->window();
    // Centred across the frame, a little above the middle; never above or left of the area.
    const double frameWidthTw = common::pxToTwips(frame_->width());
    const double frameHeightTw = common::pxToTwips(frame_->height());
    common::placeChild(this, QPointF(std::max(0.0, frameWidthTw / 2 - kWidthTw / 2.0),
                                     std::max(0.0, frameHeightTw / 2.3 - kHeightTw / 2.0)));
    // A frame that closes ends a running test: its wait would outlive the application.
    frame_->installEventFilter(this);
    report_.clear();
    txtHelp_->clear();
    test_.TestCount = 0;
}

void formFactory::cmdBegin_Click()
{
    // The test holds the brick from its connection to its report; the bench keeps its
    // keys. A close of the application meanwhile ends it, as it would wait for ever.
    const common::BrickExchange exchange(this, [this] { test_.stop(); }, common::ExchangeLength::Long);
    if (!exchange)
        return;
    // One test at a time: a second one would interleave its lines with the first.
    cmdBegin_->setEnabled(false);
    test_.run();
    cmdBegin_->setEnabled(true);
    if (closeAfterTest_) {
        closeAfterTest_ = false;
        common::closeChild(this);
    }
}

void formFactory::cmdClear_Click()
{
    report_.clear();
    txtHelp_->clear();
}

void formFactory::cmdClearCnt_Click() { test_.clearCount(); }

void formFactory::cmdSaveReport_Click()
{
    const QString refused = QStringLiteral("El Nombre del Listado de Reporte no es valido:\r\n");
    const std::optional<QString> path = factoryReportPath(txtRptName_->text());
    if (!path) {
        common::showMessage(QStringLiteral("Aviso"),
                            refused + QStringLiteral("no puede estar vacio ni contener \\ / : * ? \" < > | o \"..\""),
                            common::MsgIcon::Exclamation);
        return;
    }
    // A report named "Config" would lose the next start its library and its interface mode.
    if (isApplicationFile(*path)) {
        common::showMessage(QStringLiteral("Aviso"),
                            refused + QFileInfo(*path).fileName() +
                                QStringLiteral(" es un archivo del programa y no se puede reemplazar por un reporte."),
                            common::MsgIcon::Exclamation);
        return;
    }
    // Every bench starts at the same name: an earlier day's report may be there.
    if (!common::replaceAllowed(*path))
        return;
    if (!common::reportWrite(writeFactoryReport(*path, report_),
                             QStringLiteral("No se pudo guardar el reporte en ") + *path))
        return;
    lblHelp_->setText(QStringLiteral("Reportes guardados en ") + *path);
}

void formFactory::closeEvent(QCloseEvent *event)
{
    if (!test_.running()) {
        event->accept();
        return;
    }
    test_.stop();
    closeAfterTest_ = true;
    if (QMdiSubWindow *sub = common::childFrame(this))
        sub->hide();
    event->ignore();
}

bool formFactory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtHelp_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key answers one check: its repeats would answer the ones after it unseen.
        if (!common::repeatOfAHeldKey(key))
            test_.keyDown(factoryKeyCode(key->key()));
    } else if (watched == frame_ && event->type() == QEvent::Hide && frame_->isHidden())
        test_.stop();
    return QWidget::eventFilter(watched, event);
}

void formFactory::focusReport() { txtHelp_->setFocus(); }

void formFactory::appendReport(const QString &text)
{
    report_ += text;
    QTextCursor end = txtHelp_->textCursor();
    end.movePosition(QTextCursor::End);
    // The box breaks lines at LF; the report keeps CR LF for its file.
    QString shown = text;
    end.insertText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtHelp_->setTextCursor(end);
    txtHelp_->ensureCursorVisible();
}

void formFactory::showPrompt(const QString &text) { lblHelp_->setText(text); }

void formFactory::showCount(int64_t count) { lblCount_->setText(QString::number(count)); }

void formFactory::showLedsAsked(bool asked)
{
    for (ShapeWidget *led : shpLeds_)
        led->setFillColor(bgrColor(asked ? kLedAsked : kLedOff));
}

void formFactory::showFrontLightLit(bool lit) { shpFLed_->setFillColor(bgrColor(lit ? kFrontLightLit : kFrontLightOff)); }

void formFactory::showMotors(const QString &left, const QString &right)
{
    lblMotIzq_->setText(left);
    lblMotDer_->setText(right);
}

} // namespace brick
