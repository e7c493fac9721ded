#include "blocks/tour.h"

#include "common/codepage.h"
#include "common/numbers.h"

#include <QtGlobal>

#include <cmath>

namespace blocks {

using program::PayloadBytes;

namespace {

constexpr int kTitleLength = 8;

float signOf(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// A product rounded to single precision, as the snap compares them.
float single(double factor, float v) { return static_cast<float>(factor * static_cast<double>(v)); }

uint8_t turnCode(int16_t relative) { return static_cast<uint8_t>(relative / 45 + 10); }

} // namespace

TourPoint snapTour(TourPoint from, TourPoint mouse)
{
    const float dx = mouse.x - from.x;
    const float dy = mouse.y - from.y;
    const float adx = std::fabs(dx);
    const float ady = std::fabs(dy);
    if (single(0.4, ady) >= adx)
        return {from.x, mouse.y};
    if (single(1.8, ady) <= adx)
        return {mouse.x, from.y};
    // Signed, not by magnitude: up-right always takes |dx|, down-left always |dy|.
    const float m = dx > dy ? adx : ady;
    return {from.x + signOf(dx) * m, from.y + signOf(dy) * m};
}

int16_t headingFromSigns(float dx, float dy, int16_t previous)
{
    // Screen directions: y grows downwards, so "up" is a negative dy.
    static constexpr int16_t table[3][3] = {
        // dy < 0, dy == 0, dy > 0
        {135, 180, 225}, // dx < 0
        {90, -1, 270},   // dx == 0
        {45, 0, 315},    // dx > 0
    };
    const int16_t h = table[int(signOf(dx)) + 1][int(signOf(dy)) + 1];
    return h < 0 ? previous : h;
}

int16_t RelativeAngle(int16_t Last, int16_t Actual)
{
    if (Last < 0 || Last > 315 || Last % 45 != 0)
        return 0;
    int r = Actual - Last + 90;
    while (r >= 360)
        r -= 360;
    while (r < 0)
        r += 360;
    return static_cast<int16_t>(r);
}

int tourLength(TourPoint a, TourPoint b)
{
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return static_cast<int>(common::roundHalfEven(std::sqrt(dx * dx + dy * dy)));
}

int tourTenths(int lengthTw) { return lengthTw / kTwipsPerTenth; }

QStringList tourZoomItems()
{
    return {QStringLiteral("          1.0 X"), QStringLiteral("          1.5 X"), QStringLiteral("          2.0 X")};
}

QString cleanTourTitle(const QString &text)
{
    // The title ends up on a comment line of the generated source and in the program
    // file: a line end would split the comment, a character without a byte would be lost.
    QString kept;
    for (const QChar c : text) {
        unsigned char byte = 0;
        if (c.isPrint() && common::charToAnsi(c, byte))
            kept += c;
    }
    return kept.left(kTitleLength);
}

QString defaultTourTitle() { return QStringLiteral("Camino 1"); }

QString tourStepsText(int steps, bool withLimit)
{
    QString t = QStringLiteral("Pasos: ") + common::spaced(steps);
    if (withLimit)
        t += QStringLiteral("/") + common::plain(kTourMaxSegments);
    return t;
}

QString tourTimeText(int lengthTw, const QString &decimalPoint)
{
    return QStringLiteral("Tiempo (Segs): ") + common::plainDecimal(tourTenths(lengthTw) * 0.1, decimalPoint);
}

QString tourLightText(uint32_t lightColour)
{
    return lightColour == kTourLightOff ? QStringLiteral("Luz: Apagada") : QStringLiteral("Luz: Encendida");
}

PayloadBytes encodeTourCode(int zoom, const std::vector<TourStep> &steps)
{
    Q_ASSERT(zoom >= 0 && zoom <= 2);
    Q_ASSERT(int(steps.size()) <= kTourCodeSteps);
    PayloadBytes p = program::blankPayload();
    p[0] = static_cast<uint8_t>(zoom);
    for (size_t k = 0; k < steps.size(); ++k) {
        const TourStep &s = steps[k];
        uint8_t turn;
        if (s.LightCode != TourSegment)
            turn = kTourLightTurn;
        else if (k == 0)
            // Relative to a vehicle that starts facing up.
            turn = turnCode(RelativeAngle(90, s.Heading));
        else
            turn = turnCode(RelativeAngle(steps[k - 1].Heading, s.Heading));
        p[1 + 3 * k] = static_cast<uint8_t>(s.Tenths);
        p[2 + 3 * k] = turn;
        p[3 + 3 * k] = static_cast<uint8_t>(10 + s.LightCode);
    }
    return p;
}

TourModel::TourModel() { clear(); }

TourPoint TourModel::beginCentre()
{
    return {kTourBeginLeft + kTourMarkSize / 2.0f, kTourBeginTop + kTourMarkSize / 2.0f};
}

bool TourModel::inside(TourPoint p)
{
    return 0 < p.x && p.x < kTourAreaWidth && 0 < p.y && p.y < kTourAreaHeight;
}

void TourModel::clear()
{
    light_ = kTourLightOn;
    steps_.clear();
    lines_.clear();
    last_ = {float(kTourBeginLeft), float(kTourBeginTop)};
    segments_ = 0;
    drawing_ = true;
    endMark_.reset();
    newBand();
}

void TourModel::newBand()
{
    // The band starts where the next segment will, and has no length until the mouse moves.
    const TourPoint from = segments_ == 0 ? beginCentre() : last_;
    lines_.push_back({from, from, kTourBandColour, false, true});
}

void TourModel::moveTo(TourPoint mouse)
{
    if (!drawing_)
        return;
    TourLine &b = lines_.back();
    b.to = snapTour(b.from, mouse);
    b.visible = inside(b.to);
    if (b.visible)
        shownLength_ = bandLength();
    heading_ = headingFromSigns(b.to.x - b.from.x, b.to.y - b.from.y, heading_);
}

bool TourModel::fixSegment(TourPoint mouse)
{
    moveTo(mouse);
    // A segment that would end outside the area is not taken: the route never leaves it unseen.
    if (!drawing_ || segments_ >= kTourMaxSegments || !inside(mouse) || !band().visible ||
        int(steps_.size()) >= kTourMaxSteps)
        return false;
    TourLine &b = lines_.back();
    last_ = b.to;
    b.fixed = true;
    b.colour = light_;
    appendStep({static_cast<int16_t>(tourTenths(bandLength())), heading_, TourSegment});
    ++segments_;
    newBand();
    return true;
}

void TourModel::endTour()
{
    lines_.back().visible = false;
    endMark_ = EndMark{{last_.x - kTourMarkSize / 2.0f, last_.y - kTourMarkSize / 2.0f}, light_};
    drawing_ = false;
}

bool TourModel::switchLight(bool on)
{
    if (steps_.empty())
        return false;
    const uint32_t colour = on ? kTourLightOn : kTourLightOff;
    const bool changes = light_ != colour;
    // A full list takes no further light event: the light stays as the list says.
    if (changes && int(steps_.size()) >= kTourMaxSteps)
        return false;
    if (changes)
        appendStep({1, steps_.back().Heading, static_cast<int16_t>(on ? TourLuzOn : TourLuzOff)});
    light_ = colour;
    return changes;
}

void TourModel::appendStep(TourStep s)
{
    Q_ASSERT(int(steps_.size()) < kTourMaxSteps);
    steps_.push_back(s);
}

void TourModel::cutToCode()
{
    if (tooLong())
        steps_.resize(kTourCodeSteps);
}

QString TourModel::stepsText() const { return tourStepsText(segments_, !steps_.empty()); }

QString TourModel::timeText(const QString &decimalPoint) const
{
    return shownLength_ ? tourTimeText(*shownLength_, decimalPoint) : QStringLiteral("Tiempo (Segs): ");
}

} // namespace blocks
