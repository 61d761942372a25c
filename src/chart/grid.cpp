// The dotted equatorial grid: eleven declination circles (+75 to -75 degrees
// every 15) and twenty-four hour circles, projected around the centre of the
// last plot. Dots go only onto background pixels, so stars, lines and text
// stay. The keyboard is polled before each circle; Space stops the grid.
// The circles of one family step through the same angles, whose sines and
// cosines are therefore computed once per grid.
#include "chart/grid.h"

#include <cmath>
#include <string>
#include <vector>

#include "chart/projection.h"
#include "core/program.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

constexpr float kRadiansPerTenthHour = 0.0261845f;
constexpr float kTenthsPerCircle = 240.0f;
constexpr float kWidthPerStep = 120.0f;  // fieldWidthDeg / 120 gives the step
constexpr int kFirstDecCircle = 75;
constexpr int kLastDecCircle = -75;
constexpr int kDecCircleSpacing = 15;
constexpr float kHourCircleEnd = 75.0f;  // hour circles run from +75 to -75 degrees
constexpr int kHourCircleCount = 24;
constexpr int kGridColour = 1;        // dark blue
constexpr int kZeroCircleColour = 9;  // light blue: the equator and 0 h; also the labels
constexpr int kLabelColumn = 19;
constexpr int kNoticeColour = 1;  // "Plotting Grid ..." and its count
const KeyToken kStopKey = " ";

const std::string kPlottingGrid = "Plotting Grid ...";
const std::string kDegreeTail = std::string(1, kCharDegree) + "  ";
const std::string kHoursTail = " hours";

// Paints one grid point if it falls on the chart and on background.
void paintPoint(ScreenServices& screen, const GridFrame& frame, float sinD, float cosD, float sinDa,
                float cosDa, int colour) {
    int x = 0;
    int y = 0;
    if (!placeGridPoint(frame, sinD, cosD, sinDa, cosDa, x, y)) return;
    screen.plotPixelOnBackground(x, y, colour);
}

// One poll before a circle; true when Space asks the grid to stop. Any other
// key is taken and dropped.
bool stopRequested(Program& p) {
    p.state.keyText = p.screen.pollKeyBetweenSteps();
    return p.state.keyText == kStopKey;
}

void moveToLabel(Program& p) {
    p.screen.moveCursor(p.state.statusRow, kLabelColumn, false);
    p.screen.setTextColour(kZeroCircleColour);
}

void labelDecCircle(Program& p, int dec) {
    moveToLabel(p);
    p.screen.writeNumber("###", dec);
    p.screen.writeText(kDegreeTail, false);
}

void labelHourCircle(Program& p, int hour) {
    moveToLabel(p);
    p.screen.writeNumber("##", hour);
    p.screen.setTextColour(kNoticeColour);
    p.screen.writeText(kHoursTail, false);
}

int circleColour(int value) { return value == 0 ? kZeroCircleColour : kGridColour; }

// The sine and cosine of one step of a circle family's varying angle.
struct SinCos {
    float sin;
    float cos;
};

// The hour angles of the declination circles, u tenths of an hour apart from
// 0 to 240 - s. They are the same for all eleven circles, so their sines and
// cosines are computed once.
std::vector<SinCos> decCircleHourAngles(float ra0, float step) {
    std::vector<SinCos> angles;
    const float lastU = kTenthsPerCircle - step;
    for (float u = 0.0f; u <= lastU; u += step) {
        const float da = shortWayRound(u * kRadiansPerTenthHour - ra0);
        angles.push_back({std::sin(da), std::cos(da)});
    }
    return angles;
}

// The declinations of the hour circles, from +75 down to -75 degrees; the
// same for all twenty-four circles.
std::vector<SinCos> hourCircleDeclinations(float degToRad, float step) {
    std::vector<SinCos> declinations;
    for (float v = kHourCircleEnd; v >= -kHourCircleEnd; v -= step) {
        const float decRad = v * degToRad;
        declinations.push_back({std::sin(decRad), std::cos(decRad)});
    }
    return declinations;
}

// A circle of constant declination through the shared hour angles.
void drawDecCircle(Program& p, const GridFrame& frame, const std::vector<SinCos>& hourAngles,
                   int dec) {
    const int colour = circleColour(dec);
    const float decRad = static_cast<float>(dec) * p.state.degToRad;
    const float sinD = std::sin(decRad);
    const float cosD = std::cos(decRad);
    for (const SinCos& da : hourAngles)
        paintPoint(p.screen, frame, sinD, cosD, da.sin, da.cos, colour);
}

// A circle of constant right ascension through the shared declinations.
void drawHourCircle(Program& p, const GridFrame& frame, float ra0,
                    const std::vector<SinCos>& declinations, int hour) {
    const int colour = circleColour(hour);
    const float da = shortWayRound(static_cast<float>(hour) * kRadiansPerHour - ra0);
    const float sinDa = std::sin(da);
    const float cosDa = std::cos(da);
    for (const SinCos& d : declinations)
        paintPoint(p.screen, frame, d.sin, d.cos, sinDa, cosDa, colour);
}

// Both families of circles; returns early when Space is pressed.
void drawCircles(Program& p) {
    const ChartState& s = p.state;
    const float plotScale = plotScaleOf(s);
    const float ra0 = s.plottedRaHours * kRadiansPerHour;
    const float dec0 = s.plottedDecDeg * s.degToRad;
    const float step = s.fieldWidthDeg / kWidthPerStep;
    const GridFrame frame{2.0f * plotScale, std::sin(dec0), std::cos(dec0), s.aspectRatio,
                          s.centreX,        s.centreY,      plotMaxYOf(s)};

    const std::vector<SinCos> hourAngles = decCircleHourAngles(ra0, step);
    for (int dec = kFirstDecCircle; dec >= kLastDecCircle; dec -= kDecCircleSpacing) {
        if (stopRequested(p)) return;
        labelDecCircle(p, dec);
        drawDecCircle(p, frame, hourAngles, dec);
    }
    const std::vector<SinCos> declinations = hourCircleDeclinations(s.degToRad, step);
    for (int hour = 0; hour < kHourCircleCount; ++hour) {
        if (stopRequested(p)) return;
        labelHourCircle(p, hour);
        drawHourCircle(p, frame, ra0, declinations, hour);
    }
}

}  // namespace

void plotGrid(Program& p) {
    clearStatusLine(p);
    p.screen.setTextColour(kNoticeColour);
    p.screen.writeText(kPlottingGrid, false);
    drawCircles(p);
    clearStatusLine(p);
    showColourSlots(p);
}

}  // namespace caelomap
