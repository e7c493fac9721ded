#pragma once
// One exchange with the brick at a time. A connection, a build, a bench test, a console
// or monitor command holds the brick from its first command to its last, waits
// included; what the user starts inside one of those waits runs in the middle of it,
// and would take the reply it waits for, cut the link under it or start the brick on
// half a program. So whatever enters inside an exchange's wait is refused, and the
// frame greys its commands while the brick is busy.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace common {

// How long an exchange holds the brick, for how soon the frame greys: a connection, a
// build or a bench test lasts a second or more, and greys before its first command; a
// console or monitor command lasts a few milliseconds, and greys only if it still runs
// a tenth of a second in, as its next command starts. Never inside a wait: a packet's
// wait held up by the greying would stretch the download.
enum class ExchangeLength { Short, Long };

// A short exchange that has run this long greys at its next command.
constexpr uint32_t kGreyShortExchangeAfterMs = 100;

// A scope that holds the brick. Entering inside another one is allowed (a build's
// connection, a bench test's commands), unless it comes from inside one of that
// exchange's waits: then nothing is entered and the caller must leave the brick alone.
class BrickExchange {
public:
    // `window` is the window the exchange belongs to, which keeps its input meanwhile
    // (the bench its keys, the build window its "Cerrar"); nullptr for none. `stop`
    // ends it early, for one that would otherwise wait for the user for ever.
    explicit BrickExchange(QObject *window = nullptr, std::function<void()> stop = {},
                           ExchangeLength length = ExchangeLength::Short);
    ~BrickExchange();
    BrickExchange(const BrickExchange &) = delete;
    BrickExchange &operator=(const BrickExchange &) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool entered_ = false;
};

// A wait of a running exchange that lets window events through: a WaitMs, a window's
// wait for its button, a message box. Outside an exchange it marks nothing.
class ExchangeWait {
public:
    ExchangeWait();
    ~ExchangeWait();
    ExchangeWait(const ExchangeWait &) = delete;
    ExchangeWait &operator=(const ExchangeWait &) = delete;

private:
    bool counted_ = false;
};

// An exchange runs.
bool brickBusy();
// Asks the running exchange to end early, when it can (a bench test waiting for its
// keys); the others end by themselves.
void stopBrickExchange();
// The window of the running exchange; nullptr when it has none or none runs.
QObject *brickBusyWindow();
// Told true when the running exchange is to look busy (ExchangeLength), at most once,
// and never inside one of its waits; told false when it ends, whether it looked busy or
// not. Nested ones tell nothing of their own. nullptr takes the observer away.
void setBrickBusyView(std::function<void(bool busy)> view);

} // namespace common
