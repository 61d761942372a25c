// The chart from the catalogue: bring the field into range, project every
// star around the field centre, store its pixel position for repaint,
// identification and figures, draw its glyph, then add the status fields, the
// grid, the first chart's finishing touches and the pending figure.
#include "chart/star_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "chart/chart_internal.h"
#include "chart/figures.h"
#include "chart/grid.h"
#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "furniture/title_screen.h"

namespace caelomap {
namespace {

constexpr Integer kWrappingMagLimit = 30;  // Del below 40 wraps round to 70
constexpr Integer kWrappedMagLimit = 70;
constexpr float kWidestField = 360.0f;
constexpr float kNarrowestField = 1.0f;
constexpr float kNorthPole = 90.0f;
constexpr float kSouthPole = -90.0f;
const std::string kPlotting = "Plotting ...";

// Entries 0 to starCount, in both tables.
void forgetScreenPositions(StarTable& stars) {
    const auto end = static_cast<std::ptrdiff_t>(stars.starCount) + 1;
    std::fill(stars.starScreenX.begin(), stars.starScreenX.begin() + end, kOffChart);
    std::fill(stars.starScreenY.begin(), stars.starScreenY.begin() + end, kOffChart);
}

// Each adjustment is one test, in this order: the right ascension is moved
// by 24 hours at most once each way.
void bringFieldIntoRange(ChartState& s) {
    if (s.magLimitCode == kWrappingMagLimit) s.magLimitCode = kWrappedMagLimit;
    if (s.fieldWidthDeg > kWidestField) s.fieldWidthDeg = kWidestField;
    if (s.fieldWidthDeg < kNarrowestField) s.fieldWidthDeg = kNarrowestField;
    if (s.centreRaHours >= kHoursPerDay) s.centreRaHours -= kHoursPerDay;
    if (s.centreRaHours < 0.0f) s.centreRaHours += kHoursPerDay;
    if (s.centreDecDeg > kNorthPole) s.centreDecDeg = kNorthPole;
    if (s.centreDecDeg < kSouthPole) s.centreDecDeg = kSouthPole;
}

void announcePlot(Program& p) {
    showModeFields(p);
    clearStatusLine(p);
    p.screen.setTextColour(kMessageColour);
    p.screen.writeText(kPlotting, false);
    p.screen.setTextColour(kPlainColour);
}

void drawBorder(Program& p) {
    p.screen.drawBox(0, 0, chartRightPixel(p.state), chartBottomPixel(p.state));
}

void movePointerHome(Program& p) {
    p.state.mouseM1 = kMouseMovePointer;
    p.state.mouseM3 = p.state.crossHomeX;
    p.state.mouseM4 = p.state.crossHomeY;
    callMouseDriver(p);
}

// The first chart after start-up or restart: the Big Dipper while DRAW mode
// is still on, then DRAW off, the title screen and a beep. With an observer
// the layers have drawn the figures and the horizon already, and a Dipper
// drawn after the mask would show below the horizon.
void finishFirstChart(Program& p) {
    ChartState& s = p.state;
    s.selectedConst = kBuiltInFigureKey;
    if (!p.observer) drawConstellationFigure(p);
    s.drawMode = -1;
    s.lineStartX = kPenUp;
    showTitleScreen(p);
    showModeFields(p);
    p.screen.beep();
    s.firstPass = 0;
}

}  // namespace

void plotChart(Program& p) {
    ChartState& s = p.state;
    s.lineStartX = kPenUp;
    p.screen.clearScreen();
    forgetScreenPositions(p.stars);
    s.crossX = s.crossHomeX;
    s.crossY = s.crossHomeY;
    bringFieldIntoRange(s);
    s.plottedRaHours = s.centreRaHours;
    s.plottedDecDeg = s.centreDecDeg;
    s.plottedWidthDeg = s.fieldWidthDeg;

    announcePlot(p);
    drawBorder(p);
    if (ChartLayer* stars = p.layers.find(LayerId::Stars)) stars->plot(p);

    clearStatusLine(p);
    showModeFields(p);
    showColourSlots(p);
    if (s.gridOn == 1) plotGrid(p);
    plotLayersAfterStars(p);
    if (s.mouseActive == 1) movePointerHome(p);
    if (s.firstPass == 1) finishFirstChart(p);
    if (s.figurePending == 1) drawPendingFigure(p);
}

void plotStars(Program& p) {
    ChartState& s = p.state;
    const float ra0 = kRadiansPerHour * s.centreRaHours;
    StarTable& stars = p.stars;
    const StarFrame frame = starFrameOf(s);
    s.starsPlotted = 0;
    const int count = stars.starCount;  // fixed for the whole plot
    for (int i = 1; i <= count; ++i) {
        const float da = shortWayRound(stars.starRa[i] - ra0);
        float x = 0.0f;
        float y = 0.0f;
        if (!placeStar(frame, stars.starSinDec[i], stars.starCosDec[i], std::sin(da), std::cos(da),
                       x, y)) {
            continue;
        }
        s.glyphX = roundToInt16(x);
        s.glyphY = roundToInt16(y);
        stars.starScreenX[i] = s.glyphX;
        stars.starScreenY[i] = s.glyphY;
        s.glyphMagCode = stars.starMagCode[i];
        s.glyphColour = stars.starColour[i];
        drawStarGlyph(p);
        ++s.starsPlotted;
    }
}

void plotLayersAfterStars(Program& p) {
    for (ChartLayer* layer : p.layers.afterStars()) {
        if (layer->shown(p)) layer->plot(p);
    }
}

void replotChart(Program& p) {
    hideCrosshair(p);
    plotChart(p);
    showCrosshair(p);
}

}  // namespace caelomap
