// The path recorder's rules without a window: snapping, headings, steps, the light
// events, the labels and the TourCode.
#include "blocks/tour.h"

#include <gtest/gtest.h>

using namespace blocks;
using program::PayloadBytes;

namespace {

TourPoint offset(TourPoint p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

// Draws a segment from the model's current end by (dx, dy) twips and fixes it.
bool draw(TourModel &m, float dx, float dy)
{
    const TourPoint mouse = offset(m.band().from, dx, dy);
    m.moveTo(mouse);
    return m.fixSegment(mouse);
}

std::vector<uint8_t> bytes(const PayloadBytes &p) { return {p.begin(), p.end()}; }

} // namespace

TEST(TourSnap, EightDirectionsFromTheStart)
{
    const struct {
        float dx, dy;
        float endDx, endDy;
        int heading;
    } cases[] = {
        {100, -1000, 0, -1000, 90},     // vertical
        {1000, 500, 1000, 0, 0},        // horizontal
        {600, 500, 600, 600, 315},      // diagonal down-right: the larger
        {-600, -500, -500, -500, 135},  // diagonal up-left: the smaller
        {600, -500, 600, -600, 45},     // up-right: always |dx|
        {-500, -600, -500, -500, 135},  // up-left: the smaller again
        {-600, 500, -500, 500, 225},    // down-left: always |dy|
        {400, 1000, 0, 1000, 270},      // 0.4 |dy| = |dx| is still vertical
        {900, 500, 900, 0, 0},          // 1.8 |dy| = |dx| is already horizontal
        {-900, 500, -900, 0, 180},
    };
    const TourPoint from = TourModel::beginCentre();
    for (const auto &c : cases) {
        const TourPoint end = snapTour(from, offset(from, c.dx, c.dy));
        EXPECT_EQ(end, offset(from, c.endDx, c.endDy)) << c.dx << ", " << c.dy;
        EXPECT_EQ(headingFromSigns(end.x - from.x, end.y - from.y, 999), c.heading) << c.dx << ", " << c.dy;
    }
    // No offset keeps the heading; the products are compared in single precision.
    EXPECT_EQ(headingFromSigns(0, 0, 45), 45);
    EXPECT_EQ(snapTour({0, 0}, {0.6f, 1.5f}), (TourPoint{0, 1.5f}));
}

TEST(TourSnap, RelativeAngle)
{
    const struct {
        int last, actual, relative;
    } cases[] = {{90, 0, 0},    {90, 90, 90},   {90, 180, 180}, {0, 270, 0},    {0, 90, 180},
                 {315, 0, 135}, {270, 315, 135}, {180, 0, 270}, {45, 0, 45},    {135, 45, 0},
                 {30, 90, 0},   {360, 90, 0},   {-45, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RelativeAngle(int16_t(c.last), int16_t(c.actual)), c.relative) << c.last << " -> " << c.actual;
}

TEST(TourSteps, TenthsAndTimeLabel)
{
    const struct {
        int length;
        int tenths;
        const char *dot, *comma;
    } cases[] = {{0, 0, "0", "0"},      {83, 0, "0", "0"},      {839, 9, "0.9", "0,9"},
                 {840, 10, "1", "1"},    {2099, 24, "2.4", "2,4"}, {9524, 113, "11.3", "11,3"}};
    for (const auto &c : cases) {
        EXPECT_EQ(tourTenths(c.length), c.tenths) << c.length;
        EXPECT_EQ(tourTimeText(c.length, QStringLiteral(".")), QStringLiteral("Tiempo (Segs): ") + c.dot);
        EXPECT_EQ(tourTimeText(c.length, QStringLiteral(",")), QStringLiteral("Tiempo (Segs): ") + c.comma);
    }
    // The length is rounded to whole twips before it is divided.
    EXPECT_EQ(tourLength({0, 0}, {0, 839.5f}), 840);
    EXPECT_EQ(tourLength({0, 0}, {0, 838.5f}), 838);

    // A segment of 839 twips straight up from the start, then one of 840 to the right.
    TourModel m;
    ASSERT_TRUE(draw(m, 0, -839));
    EXPECT_EQ(m.timeText(QStringLiteral(".")), QStringLiteral("Tiempo (Segs): 0.9"));
    ASSERT_TRUE(draw(m, 840, 0));
    EXPECT_EQ(m.timeText(QStringLiteral(".")), QStringLiteral("Tiempo (Segs): 1"));
    EXPECT_EQ(m.steps(), (std::vector<TourStep>{{9, 90, TourSegment}, {10, 0, TourSegment}}));
}

TEST(TourSteps, LabelTexts)
{
    EXPECT_EQ(tourStepsText(0, false), QStringLiteral("Pasos:  0"));
    EXPECT_EQ(tourStepsText(3, true), QStringLiteral("Pasos:  3/20"));
    EXPECT_EQ(tourStepsText(20, true), QStringLiteral("Pasos:  20/20"));
    EXPECT_EQ(tourLightText(kTourLightOn), QStringLiteral("Luz: Encendida"));
    EXPECT_EQ(tourLightText(kTourLightOff), QStringLiteral("Luz: Apagada"));
    EXPECT_EQ(tourZoomItems(), (QStringList{QStringLiteral("          1.0 X"), QStringLiteral("          1.5 X"),
                                            QStringLiteral("          2.0 X")}));

    TourModel m;
    EXPECT_EQ(m.stepsText(), QStringLiteral("Pasos:  0"));
    EXPECT_EQ(m.timeText(QStringLiteral(".")), QStringLiteral("Tiempo (Segs): "));
    EXPECT_EQ(m.lightText(), QStringLiteral("Luz: Encendida"));
}

TEST(TourSteps, TitleKeepsEightPrintableCharacters)
{
    const struct {
        const char *typed, *kept;
    } cases[] = {
        {"Camino 1", "Camino 1"},
        {"Camino 12345", "Camino 1"},
        {"Vuelta\r\n;NOP", "Vuelta;N"},
        {"a\tb\x7f" "c", "abc"},
        {"Señal €", "Señal €"},
        {"日本 ruta", " ruta"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanTourTitle(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
    EXPECT_EQ(cleanTourTitle(QString(QChar(0x81)) + u'x'), QStringLiteral("x"));
}

TEST(TourModelState, LoadState)
{
    TourModel m;
    EXPECT_EQ(m.TourLastX(), 5160);
    EXPECT_EQ(m.TourLastY(), 3720);
    EXPECT_EQ(m.TourLightColor(), kTourLightOn);
    EXPECT_TRUE(m.TourDrawing());
    EXPECT_EQ(m.TourSteps(), 0);
    EXPECT_TRUE(m.steps().empty());
    ASSERT_EQ(m.lines().size(), 1u);
    // The band starts at the centre of the start mark, even before the mouse moves.
    EXPECT_EQ(m.band().from, (TourPoint{5287.5f, 3847.5f}));
    EXPECT_EQ(m.band().to, m.band().from);
    EXPECT_FALSE(m.endMark());
}

TEST(TourModelState, SegmentsFollowTheLastEnd)
{
    TourModel m;
    ASSERT_TRUE(draw(m, 0, -1680));
    EXPECT_EQ(m.TourLastX(), 5287.5f);
    EXPECT_EQ(m.TourLastY(), 3847.5f - 1680);
    ASSERT_EQ(m.lines().size(), 2u);
    EXPECT_TRUE(m.lines()[0].fixed);
    EXPECT_EQ(m.lines()[0].colour, kTourLightOn);
    EXPECT_FALSE(m.band().fixed);
    EXPECT_EQ(m.band().from, (TourPoint{m.TourLastX(), m.TourLastY()}));
    EXPECT_EQ(m.stepsText(), QStringLiteral("Pasos:  1/20"));

    // A click without a move adds a segment of no time in the previous heading.
    ASSERT_TRUE(m.fixSegment({m.TourLastX(), m.TourLastY()}));
    EXPECT_EQ(m.steps().back(), (TourStep{0, 90, TourSegment}));
    EXPECT_EQ(m.TourSteps(), 2);
}

TEST(TourModelState, OutsideTheAreaNothingIsFixed)
{
    TourModel m;
    // The mouse leaves the area: the band hides, the time label keeps its last text.
    m.moveTo(offset(m.band().from, 0, -840));
    EXPECT_TRUE(m.band().visible);
    m.moveTo({5287.5f, -10});
    EXPECT_FALSE(m.band().visible);
    EXPECT_EQ(m.timeText(QStringLiteral(".")), QStringLiteral("Tiempo (Segs): 1"));
    EXPECT_FALSE(m.fixSegment({5287.5f, -10}));

    // A diagonal whose snapped end falls outside, clicked with the mouse inside: not taken.
    const TourPoint mouse{10000, 100};
    m.moveTo(mouse);
    ASSERT_TRUE(TourModel::inside(mouse));
    EXPECT_FALSE(m.band().visible);
    EXPECT_FALSE(m.fixSegment(mouse));
    EXPECT_TRUE(m.steps().empty());
    EXPECT_EQ(m.TourSteps(), 0);

    // The border itself is outside.
    EXPECT_FALSE(TourModel::inside({0, 100}));
    EXPECT_FALSE(TourModel::inside({100, kTourAreaHeight}));
    EXPECT_TRUE(TourModel::inside({kTourAreaWidth - 1, kTourAreaHeight - 1}));
}

TEST(TourModelState, TwentySegmentsAtMost)
{
    TourModel m;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(draw(m, i % 2 ? 0 : 84, i % 2 ? 84 : 0)) << i;
    EXPECT_EQ(m.stepsText(), QStringLiteral("Pasos:  20/20"));
    EXPECT_FALSE(draw(m, 84, 0));
    EXPECT_EQ(m.TourSteps(), 20);
    EXPECT_EQ(m.steps().size(), 20u);
    // The band still follows the mouse, and light events still count as steps.
    m.moveTo(offset(m.band().from, 0, -168));
    EXPECT_EQ(m.band().to, offset(m.band().from, 0, -168));
    EXPECT_TRUE(m.switchLight(false));
    EXPECT_EQ(m.steps().size(), 21u);
    EXPECT_EQ(m.stepsText(), QStringLiteral("Pasos:  20/20"));
}

TEST(TourModelState, LightEvents)
{
    TourModel m;
    // Before the first segment nothing changes, not even the light.
    EXPECT_FALSE(m.switchLight(false));
    EXPECT_EQ(m.TourLightColor(), kTourLightOn);
    EXPECT_TRUE(m.steps().empty());

    ASSERT_TRUE(draw(m, 840, 0));
    EXPECT_FALSE(m.switchLight(true)); // already on: no step
    EXPECT_TRUE(m.switchLight(false));
    EXPECT_FALSE(m.switchLight(false)); // twice in a row: one step
    EXPECT_EQ(m.TourLightColor(), kTourLightOff);
    EXPECT_EQ(m.lightText(), QStringLiteral("Luz: Apagada"));
    ASSERT_TRUE(draw(m, 0, 840));
    EXPECT_EQ(m.lines()[1].colour, kTourLightOff);
    EXPECT_TRUE(m.switchLight(true));
    EXPECT_EQ(m.steps(), (std::vector<TourStep>{{10, 0, TourSegment},
                                                {1, 0, TourLuzOff},
                                                {10, 270, TourSegment},
                                                {1, 270, TourLuzOn}}));
    EXPECT_EQ(m.TourSteps(), 2);
}

TEST(TourModelState, AFullListTakesNoFurtherLightEvent)
{
    TourModel m;
    ASSERT_TRUE(draw(m, 840, 0));
    bool on = false;
    while (m.switchLight(on))
        on = !on;
    EXPECT_EQ(m.steps().size(), size_t(kTourMaxSteps));
    // The refused event leaves the light as the list has it, and no segment is taken either.
    EXPECT_EQ(m.TourLightColor(), on ? kTourLightOff : kTourLightOn);
    EXPECT_FALSE(draw(m, 840, 0));
    EXPECT_EQ(m.steps().size(), size_t(kTourMaxSteps));
}

TEST(TourModelState, EndAndClear)
{
    TourModel m;
    ASSERT_TRUE(draw(m, 0, -840));
    m.switchLight(false);
    m.endTour();
    EXPECT_FALSE(m.TourDrawing());
    EXPECT_FALSE(m.band().visible);
    ASSERT_TRUE(m.endMark());
    EXPECT_EQ(m.endMark()->at, (TourPoint{m.TourLastX() - 127.5f, m.TourLastY() - 127.5f}));
    EXPECT_EQ(m.endMark()->colour, kTourLightOff);
    // Ended: moves and clicks no longer act, light events still do.
    const TourLine band = m.band();
    EXPECT_FALSE(draw(m, 840, 0));
    EXPECT_EQ(m.band().to, band.to);
    EXPECT_TRUE(m.switchLight(true));

    m.clear();
    EXPECT_TRUE(m.TourDrawing());
    EXPECT_EQ(m.TourSteps(), 0);
    EXPECT_TRUE(m.steps().empty());
    EXPECT_EQ(m.lines().size(), 1u);
    EXPECT_EQ(m.TourLightColor(), kTourLightOn);
    EXPECT_EQ(m.TourLastX(), 5160);
    EXPECT_EQ(m.band().from, TourModel::beginCentre());
    EXPECT_EQ(m.band().to, TourModel::beginCentre());
    EXPECT_FALSE(m.endMark());
    EXPECT_EQ(m.stepsText(), QStringLiteral("Pasos:  0"));
}

TEST(TourCode, WorkedExample)
{
    // Up 20 tenths, right 10, light off, down 5: zoom 1.0 X.
    TourModel m;
    ASSERT_TRUE(draw(m, 0, -1680));
    ASSERT_TRUE(draw(m, 840, 0));
    ASSERT_TRUE(m.switchLight(false));
    ASSERT_TRUE(draw(m, 0, 420));
    EXPECT_EQ(m.steps(), (std::vector<TourStep>{{20, 90, TourSegment},
                                                {10, 0, TourSegment},
                                                {1, 0, TourLuzOff},
                                                {5, 270, TourSegment}}));
    std::vector<uint8_t> expected = {0, 20, 12, 10, 10, 10, 10, 1, 18, 11, 5, 10, 10};
    expected.resize(64, ' ');
    EXPECT_EQ(bytes(encodeTourCode(0, m.steps())), expected);
}

TEST(TourCode, TurnsZoomAndFill)
{
    // The first step is absolute (a vehicle facing up), the later ones relative.
    const struct {
        int first, second;
        uint8_t firstCode, secondCode;
    } cases[] = {{0, 0, 10, 12},   {90, 90, 12, 12},  {180, 0, 14, 16},  {270, 180, 16, 10},
                 {45, 135, 11, 14}, {315, 0, 17, 13}, {225, 45, 15, 16}, {135, 270, 13, 15}};
    for (const auto &c : cases) {
        const PayloadBytes p = encodeTourCode(2, {{3, int16_t(c.first), TourSegment},
                                                  {4, int16_t(c.second), TourSegment}});
        EXPECT_EQ(p[0], 2);
        EXPECT_EQ(p[2], c.firstCode) << c.first;
        EXPECT_EQ(p[5], c.secondCode) << c.first << " -> " << c.second;
        EXPECT_EQ(p[7], ' ');
    }
    std::vector<uint8_t> empty(64, ' ');
    empty[0] = 1;
    EXPECT_EQ(bytes(encodeTourCode(1, {})), empty);
}

TEST(TourCode, SeventeenStepsAreCutToSixteen)
{
    TourModel m;
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(draw(m, i % 2 ? 0 : 168, i % 2 ? 168 : 0));
    EXPECT_TRUE(m.tooLong());
    m.cutToCode();
    EXPECT_FALSE(m.tooLong());
    ASSERT_EQ(m.steps().size(), 16u);
    const PayloadBytes p = encodeTourCode(0, m.steps());
    // 1 + 48 meaningful characters, the rest blanks.
    EXPECT_EQ(p[46], 2);
    EXPECT_EQ(p[47], 10);
    EXPECT_EQ(p[48], 10);
    for (int i = 49; i < 64; ++i)
        EXPECT_EQ(p[i], ' ') << i;
    // 16 steps are not too long; the light step counts towards them.
    TourModel n;
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(draw(n, 0, i % 2 ? 168 : -168));
    EXPECT_FALSE(n.tooLong());
    n.switchLight(false);
    EXPECT_FALSE(n.tooLong());
    n.switchLight(true);
    EXPECT_TRUE(n.tooLong());
}
