/*
 * Drives the brick over USB. A command goes into bytes 0 and 1 of the shared OutReport, with its
 * arguments after them. BrickTransact then drops stray reports, writes, waits and reads the reply
 * into InReport. The connection functions open the device, wait, identify the brick and report on
 * the toolbar and status panels through the installed LinkDisplay and ConnectingView. All state
 * lives in the process-wide LinkState that ls() returns, and its UsbLinkOpen and ClosedAfterAnswer
 * decide what showLinkAsItIs shows. The commands take a BrickExchange guard first and return false
 * when it refuses.
 */
#include "brick/link.h"

#include "common/brickbusy.h"
#include "common/processstate.h"

#include "common/services.h"
#include "program/program.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace brick {

namespace {
// Takes every display write and drops it, so code here can write to g_display without checking
// whether a display was installed.
class NoDisplay final : public LinkDisplay {
public:
    void setButtonPicture(int, int) override {}
    void setButtonCaption(int, const QString &) override {}
    void setPortPanel(const QString &) override {}
    void setBrickPanel(const QString &) override {}
};

NoDisplay g_noDisplay;
// Never null: setLinkDisplay and the registered reset both put g_noDisplay back in place of
// nullptr.
LinkDisplay *g_display = &g_noDisplay;
// Empty until setConnectingViewSource; connectingView then falls back to a headless view.
std::function<ConnectingView *()> g_connectingSource;

class HeadlessConnecting final : public ConnectingView {
public:
    void setLabel(const QString &) override {}
    void setProgressMax(int) override {}
    void setProgressValue(int) override {}
};

// Hands out the shared OutReport, so setCommand and the packet builders write straight into the
// bytes UsbWriteReport sends.
uint8_t *out() { return ls().Usb.OutReport.data(); }

void setCommand(uint8_t group, uint8_t code)
{
    out()[0] = group;
    out()[1] = code;
}

// Identify: a brick that does not answer keeps the identity as it was.
bool identifyBrick()
{
    setCommand(8, 1);
    if (!BrickTransact(7))
        return false;
    decodeIdentity(ls().Usb.InReport[0]);
    return true;
}

// Opens the device; a brick that declares no output report counts as not found.
bool openLink()
{
    LinkState &s = ls();
    s.UsbLinkOpen = BrickOpen();
    // BrickOpen returns true at once on an already open device, and UsbCaps survive a close, so
    // this length is the one read from the device just found or, when none was found, from an
    // earlier one.
    if (s.Usb.UsbCaps.OutputReportByteLength == 0) {
        s.UsbLinkOpen = false;
        UsbCloseHandles();
    }
    return s.UsbLinkOpen;
}

// After the 300 ms the brick needs, identifies it; a silent brick is not connected.
bool identifyOpenLink()
{
    WaitMs(300);
    if (identifyBrick() && ls().UsbLinkOpen)
        return true;
    // Closes on either failure, which also clears ClosedAfterAnswer, so showLinkAsItIs then names
    // no brick.
    UsbCloseHandles();
    return false;
}

// Sends a command with one argument byte in byte 2, while bytes 3 onwards go out as the last
// command left them; a closed link returns false without sending.
bool simpleCommand(uint8_t group, uint8_t code, uint8_t arg)
{
    const common::BrickExchange exchange;
    if (!exchange || !ls().UsbLinkOpen)
        return false;
    setCommand(group, code);
    out()[2] = arg;
    return BrickTransact(7);
}

// A command after which the brick leaves the link: the device is closed whatever came back.
bool closingCommand(uint8_t group, uint8_t code)
{
    const common::BrickExchange exchange;
    if (!exchange || !ls().UsbLinkOpen)
        return false;
    setCommand(group, code);
    // The device is closed after this whether or not a reply came.
    const bool ok = BrickTransact(7);
    UsbCloseHandles();
    return ok;
}

// A download packet. One no brick took leaves no brick to name, also over a link that a
// run the brick answered had closed before.
bool downloadExchange(int32_t waitMs)
{
    if (BrickTransact(waitMs))
        return true;
    // Cleared here as well because a transact the exchange guard refused leaves the device open
    // and the flag as it was.
    ls().ClosedAfterAnswer = false;
    g_display->setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
    return false;
}

bool statusExchange()
{
    const common::BrickExchange exchange;
    if (!exchange || !ls().UsbLinkOpen)
        return false;
    // Only bytes 0 and 1 are set; the readings are taken from the reply this leaves in InReport.
    setCommand(4, 0);
    return BrickTransact(7);
}

} // namespace

