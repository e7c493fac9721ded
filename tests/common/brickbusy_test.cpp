// One exchange with the brick at a time: nested steps of the exchange go on, whatever
// starts inside one of its waits is refused.
#include "common/brickbusy.h"

#include <QObject>

#include <gtest/gtest.h>

#include <vector>

using common::BrickExchange;
using common::ExchangeWait;

TEST(BrickExchange, StepsOfTheExchangeGoOnWhatStartsInItsWaitsIsRefused)
{
    std::vector<bool> told;
    common::setBrickBusyView([&](bool busy) { told.push_back(busy); });
    QObject window;
    {
        const BrickExchange build(&window);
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
