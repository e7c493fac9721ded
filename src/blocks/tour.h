#pragma once
// The path recorder's rules, in twips: a route of straight segments snapped to eight
// directions, with the front light switched on and off between them, and the TourCode
// a path block carries for the code generator.
#include "program/grafo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace blocks {

// Segments a route may have; light events do not count.
constexpr int kTourMaxSegments = 20;
// Steps the list holds, segments and light events together.
constexpr int kTourMaxSteps = 250;
// Steps a path block carries: the TourCode has room for 16 after its zoom byte.
constexpr int kTourCodeSteps = 16;
// A tenth of a second of driving for every 84 twips drawn.
constexpr int kTwipsPerTenth = 84;

// The drawing area shpLimits and the start mark shpBeginPoint, in twips.
constexpr int kTourAreaWidth = 10815;
constexpr int kTourAreaHeight = 6735;
constexpr int kTourBeginLeft = 5160;
constexpr int kTourBeginTop = 3720;
constexpr int kTourMarkSize = 255;

// &HBBGGRR: blue while the light is on, black while it is off.
constexpr uint32_t kTourLightOn = 0xFF0000u;
constexpr uint32_t kTourLightOff = 0x000000u;
constexpr uint32_t kTourBandColour = 0xC0C0C0u;

enum TourLightCode : int16_t { TourSegment = 0, TourLuzOff = 1, TourLuzOn = 2 };
// The turn code of a light event, which does not move.
constexpr uint8_t kTourLightTurn = 18;

struct TourStep {
    int16_t Tenths = 0;
    int16_t Heading = 0;
    int16_t LightCode = TourSegment;
    bool operator==(const TourStep &) const = default;
};

struct TourPoint {
    float x = 0;
    float y = 0;
    bool operator==(const TourPoint &) const = default;
};

// Where a segment drawn from `from` towards the mouse at `mouse` ends: vertical, horizontal
// or diagonal, in single precision.
TourPoint snapTour(TourPoint from, TourPoint mouse);
// The heading of a segment from its end's offsets; no offset keeps `previous`.
int16_t headingFromSigns(float dx, float dy, int16_t previous);
// The direction `Actual` relative to a vehicle heading `Last`, both in degrees; 0 for a
// `Last` that is no multiple of 45 in 0..315.
int16_t RelativeAngle(int16_t Last, int16_t Actual);
// A segment's length, rounded to whole twips (halves to even).
int tourLength(TourPoint a, TourPoint b);
// The tenths of a segment of that many whole twips.
int tourTenths(int lengthTw);

// The zoom list's items, and the factor each gives the tenths.
QStringList tourZoomItems();
// The title as the text box keeps it: printable Windows-1252 characters, at most 8.
QString cleanTourTitle(const QString &text);
QString defaultTourTitle();

// lblMemMonitor: "Pasos: " and the count in the spaced form; "/20" once a step exists.
QString tourStepsText(int steps, bool withLimit);
// lblDistancia: the time of a segment of that many whole twips, in seconds.
QString tourTimeText(int lengthTw, const QString &decimalPoint);
// lblLuz.
QString tourLightText(uint32_t lightColour);

// The TourCode of a list of at most 16 steps, after the zoom item 0..2; blanks fill it.
program::PayloadBytes encodeTourCode(int zoom, const std::vector<TourStep> &steps);

// One line of the canvas: a fixed segment, or the rubber band that follows the mouse.
struct TourLine {
    TourPoint from;
    TourPoint to;
    uint32_t colour = kTourBandColour;
    bool fixed = false;
    bool visible = true;
};

// The recorder's state, as its load leaves it, and what each event does to it.
class TourModel {
public:
    TourModel();

    // "Borrar Recorrido" and the load: no step, light on, drawing, the band at the start.
    void clear();
    // A mouse move over the window: the band follows it while drawing.
    void moveTo(TourPoint mouse);
    // A left click: fixes the band, snapped at the click, when the click and the band's end
    // both lie inside the area, while drawing and below 20 segments. Whether it did.
    bool fixSegment(TourPoint mouse);
    // "Terminar Recorrido": the band goes, the end mark shows, drawing ends.
    void endTour();
    // "Apagar Luz" and "Encender Luz": a light event when the light changes, after the first
    // step and while the list has room; whether a step was added.
    bool switchLight(bool on);
    // OK with more than 16 steps asks first; then the list is cut to 16.
    bool tooLong() const { return int(steps_.size()) > kTourCodeSteps; }
    void cutToCode();

    // Strictly inside shpLimits.
    static bool inside(TourPoint p);
    static TourPoint beginCentre();

    float TourLastX() const { return last_.x; }
    float TourLastY() const { return last_.y; }
    uint32_t TourLightColor() const { return light_; }
    bool TourDrawing() const { return drawing_; }
    int TourSteps() const { return segments_; }
    int16_t Heading() const { return heading_; }
    const std::vector<TourStep> &steps() const { return steps_; }
    // LineTour(0) .. LineTour(TourSteps): the fixed segments, then the band.
    const std::vector<TourLine> &lines() const { return lines_; }
    const TourLine &band() const { return lines_.back(); }
    // The band's length in whole twips.
    int bandLength() const { return tourLength(band().from, band().to); }
    // shpEndPoint while it shows: its top-left corner and its fill.
    struct EndMark {
        TourPoint at;
        uint32_t colour;
    };
    std::optional<EndMark> endMark() const { return endMark_; }

    QString stepsText() const;
    QString lightText() const { return tourLightText(light_); }
    // The time label: the band's time at the last move that showed it.
    QString timeText(const QString &decimalPoint) const;

private:
    void newBand();
    void appendStep(TourStep s);

    TourPoint last_;
    uint32_t light_ = kTourLightOn;
    bool drawing_ = true;
    int segments_ = 0;
    int16_t heading_ = 0;
    std::optional<int> shownLength_;
    std::vector<TourStep> steps_;
    std::vector<TourLine> lines_;
    std::optional<EndMark> endMark_;
};

} // namespace blocks