LinkState &ls() { return common::processState<LinkState>(); }

void resetLinkState() { common::resetState<LinkState>(); }

void setLinkDisplay(LinkDisplay *display)
{
    static const bool registered = common::registerReset([] { g_display = &g_noDisplay; });
    (void)registered;
    g_display = display ? display : &g_noDisplay;
}

LinkDisplay &linkDisplay() { return *g_display; }

void setConnectingViewSource(std::function<ConnectingView *()> source)
{
    static const bool registered = common::registerReset([] { g_connectingSource = nullptr; });
    (void)registered;
    g_connectingSource = std::move(source);
}

ConnectingView &connectingView()
{
    static HeadlessConnecting headless;
    // A source that returns nullptr also falls back to the headless view, so callers always get a
    // view to write to.
    if (g_connectingSource)
        if (ConnectingView *v = g_connectingSource())
            return *v;
    return headless;
}

void ConnectTool(bool &BrickConnected)
{
    // With automatic connection on, the caller's variable is forced true before anything is shown.
    if (program::prog().AutoConnect)
        BrickConnected = true;
    LinkState &s = ls();
    s.BrickLinkOn = BrickConnected;
    // Buttons 10, 5, 6, 7, 8 and their pictures, connected and not.
    static const int buttons[] = {10, 5, 6, 7, 8};
    // usable[i] and unusable[i] are the pictures of buttons[i]; for example, button 5 shows
    // picture 11 when connected and 14 when not.
    static const int usable[] = {9, 11, 4, 5, 6};
    static const int unusable[] = {13, 14, 15, 16, 17};
    for (int i = 0; i < 5; ++i)
        g_display->setButtonPicture(buttons[i], BrickConnected ? usable[i] : unusable[i]);
    if (BrickConnected) {
        g_display->setButtonCaption(
            10, program::prog().AutoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectado!"));
        s.LinkReady = true;
        // Reaches the brick only while the device is open: with automatic connection on and the
        // link closed, simpleCommand returns false and sends nothing.
        BrickSetLeds(0);
    } else {
        g_display->setButtonCaption(10, QStringLiteral("Conectar"));
        s.LinkReady = false;
    }
}

void showLinkAsItIs()
{
    const bool open = ls().UsbLinkOpen;
    // ConnectTool writes "connected" back while automatic connection is on: a copy.
    bool shown = open;
    ConnectTool(shown);
    // An open link keeps whatever panel 2 already says.
    if (!open)
        g_display->setBrickPanel(ls().ClosedAfterAnswer ? QStringLiteral("Ladrillo: Conectado?")
                                                        : QStringLiteral("Ladrillo: Ninguno"));
}

void showLinkAfterBuild() { showLinkAsItIs(); }

bool ToggleBrickConnection(int progressMax)
{
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    LinkState &s = ls();
    bool connected = false;
    if (s.UsbLinkOpen) {
        // The disconnect command's reply is not checked: the device is closed whichever way the
        // exchange went, and the result stays false.
        setCommand(8, 4);
        connectingView().setProgressMax(10);
        connectingView().setProgressValue(5);
        connectingView().setLabel(QStringLiteral("Desconectando........"));
        BrickTransact(7);
        UsbCloseHandles();
        WaitMs(200);
        connectingView().setProgressValue(10);
    } else {
        connectingView().setLabel(QStringLiteral("Conectando........"));
        connectingView().setProgressMax(progressMax);
        g_display->setPortPanel(QStringLiteral("USB"));
        // Identification runs only after openLink found a device that declares an output report.
        connected = openLink() && identifyOpenLink();
        if (connected) {
            connectingView().setLabel(QStringLiteral("Conexion Exitosa!  : ") + s.BrickModelText);
            connectingView().setProgressValue(progressMax);
        } else {
            connectingView().setLabel(QStringLiteral("Conexion Fallida: Verifique la conexion!"));
            // On failure the text stays 1600 ms in all, counting this wait and the one below.
            WaitMs(800);
        }
    }
    // The last text stays readable.
    WaitMs(800);
    // A disconnect always returns false, because connected is never set on that path.
    return connected && ls().UsbLinkOpen;
}

bool BrickConnect()
{
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    // An open link counts as connected without a new identification.
    if (ls().UsbLinkOpen)
        return true;
    g_display->setPortPanel(QStringLiteral("USB"));
    const bool connected = openLink() && identifyOpenLink();
    WaitMs(400);
    return connected && ls().UsbLinkOpen;
}

QString BrickModelCode(uint8_t model)
{
    switch (model) {
    case 0x20: return QStringLiteral("K3-");
    case 0x40: return QStringLiteral("K7-");
    case 0x10: return QStringLiteral("KX-");
    default: return QStringLiteral("K?\?-");
    }
}

QString BrickEditionCode(uint8_t edition)
{
    switch (edition) {
    case 0: return QStringLiteral("Q5 (Rojo Cristal)");
    case 1: return QStringLiteral("Q6 (Azul Cristal)");
    case 2: return QStringLiteral("Q7 (Amarillo Cristal)");
    case 3: return QStringLiteral("Q8 (Rojo Opaco)");
    case 4: return QStringLiteral("Q8 (Azul Opaco)");
    case 5: return QStringLiteral("Q8 (Amarillo Opaco)");
    default: return QStringLiteral("Q? (Desconocido)");
    }
}

void decodeIdentity(uint8_t reply)
{
    LinkState &s = ls();
    // The high nibble is the model and the low nibble the edition: reply 0x43 gives model 0x40,
    // edition 3 and the text "K7-Q8 (Rojo Opaco)".
    s.BrickModel = reply & 0xF0;
    s.BrickEdition = reply & 0x0F;
    s.BrickModelText = BrickModelCode(s.BrickModel) + BrickEditionCode(s.BrickEdition);
    // Only editions 0 to 2 set the memory size; any other edition leaves BrickMemSize as it was.
    if (s.BrickEdition <= 2)
        s.BrickMemSize = 255;
}

uint8_t MotorByte(uint8_t model, MotorDir left, MotorDir right)
{
    // The left bits are the same on every model, while the right bits swap between K3 and K7. Left
    // forward with right reverse gives 0x60 on K3 (0x40|0x20) and 0x48 on K7 (0x40|0x08).
    uint8_t b = left == MotorDir::Forward ? 0x40 : left == MotorDir::Reverse ? 0x80 : 0x00;
    if (model == 0x20)
        b |= right == MotorDir::Forward ? 0x08 : right == MotorDir::Reverse ? 0x20 : 0x00;
    else if (model == 0x40)
        b |= right == MotorDir::Forward ? 0x20 : right == MotorDir::Reverse ? 0x08 : 0x00;
    return b;
}

uint8_t LedByte(uint8_t model, bool a, bool b, bool c)
{
    // The two models take the LED bits in opposite order: a and c give 0x05 on both, but a alone
    // gives 0x01 on K3 and 0x04 on K7.
    if (model == 0x20)
        return uint8_t((a ? 0x01 : 0) | (b ? 0x02 : 0) | (c ? 0x04 : 0));
    if (model == 0x40)
        return uint8_t((a ? 0x04 : 0) | (b ? 0x02 : 0) | (c ? 0x01 : 0));
    return 0;
}

bool BrickOpen()
{
    // A search closes the device first.
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    // An open device is kept, since UsbFindBrick would close it before searching.
    if (ls().UsbLinkOpen)
        return true;
    return UsbFindBrick();
}

bool BrickTransact(int32_t waitMs)
{
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    // The reply read below must be this command's.
    UsbDropPendingReports();
    // Waits the full waitMs and reads even when the write failed; the result needs both to
    // succeed.
    const bool sent = UsbWriteReport();
    WaitMs(waitMs);
    const bool answered = UsbReadReport(500);
    return sent && answered;
}

bool BrickSendProgram(int16_t &length, const uint8_t *image)
{
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    // For example, length 266 (0x10A) becomes 10, so packets go out at addresses 0, 4 and 8,
    // twelve bytes in all. The do-while sends at least one packet, image[0..3], even for a length
    // of 0.
    length = int16_t(length & 0xFF);
    uint8_t *o = out();
    int addr = 0;
    do {
        o[0] = 1;
        o[1] = 0;
        // Fits one byte because length is at most 255 after the cut above.
        o[2] = uint8_t(addr);
        o[3] = 0;
        for (int k = 0; k < 4; ++k)
            o[4 + k] = image[addr + k];
        // A lost brick ends the download: the rest could not reach it anyway.
        if (!downloadExchange(7))
            return false;
        addr += 4;
    } while (addr < length);
    return true;
}

bool BrickEndProgram()
{
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    // Bytes 4..7 stay as the last data packet left them.
    uint8_t *o = out();
    o[0] = 1;
    o[1] = 0;
    o[2] = 0;
    // Byte 3 is 1 here and 0 in each data packet, and the reply is read after 200 ms rather than
    // 7.
    o[3] = 1;
    return downloadExchange(200);
}

bool BrickRunProgram()
{
    // A refused run leaves the state of the link alone.
    const common::BrickExchange exchange;
    if (!exchange)
        return false;
    const bool ran = closingCommand(8, 2);
    // closingCommand has closed the device, which cleared the flag; it is set again only when the
    // brick answered.
    ls().ClosedAfterAnswer = ran;
    return ran;
}

bool BrickTurnOff() { return closingCommand(8, 3); }

bool BrickSetLeds(uint8_t leds) { return simpleCommand(4, 1, leds); }
bool BrickSetMotors(uint8_t motors) { return simpleCommand(4, 2, motors); }
bool BrickFrontLight(uint8_t b) { return simpleCommand(4, 8, b & 1); }

uint8_t BrickReadLight() { return answeredLightReading().value_or(0); }

std::optional<uint8_t> answeredLightReading()
{
    if (!statusExchange())
        return std::nullopt;
    // The light value is the third reply byte.
    return ls().Usb.InReport[2];
}

uint8_t BrickReadIr() { return answeredIrReading().value_or(0); }

std::optional<uint8_t> answeredIrReading()
{
    if (!statusExchange())
        return std::nullopt;
    return (ls().Usb.InReport[0] & 0x20) ? 1 : 0;
}

bool BrickBeep(int16_t &frequency, int16_t &volume, int16_t &durationMs)
{
    // Bytes an encoding that stopped early did not reach are 0, never an earlier tone's;
    // after a range error the bytes go out as the encoder left them.
    program::ToneTicks &t = program::prog().Tone;
    t = {};
    // Runs before the exchange and link checks, so the caller's values are clamped even when
    // nothing is sent.
    program::EncodeToneTicks(t, frequency, volume, durationMs);
    const common::BrickExchange exchange;
    if (!exchange || !ls().UsbLinkOpen)
        return false;
    uint8_t *o = out();
    setCommand(4, 4);
    o[2] = t.PeriodsHi;
    o[3] = t.PeriodsLo;
    o[4] = t.LowTicks;
    o[5] = t.HighTicks;
    // The brick does not answer a beep: nothing is read.
    const bool sent = UsbWriteReport();
    WaitMs(7);
    return sent;
}

void WaitMs(int32_t ms)
{
    const common::ExchangeWait marked;
    common::TickClock &clock = common::tickClock();
    const uint32_t start = clock.tickCount();
    for (;;) {
        // Unsigned difference: the wait survives the tick count's wrap.
        const int64_t remaining = int64_t(ms) - int64_t(uint32_t(clock.tickCount() - start));
        // Idles only for the time left, capped at INT_MAX; a zero or negative ms still idles once
        // with 0 before the check returns.
        clock.idle(remaining > 0 ? int(std::min<int64_t>(remaining, INT_MAX)) : 0);
        if (int64_t(uint32_t(clock.tickCount() - start)) >= ms)
            return;
    }
}

} // namespace brick
