#include "common/brickbusy.h"

#include "common/processstate.h"
#include "common/services.h"

namespace common {

namespace {

struct BrickBusyState {
    int depth = 0; // exchanges entered and not yet left, nested ones counted
    int waits = 0; // waits of the running exchange on the stack
    QPointer<QObject> window;
    std::function<void()> stop;
    uint32_t startTick = 0;
    bool lookedBusy = false;
};

BrickBusyState &state() { return processState<BrickBusyState>(); }

std::function<void(bool)> g_view;

void tell(bool busy)
{
    if (g_view)
        g_view(busy);
}

} // namespace

BrickExchange::BrickExchange(QObject *window, std::function<void()> stop, ExchangeLength length)
{
    BrickBusyState &s = state();
    // Only events run inside a wait: what enters there was not started by the exchange.
    if (s.depth > 0 && s.waits > 0)
        return;
    entered_ = true;
    if (s.depth++ == 0) {
        s.window = window;
        s.stop = std::move(stop);
        s.startTick = tickClock().tickCount();
        s.lookedBusy = false;
    }
    // Here no command of the exchange is under way: between two of them, or before the first.
    if (!s.lookedBusy &&
        (length == ExchangeLength::Long || tickClock().tickCount() - s.startTick >= kGreyShortExchangeAfterMs)) {
        s.lookedBusy = true;
        tell(true);
    }
}

BrickExchange::~BrickExchange()
{
    if (!entered_)
        return;
    BrickBusyState &s = state();
    if (s.depth == 0 || --s.depth > 0)
        return;
    s.window = nullptr;
    s.stop = nullptr;
    s.lookedBusy = false;
    tell(false);
}

ExchangeWait::ExchangeWait() : counted_(state().depth > 0)
{
    if (counted_)
        ++state().waits;
}

ExchangeWait::~ExchangeWait()
{
    if (counted_ && state().waits > 0)
        --state().waits;
}

bool brickBusy() { return state().depth > 0; }

QObject *brickBusyWindow() { return state().window; }

void stopBrickExchange()
{
    if (const std::function<void()> stop = state().stop)
        stop();
}

void setBrickBusyView(std::function<void(bool)> view)
{
    static const bool registered = registerReset([] { g_view = nullptr; });
    (void)registered;
    g_view = std::move(view);
}

} // namespace common
