// The dotted equatorial grid: eleven declination circles (+75 to -75 degrees
// every 15) and twenty-four hour circles, projected around the centre of the
// last plot. Dots go only onto background pixels, so stars, lines and text
// stay. The keyboard is polled before each circle; Space stops the grid.
#include "chart/grid.h"

#include <cmath>
#include <string>

#include "chart/projection.h"
#include "control/program.h"
#include "control/status_line.h"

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
constexpr int kGridColour = 1;           // dark blue
constexpr int kZeroCircleColour = 9;     // light blue: the equator and 0 h; also the labels
constexpr int kLabelColumn = 19;
constexpr int kMessageColour = 1;
const KeyToken kStopKey = " ";

const std::string kPlottingGrid = "Plotting Grid ...";
const std::string kDegreeTail = std::string(1, kCharDegree) + "  ";
const std::string kHoursTail = " hours";

// Paints one grid point if it falls on the chart and on background.
void paintPoint(ScreenServices& screen, const GridFrame& frame, float sinD, float cosD,
                float sinDa, float cosDa, int colour) {
    int x = 0;
    int y = 0;
    if (!placeGridPoint(frame, sinD, cosD, sinDa, cosDa, x, y)) return;
    if (screen.readPixel(x, y) == 0) screen.plotPixel(x, y, colour);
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
    p.screen.setTextColour(kMessageColour);
    p.screen.writeText(kHoursTail, false);
}

int circleColour(int value) { return value == 0 ? kZeroCircleColour : kGridColour; }

// A circle of constant declination, stepped by s tenths of an hour.
void drawDecCircle(Program& p, const GridFrame& frame, float ra0, float step, int dec) {
    const int colour = circleColour(dec);
    const float decRad = static_cast<float>(dec) * p.state.degToRad;
    const float sinD = std::sin(decRad);
    const float cosD = std::cos(decRad);
    const float lastU = kTenthsPerCircle - step;
    for (float u = 0.0f; u <= lastU; u += step) {
        const float da = u * kRadiansPerTenthHour - ra0;
        paintPoint(p.screen, frame, sinD, cosD, std::sin(da), std::cos(da), colour);
    }
}

// A circle of constant right ascension from +75 down to -75 degrees.
void drawHourCircle(Program& p, const GridFrame& frame, float ra0, float step, int hour) {
    const int colour = circleColour(hour);
    const float da = static_cast<float>(hour) * kRadiansPerHour - ra0;
    const float sinDa = std::sin(da);
    const float cosDa = std::cos(da);
    for (float v = kHourCircleEnd; v >= -kHourCircleEnd; v -= step) {
        const float decRad = v * p.state.degToRad;
        paintPoint(p.screen, frame, std::sin(decRad), std::cos(decRad), sinDa, cosDa, colour);
    }
}

// Both families of circles; returns early when Space is pressed.
void drawCircles(Program& p) {
    const ChartState& s = p.state;
    const float plotScale = plotScaleOf(s);
    const float ra0 = s.plottedRaHours * kRadiansPerHour;
    const float dec0 = s.plottedDecDeg * s.degToRad;
    const float step = s.fieldWidthDeg / kWidthPerStep;
    const GridFrame frame{2.0f * plotScale, std::sin(dec0), std::cos(dec0), s.aspectRatio,
                          s.centreX, s.centreY, plotMaxYOf(s)};

    for (int dec = kFirstDecCircle; dec >= kLastDecCircle; dec -= kDecCircleSpacing) {
        if (stopRequested(p)) return;
        labelDecCircle(p, dec);
        drawDecCircle(p, frame, ra0, step, dec);
    }
    for (int hour = 0; hour < kHourCircleCount; ++hour) {
        if (stopRequested(p)) return;
        labelHourCircle(p, hour);
        drawHourCircle(p, frame, ra0, step, hour);
    }
}

}  // namespace

void plotGrid(Program& p) {
    clearStatusLine(p);
    p.screen.setTextColour(kMessageColour);
    p.screen.writeText(kPlottingGrid, false);
    drawCircles(p);
    clearStatusLine(p);
    showColourSlots(p);
}

}  // namespace caelomap
