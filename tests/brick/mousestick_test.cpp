// The monitor's rules: the arrow pad and the MouseStick's directions, thresholds, the
// stop after the mouse rests, the pause and the move over the arrow pad's frame.
#include "brick/mousestick.h"

#include <gtest/gtest.h>

#include <optional>

using brick::MouseStick;
using Sent = std::optional<uint8_t>;

namespace {

// Each arrow button maps to one fixed byte, and Stop to zero. The MouseStick's ticks below send
// these same bytes for its four straight directions.
TEST(ArrowPad, BytesAreTheK3Layout)
{
    using A = brick::ArrowButton;
    EXPECT_EQ(brick::arrowPadByte(A::Up), 0x48);
    EXPECT_EQ(brick::arrowPadByte(A::Down), 0xA0);
    EXPECT_EQ(brick::arrowPadByte(A::Left), 0x40);
    EXPECT_EQ(brick::arrowPadByte(A::Right), 0x08);
    EXPECT_EQ(brick::arrowPadByte(A::Stop), 0x00);
}

// Where the pointer comes into the pad is where measuring starts: entering, at load or
// after leaving the pad, drives nothing; the move after it does.
TEST(MouseStick, EnteringThePadIsNoMove)
{
    MouseStick m;
    EXPECT_EQ(m.description(), QStringLiteral("Detenido"));
    EXPECT_EQ(m.pauseText(), QStringLiteral("Activo"));
    // This first move only sets the point the pad measures from. The four ticks after it pass with
    // no real move, so they send no byte and no stop.
    m.move(3000, 3000);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.tick(), std::nullopt) << i;
    EXPECT_EQ(m.description(), QStringLiteral("Detenido"));
    m.move(3150, 3000);
    EXPECT_EQ(m.tick(), Sent(0x08));

    // Leaving forgets the measuring point, so the next move counts as an entry again.
    m.leave();
    m.move(200, 4000); // back in far from where it left
    EXPECT_EQ(m.tick(), std::nullopt);
    EXPECT_EQ(m.description(), QStringLiteral("Ir Hacia La Derecha")) << "the last direction stands";
    // The move at 439 was tick one and the tick at 444 was tick two, so this is the third tick,
    // which sends the single stop.
    EXPECT_EQ(m.tick(), Sent(0x00)) << "the stop after the last real move still comes";
    // 200 twips up from the entry point (200, 4000) is past the threshold, so the stick drives
    // forward.
    m.move(200, 3800);
    EXPECT_EQ(m.tick(), Sent(0x48)) << "measured from where it came in";
}

// One offset in twips from the resting point, with the label and byte the next tick must give.
struct DirectionCase {
    float dx, dy;
    const char *text; // nullptr: no direction, the label as it was
    Sent byte;
};

// An axis counts only when its offset is over 100 in size. The two forward diagonals send the
// sideways byte, while the two backward diagonals have bytes of their own.
TEST(MouseStick, DirectionTableAndThreshold)
{
    const DirectionCase cases[] = {
        {150, 0, "Ir Hacia La Derecha", 0x08},
        {150, -150, "Ir Hacia La Derecha-Adelante", 0x08},
        {0, -150, "Ir Hacia Adelante", 0x48},
        {-150, -150, "Ir Hacia La Izquierda-Adelante", 0x40},
        {-150, 0, "Ir Hacia La Izquierda", 0x40},
        {-150, 150, "Ir Hacia La Izquierda-Atras", 0x80},
        {0, 150, "Ir Hacia Atras", 0xA0},
        {150, 150, "Ir Hacia La Derecha-Atras", 0x20},
        {150, 100, "Ir Hacia La Derecha", 0x08},   // exactly 100 twips is no move on that axis
        {100.5f, -90, "Ir Hacia La Derecha", 0x08},
        {100, 0, nullptr, std::nullopt},
        {-100, 100, nullptr, std::nullopt},
        {0, 0, nullptr, std::nullopt},
    };
    for (const DirectionCase &c : cases) {
        MouseStick m;
        m.move(2000, 2000);
        m.tick();
        m.tick(); // the pad at rest at (2000, 2000), driving towards it
        const QString before = m.description();
        m.move(2000 + c.dx, 2000 + c.dy);
        EXPECT_EQ(m.tick(), c.byte) << c.dx << ", " << c.dy;
        // With no axis past the threshold the label is left as it was.
        EXPECT_EQ(m.description(), c.text ? QString::fromUtf8(c.text) : before) << c.dx << ", " << c.dy;
    }
}

