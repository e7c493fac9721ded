#pragma once
// One exchange with the brick at a time. A connection, a build, a bench test, a console
// or monitor command holds the brick from its first command to its last, waits
// included; what the user starts inside one of those waits runs in the middle of it,
// and would take the reply it waits for, cut the link under it or start the brick on
// half a program. So whatever enters inside an exchange's wait is refused, and the
// frame greys its commands while the brick is busy.
#include <QObject>
#include <QPointer>

#include <functional>

namespace common {

// A scope that holds the brick. Entering inside another one is allowed (a build's
// connection, a bench test's commands), unless it comes from inside one of that
// exchange's waits: then nothing is entered and the caller must leave the brick alone.
class BrickExchange {
public:
    // `window` is the window the exchange belongs to, which keeps its input meanwhile
    // (the bench its keys, the build window its "Cerrar"); nullptr for none. `stop`
    // ends it early, for one that would otherwise wait for the user for ever.
    explicit BrickExchange(QObject *window = nullptr, std::function<void()> stop = {});
    ~BrickExchange();
    BrickExchange(const BrickExchange &) = delete;
    BrickExchange &operator=(const BrickExchange &) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool entered_ = false;
};

// A wait of a running exchange that lets window events through. Outside an exchange it
// marks nothing.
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
// Told true when an exchange starts and false when it ends; nested ones tell nothing.
// nullptr takes the observer away.
void setBrickBusyView(std::function<void(bool busy)> view);

} // namespace common
