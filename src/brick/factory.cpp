#include "brick/factory.h"

#include "brick/link.h"
#include "common/brickbusy.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "common/processstate.h"
#include "common/services.h"
#include "common/strings.h"
#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace brick {

namespace {

const QString kEol = QStringLiteral("\r\n");
const QString kOff = QStringLiteral("Apagado");
const QString kForward = QStringLiteral("Avanza");
const QString kReverse = QStringLiteral("Retrocede");
const QString kFail = QStringLiteral("FALLA");
// After the line of a check whose command the brick did not take.
const QString kLinkLost = QStringLiteral("USB: CONEXION PERDIDA");

// The bench drives every brick with the K3 bytes: it tests the K3 board.
constexpr uint8_t kAllLeds = 0x07;
constexpr uint8_t kMotorsStopped = 0x00;

// The light sensor in the dark must read below this, and the front light must raise it
// by more than kLitRise.
constexpr int kDarkLimit = 110;
constexpr int kLitRise = 80;
constexpr int kIrPolls = 400;
// A key wait wakes at least this often to look at the stop flag.
constexpr int kKeyPollMs = 50;

struct MotorCheck {
    const char *prompt;
    const char *left;
    const char *right;
    uint8_t motors;
    const char *pass;
    const char *fail;
};

const MotorCheck kMotorChecks[] = {
    {"Presione ENTER si avanza el motor Izquierdo", "Avanza", "Apagado", 0x40, "OK, ", "FALLA "},
    {"Presione ENTER si retrocede el motor Izquierdo", "Retrocede", "Apagado", 0x80, "OK, ", "FALLA "},
    {"Presione ENTER si avanza el motor Derecho", "Apagado", "Avanza", 0x08, "OK, ", "FALLA "},
    {"Presione ENTER si retrocede el motor Derecho", "Apagado", "Retrocede", 0x20, "OK", "FALLA"},
};

} // namespace

int factoryKeyCode(int qtKey)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return kFactoryEnterKey;
    // A key Qt does not know still answers, and never as Enter.
    return qtKey != 0 && qtKey != kFactoryEnterKey ? qtKey : -1;
}

QString generalDate(const QDateTime &when, const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?"));
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(zone);
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(when.time(), time);
}

FactoryTest::FactoryTest(FactoryView &view)
    : dateText([] { return generalDate(QDateTime::currentDateTime()); }), view_(view)
{
}

void FactoryTest::clearCount()
{
    TestCount = 0;
    view_.showCount(0);
}

void FactoryTest::run()
{
    running_ = true;
    view_.focusReport();
    ++TestCount;
    view_.showCount(TestCount);
    StopTest = 0;
    append(QStringLiteral("Reporte K3-USB: ") + common::spaced(TestCount) + QStringLiteral(" - ") + dateText() +
           kEol);
    if (connectBrick() && checkLeds() && checkSpeaker() && checkMotors() && checkLight())
        checkIr();
    finish();
    running_ = false;
}

FactoryTest::Answer FactoryTest::waitForKey()
{
    for (;;) {
        if (stopped())
            return Answer::Stopped;
        if (LastKey == kFactoryEnterKey) {
            LastKey = 0;
            return Answer::Pass;
        }
        if (LastKey != 0)
            return Answer::Fail;
        const common::ExchangeWait marked;
        common::tickClock().idle(kKeyPollMs);
    }
}

bool FactoryTest::connectBrick()
{
    append(QStringLiteral("USB: "));
    view_.showPrompt(QStringLiteral("Conectando con el Ladrillo...."));
    // A link left open is closed by the first attempt and opened again by the next.
    for (;;) {
        if (stopped())
            return false;
        const bool connected = ToggleBrickConnection(4);
        WaitMs(50);
        if (connected)
            break;
    }
    append(QStringLiteral("OK") + kEol);
    LinkDisplay &display = linkDisplay();
    display.setPortPanel(QStringLiteral("USB"));
    display.setBrickPanel(QStringLiteral("Ladrillo: ") + ls().BrickModelText);
    bool shown = true;
    ConnectTool(shown);
    WaitMs(15);
    BrickFrontLight(0);
    WaitMs(15);
    BrickSetMotors(kMotorsStopped);
    return !stopped();
}

bool FactoryTest::linkLost(const QString &failure)
{
    append(failure + kEol + kLinkLost + kEol);
    return false;
}

bool FactoryTest::checkLeds()
{
    LastKey = 0;
    view_.showLedsAsked(true);
    append(QStringLiteral("LEDS: "));
    view_.showPrompt(QStringLiteral("Presione ENTER si ambos LEDS encienden, Sino presione cualquier otra tecla"));
    if (!BrickSetLeds(kAllLeds))
        return linkLost(kFail);
    switch (waitForKey()) {
    case Answer::Pass:
        append(QStringLiteral("OK") + kEol);
        view_.showLedsAsked(false);
        BrickSetLeds(0);
        return true;
    case Answer::Fail:
        append(kFail + kEol);
        return false;
    case Answer::Stopped:
        break;
    }
    return false;
}

bool FactoryTest::checkSpeaker()
{
    append(QStringLiteral("PARLANTE: "));
    view_.showPrompt(QStringLiteral("Presione ENTER si escucho el bip"));
    WaitMs(10);
    // The encoder lowers the volume to the brick's 32.
    int16_t frequency = 1000, volume = 100, duration = 300;
    if (!BrickBeep(frequency, volume, duration))
        return linkLost(kFail);
    switch (waitForKey()) {
    case Answer::Pass: append(QStringLiteral("OK") + kEol); return true;
    case Answer::Fail: append(kFail + kEol); return false;
    case Answer::Stopped: break;
    }
    return false;
}

