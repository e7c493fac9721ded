/*
 * Keeps one process-wide LinkState, created on first use by ls() and replaced by resetLinkState,
 * and shows the link on the toolbar through a view the frame registers with setToolbarLinkView.
 * ConnectTool turns the caller's connected flag into button pictures, a caption and the state's
 * BrickLinkOn and LinkReady flags. The Brick operations report the UsbLinkOpen flag, and running
 * or turning off clears it. WaitMs blocks on the shared tick clock, idling it meanwhile.
 */
#include "link.h"

#include "common/services.h"
#include "editor/model.h"

#include <memory>

namespace brick {

namespace {
std::unique_ptr<LinkState> g_link;
// Not owned; each use checks it for null, so the link works with no toolbar set.
ToolbarLinkView *g_toolbar = nullptr;
} // namespace

LinkState &ls()
{
    if (!g_link)
        g_link = std::make_unique<LinkState>();
    return *g_link;
}

// The old state is destroyed, so references taken from ls() before this call are no longer valid.
void resetLinkState() { g_link = std::make_unique<LinkState>(); }

void setToolbarLinkView(ToolbarLinkView *view) { g_toolbar = view; }

void ConnectTool(bool &BrickConnected)
{
    // Automatic connection overrides the caller's value, which is written back through the
    // reference.
    if (editor::ed().AutoConnect)
        BrickConnected = true;
    LinkState &s = ls();
    s.BrickLinkOn = BrickConnected;
    // Buttons 10, 5, 6, 7, 8 and their pictures, connected and not.
    static const int buttons[] = {10, 5, 6, 7, 8};
    static const int usable[] = {9, 11, 4, 5, 6};
    static const int unusable[] = {13, 14, 15, 16, 17};
    // Button i gets usable[i] or unusable[i]; for example button 6 shows picture 4 when connected
    // and 15 when not.
    for (int i = 0; i < 5; ++i)
        if (g_toolbar)
            g_toolbar->setButtonPicture(buttons[i], BrickConnected ? usable[i] : unusable[i]);
    if (BrickConnected) {
        if (g_toolbar)
            g_toolbar->setButtonCaption(
                10, editor::ed().AutoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectado!"));
        s.LinkReady = true;
        BrickSetLeds(0);
    } else {
        if (g_toolbar)
            g_toolbar->setButtonCaption(10, QStringLiteral("Conectar"));
        s.LinkReady = false;
    }
}

// Until the USB transport lands, no brick is ever found.
bool BrickConnect()
{
    LinkState &s = ls();
    // An open device counts as connected without touching the panel or waiting.
    if (s.UsbLinkOpen)
        return true;
    editor::ed().Panels.set(1, QStringLiteral("USB"));
    WaitMs(400);
    return false;
}

bool BrickSendProgram(int16_t &length, const uint8_t *)
{
    // Example: 300 (0x012C) becomes 44 (0x2C).
    length = static_cast<int16_t>(length & 0xFF);
    return ls().UsbLinkOpen;
}

bool BrickEndProgram() { return ls().UsbLinkOpen; }

bool BrickRunProgram()
{
    if (!ls().UsbLinkOpen)
        return false;
    // Success clears the open flag, so later operations return false until it is set again.
    ls().UsbLinkOpen = false;
    return true;
}

bool BrickTurnOff()
{
    if (!ls().UsbLinkOpen)
        return false;
    ls().UsbLinkOpen = false;
    return true;
}

void BrickSetLeds(uint8_t) {}

void WaitMs(int32_t ms)
{
    common::TickClock &clock = common::tickClock();
    const uint32_t start = clock.tickCount();
    for (;;) {
        // Unsigned difference: the wait survives the tick count's wrap.
        const uint32_t elapsed = clock.tickCount() - start;
        // A zero or negative ms returns on the first pass. Wrap example: start 0xFFFFFFF0, now
        // 0x10 gives elapsed 32.
        if (static_cast<int64_t>(elapsed) >= ms)
            return;
        // Idles for the remainder only; the loop reads the clock again afterwards instead of
        // assuming that time passed.
        clock.idle(static_cast<int>(ms - static_cast<int64_t>(elapsed)));
    }
}

} // namespace brick
