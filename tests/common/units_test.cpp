#include "common/units.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace common;

TEST(Units, TwipsToPixels)
{
    EXPECT_EQ(twipsToPx(0), 0);
    EXPECT_EQ(twipsToPx(15), 1);
    EXPECT_EQ(twipsToPx(3000), 200);
    EXPECT_EQ(twipsToPx(1455), 97);
    EXPECT_EQ(twipsToPx(22), 1);  // 1.47
    EXPECT_EQ(twipsToPx(23), 2);  // 1.53
    EXPECT_EQ(pxToTwips(97), 1455);
    EXPECT_EQ(twipsRect(1200, 380, 300, 150), QRect(80, 25, 20, 10));
}

// Placements are computed in twips and may fall between pixels (a sixth of a width).
TEST(Units, PlacementsHalveToEven)
{
    EXPECT_EQ(twipsToPx(QPointF(7.5, 22.5)), QPoint(0, 2));     // 0.5, 1.5
    EXPECT_EQ(twipsToPx(QPointF(37.5, 2000.0)), QPoint(2, 133)); // 2.5, 133.33
    EXPECT_EQ(twipsToPx(QPointF(-22.5, -7.4)), QPoint(-2, 0));  // a tall dialog's Top goes negative
}

TEST(Units, BlueGreenRedColours)
{
    EXPECT_EQ(bgrColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(bgrColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(bgrColor(0x00C0FF), QColor(255, 192, 0));
    EXPECT_EQ(toBgr(QColor(255, 192, 0)), 0x00C0FFu);
    // The scheme colours are not read as blue-green-red.
    EXPECT_EQ(bgrColor(kScrollBarColour), QGuiApplication::palette().color(QPalette::Mid));
    EXPECT_EQ(bgrColor(kDesktopColour), QGuiApplication::palette().color(QPalette::Dark));
    EXPECT_NE(bgrColor(kScrollBarColour), bgrColor(kDesktopColour));
}