bool FactoryTest::checkMotors()
{
    append(QStringLiteral("MOTORES: "));
    bool first = true;
    for (const MotorCheck &c : kMotorChecks) {
        view_.showPrompt(QString::fromLatin1(c.prompt));
        view_.showMotors(QString::fromLatin1(c.left), QString::fromLatin1(c.right));
        bool taken = true;
        if (!first) {
            WaitMs(15);
            taken = BrickSetMotors(kMotorsStopped);
        }
        first = false;
        WaitMs(15);
        if (!taken || !BrickSetMotors(c.motors))
            return linkLost(QString::fromLatin1(c.fail));
        switch (waitForKey()) {
        case Answer::Pass: append(QString::fromLatin1(c.pass)); break;
        case Answer::Fail: append(QString::fromLatin1(c.fail) + kEol); return false;
        case Answer::Stopped: return false;
        }
    }
    append(kEol);
    view_.showMotors(kOff, kOff);
    WaitMs(15);
    BrickSetMotors(kMotorsStopped);
    return true;
}

bool FactoryTest::checkLight()
{
    append(QStringLiteral("FLED+LDR: "));
    // The first reading after a change may still be the old one.
    WaitMs(100);
    BrickReadLight();
    WaitMs(10);
    // A closed link reads 0, which would pass for the dark.
    const std::optional<uint8_t> darkRead = answeredLightReading();
    if (!darkRead)
        return linkLost(kFail);
    const int dark = *darkRead;
    append(common::spaced(dark) + QLatin1Char(' '));
    if (dark >= kDarkLimit) {
        append(kFail + kEol);
        return false;
    }
    view_.showFrontLightLit(true);
    if (!BrickFrontLight(1))
        return linkLost(kFail);
    WaitMs(1000);
    BrickReadLight();
    WaitMs(10);
    const std::optional<uint8_t> litRead = answeredLightReading();
    if (!litRead)
        return linkLost(kFail);
    const int lit = *litRead;
    append(common::spaced(lit) + QLatin1Char(' '));
    if (lit - dark > kLitRise) {
        append(QStringLiteral("OK") + kEol);
        BrickFrontLight(0);
        view_.showFrontLightLit(false);
        return true;
    }
    // The light stays on: the operator sees what the sensor did not.
    append(kFail + kEol);
    return false;
}

void FactoryTest::checkIr()
{
    append(QStringLiteral("IR: "));
    view_.showPrompt(QStringLiteral("Presione cualquier tecla del control remoto"));
    WaitMs(50);
    bool received = false;
    bool answered = true;
    for (int poll = 0; poll < kIrPolls; ++poll) {
        // A closed or lost link reads 0 as well: a dead brick must not pass.
        const std::optional<uint8_t> idle = answeredIrReading();
        WaitMs(1);
        if (stopped())
            return;
        answered = idle.has_value();
        if (!answered)
            break;
        if (*idle == 0) {
            received = true;
            break;
        }
    }
    if (!answered)
        linkLost(kFail);
    else
        append((received ? QStringLiteral("OK") : kFail) + kEol);
    WaitMs(15);
}

void FactoryTest::finish()
{
    append(QStringLiteral("Reporte Terminado") + kEol + kEol);
    view_.showMotors(kOff, kOff);
    view_.showPrompt(QStringLiteral("Fin del test: Desconecte el cable USB"));
    view_.showFrontLightLit(false);
    WaitMs(15);
    const bool answered = BrickSetMotors(kMotorsStopped);
    // The next brick comes on a new cable: no disconnect command. The toolbar and
    // panel 2 then show the closed link, as after a run; a brick that never answered or
    // went silent is not asked after.
    if (ls().UsbLinkOpen) {
        UsbCloseHandles();
        WaitMs(30);
    } else {
        UsbCloseHandles();
    }
    ls().ClosedAfterAnswer = answered;
    showLinkAsItIs();
}

std::optional<QString> factoryReportPath(const QString &name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    if (common::trimBlanks(name).isEmpty() || name.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QChar ch : name)
        if (refused.contains(ch) || ch.category() == QChar::Other_Control)
            return std::nullopt;
    return common::programFile(name + QStringLiteral(".txt"));
}

namespace {

std::function<QStringList()> &applicationFilesSource()
{
    static std::function<QStringList()> files;
    static const bool registered = common::registerReset([] { files = nullptr; });
    (void)registered;
    return files;
}

QString absoluteName(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The file a path reaches, links followed; none when nothing is there.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

} // namespace

void setApplicationFiles(std::function<QStringList()> files) { applicationFilesSource() = std::move(files); }

bool isApplicationFile(const QString &path)
{
    const std::function<QStringList()> &source = applicationFilesSource();
    if (!source)
        return false;
    const QString name = absoluteName(path);
    const std::optional<std::pair<dev_t, ino_t>> there = fileIdentity(path);
    for (const QString &own : source()) {
        if (absoluteName(own) == name)
            return true;
        if (there && fileIdentity(own) == there)
            return true;
    }
    return false;
}

common::FileResult<void> writeFactoryReport(const QString &path, const QString &report)
{
    return common::writeWholeFile(path, common::toAnsi(report + kEol));
}

} // namespace brick