TEST(MouseStick, KeepsSendingWhileTheMouseKeepsMoving)
{
    MouseStick m;
    m.move(2000, 2000);
    m.tick();
    // Each tick that follows a further 150-twip move sends again, even when the byte is the same
    // as the last one.
    for (int i = 1; i <= 4; ++i) {
        m.move(2000 + 150.0f * i, 2000);
        EXPECT_EQ(m.tick(), Sent(0x08)) << i;
    }
}

TEST(MouseStick, StopsOnceOnTheThirdTickAfterTheLastMove)
{
    MouseStick m;
    m.move(2000, 2000);
    m.tick();
    m.move(2000, 1800);
    EXPECT_EQ(m.tick(), Sent(0x48));
    // The tick that sent the move counts as the first one after it.
    EXPECT_EQ(m.moveTicks(), 1);
    EXPECT_EQ(m.tick(), std::nullopt) << "still measuring, no move";
    EXPECT_EQ(m.description(), QStringLiteral("Ir Hacia Adelante"));
    EXPECT_EQ(m.tick(), Sent(0x00));
    EXPECT_EQ(m.description(), QStringLiteral("Detenido"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.tick(), std::nullopt) << "only once";
}

TEST(MouseStick, AClickStopsTheLabelAndSavesTheStop)
{
    MouseStick m;
    m.move(0, 0);
    m.move(150, 0);
    EXPECT_EQ(m.tick(), Sent(0x08));
    // The click sets the label to stopped at once and leaves no stop for the later ticks to send.
    m.click();
    EXPECT_EQ(m.description(), QStringLiteral("Detenido"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.tick(), std::nullopt) << i;
}

TEST(MouseStick, APausedPadFollowsButDrivesNothing)
{
    MouseStick m;
    m.move(0, 0);
    m.move(150, 0);
    m.tick();
    // Pausing while the stick drives sends the stop right away.
    EXPECT_EQ(m.dblClick(), Sent(0x00));
    EXPECT_EQ(m.pauseText(), QStringLiteral("Pausa"));
    EXPECT_FALSE(m.running());
    m.move(150, 300);
    EXPECT_EQ(m.tick(), std::nullopt);
    // While paused, moves still set the label and the timed stop still clears it, but no tick
    // sends a byte.
    EXPECT_EQ(m.description(), QStringLiteral("Ir Hacia Atras"));
    m.tick();
    EXPECT_EQ(m.tick(), std::nullopt) << "no stop while paused";
    EXPECT_EQ(m.description(), QStringLiteral("Detenido"));

    EXPECT_EQ(m.dblClick(), std::nullopt);
    EXPECT_EQ(m.pauseText(), QStringLiteral("Corriendo"));
    // After the resume, the offset is measured from (150, 300), so -150 on x drives left.
    m.move(0, 300);
    EXPECT_EQ(m.tick(), Sent(0x40));
}

TEST(MouseStick, LeavingForTheArrowPadStopsOnce)
{
    MouseStick m;
    // The first call with false after the pad was used sends one stop, and a second call sends
    // nothing. A call with true sends nothing, yet it still counts as the leave.
    EXPECT_EQ(m.arrowFrameMove(false), std::nullopt) << "the pad was not used yet";
    m.move(10, 10);
    EXPECT_EQ(m.arrowFrameMove(false), Sent(0x00));
    EXPECT_EQ(m.arrowFrameMove(false), std::nullopt);
    m.move(20, 20);
    EXPECT_EQ(m.arrowFrameMove(true), std::nullopt) << "with the Tovrask control no stop";
    EXPECT_EQ(m.arrowFrameMove(false), std::nullopt) << "the leaving was counted";
}

} // namespace
