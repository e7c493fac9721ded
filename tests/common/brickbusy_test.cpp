// One exchange with the brick at a time: nested steps of the exchange go on, whatever
// starts inside one of its waits is refused.
#include "common/brickbusy.h"
#include "common/services.h"

#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using common::BrickExchange;
using common::ExchangeWait;

TEST(BrickExchange, StepsOfTheExchangeGoOnWhatStartsInItsWaitsIsRefused)
{
    std::vector<bool> told;
    common::setBrickBusyView([&](bool busy) { told.push_back(busy); });
    QObject window;
    {
        const BrickExchange build(&window, {}, common::ExchangeLength::Long);
        ASSERT_TRUE(build);
        EXPECT_TRUE(common::brickBusy());
        EXPECT_EQ(common::brickBusyWindow(), &window);
        {
            const BrickExchange connect; // a step of its own: the build's connection
            EXPECT_TRUE(connect);
            EXPECT_EQ(common::brickBusyWindow(), &window);
        }
        {
            const ExchangeWait waiting;
            const BrickExchange press; // a command the user started meanwhile
            EXPECT_FALSE(press);
            {
                const ExchangeWait itsOwnWait;
            }
            const BrickExchange again;
            EXPECT_FALSE(again);
        }
        EXPECT_TRUE(BrickExchange());
        EXPECT_TRUE(common::brickBusy());
    }
    EXPECT_FALSE(common::brickBusy());
    EXPECT_EQ(common::brickBusyWindow(), nullptr);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// A wait of no exchange (a window's own pause) holds nothing: an exchange started in it
// goes on, and its own waits refuse what starts inside them.
TEST(BrickExchange, AWaitOutsideAnExchangeHoldsNothing)
{
    const ExchangeWait pause;
    EXPECT_FALSE(common::brickBusy());
    {
        const BrickExchange connect;
        ASSERT_TRUE(connect);
        EXPECT_TRUE(BrickExchange());
        const ExchangeWait waiting;
        EXPECT_FALSE(BrickExchange());
    }
    EXPECT_FALSE(common::brickBusy());
    EXPECT_TRUE(BrickExchange());
}

namespace {

// Time moves only as the case says.
class StepClock final : public common::TickClock {
public:
    StepClock() : previous_(common::setTickClock(this)) {}
    ~StepClock() override { common::setTickClock(previous_); }
    uint32_t tickCount() override { return now; }
    void idle(int) override {}
    uint32_t now = 0xFFFFFFF0u; // the count wraps during the exchange

private:
    common::TickClock *previous_;
};

} // namespace

// The frame is told to look busy before a long exchange's first command; a short one
// only once it has run a tenth of a second, as its next command starts. Never inside a
// wait, where a command waits for its reply, and never twice. The end is always told.
TEST(BrickExchange, TheViewIsToldToLookBusyBetweenCommandsOnly)
{
    struct Step {
        enum { Command, Wait } what;
        uint32_t ms; // the time it takes
    };
    struct Case {
        const char *name;
        common::ExchangeLength length;
        std::vector<Step> steps;
        std::vector<std::string> told; // "busy" with the command it came before, "free"
    };
    using L = common::ExchangeLength;
    const Case cases[] = {
        {"a build", L::Long, {{Step::Command, 7}, {Step::Command, 7}}, {"busy before 0", "free"}},
        {"a console button", L::Short, {{Step::Wait, 15}, {Step::Command, 7}, {Step::Command, 7}}, {"free"}},
        {"a short one that runs on", L::Short, {{Step::Wait, 99}, {Step::Command, 7}, {Step::Command, 7}},
         {"busy before 1", "free"}},
        {"a short one whose command waits long", L::Short, {{Step::Command, 500}, {Step::Command, 7}},
         {"busy before 1", "free"}},
        {"a short one that waits long after its last command", L::Short, {{Step::Command, 7}, {Step::Wait, 800}},
         {"free"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StepClock clock;
        int commands = 0;
        std::vector<std::string> told;
        common::setBrickBusyView([&](bool busy) {
            told.push_back(busy ? "busy before " + std::to_string(commands) : "free");
        });
        {
            const BrickExchange exchange(nullptr, {}, c.length);
            for (const Step &step : c.steps) {
                if (step.what == Step::Wait) {
                    const ExchangeWait waiting;
                    clock.now += step.ms;
                    continue;
                }
                // A command and its wait for the reply.
                const BrickExchange command;
                ++commands;
                const ExchangeWait reply;
                clock.now += step.ms;
            }
        }
        EXPECT_EQ(told, c.told);
        common::setBrickBusyView(nullptr);
    }
}

// A box, a file dialog and the desktop's opener run loops of their own: inside an
// exchange each is one of its waits, and what starts while it is open is refused.
TEST(BrickExchange, ABoxOrADialogShownInsideAnExchangeIsOneOfItsWaits)
{
    // Each answers after trying to start an exchange, as a timer firing under it would.
    std::vector<bool> entered;
    const auto tryToEnter = [&] { entered.push_back(bool(BrickExchange())); };
    struct Services final : common::MessageService, common::FileChooser, common::DocumentOpener {
        std::function<void()> whileOpen;
        common::MsgAnswer show(const QString &, const QString &, common::MsgIcon, common::MsgButtons) override
        {
            whileOpen();
            return common::MsgAnswer::Ok;
        }
        std::optional<QString> openFile(const QString &, const QString &, const QString &) override
        {
            whileOpen();
            return std::nullopt;
        }
        std::optional<QString> saveFile(const QString &, const QString &, const QString &) override
        {
            whileOpen();
            return std::nullopt;
        }
        bool open(const QUrl &) override
        {
            whileOpen();
            return false;
        }
    } services;
    services.whileOpen = tryToEnter;
    common::setMessageService(&services);
    common::setFileChooser(&services);
    common::setDocumentOpener(&services);
    const auto showAll = [] {
        common::showMessage(QStringLiteral("Aviso"), QStringLiteral("texto"));
        common::fileChooser().openFile(QString(), QString(), QString());
        common::fileChooser().saveFile(QString(), QString(), QString());
        common::documents().open(QUrl(QStringLiteral("https://example.org/")));
    };
    {
        const BrickExchange console;
        showAll();
    }
    EXPECT_EQ(entered, std::vector<bool>(4, false));
    entered.clear();
    showAll();
    EXPECT_EQ(entered, std::vector<bool>(4, true)) << "outside an exchange nothing is held";
    common::setMessageService(nullptr);
    common::setFileChooser(nullptr);
    common::setDocumentOpener(nullptr);
}
