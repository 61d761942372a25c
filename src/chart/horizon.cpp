// The horizon mask: on fields at least 180 degrees wide, the circle of all
// points 90 degrees from the centre in light green, and everything outside it
// blanked by four flood fills from the chart's corners.
#include "chart/horizon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "chart/projection.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/status_line.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr float kNarrowestMaskedField = 180.0f;
constexpr float kHorizonDistanceDeg = 90.0f;
constexpr float kZeroDenominator = 1E-10f;  // stands in for a denominator of exactly 0
constexpr int kHorizonColour = 10;          // the circle, and the border of the fills
constexpr int kMaskColour = 0;
constexpr int kProgressColour = 2;
constexpr double kOverheadMarginPx = 4;

struct Seed {
    int x, y;
};
// One seed in each corner region outside the circle, filled in this order.
constexpr std::array<Seed, 4> kFillSeeds{{{2, 2}, {2, 323}, {638, 2}, {638, 323}}};

const std::string kRefusal = std::string("Set WIDTH to >= 180") + kCharDegree;
const std::string kProgress = "Plotting Horizon ...";

// The projected distance of a point 90 degrees from the centre: the point at
// declination 0 and hour-angle difference 0 seen from the pole. In single
// precision it comes to 2 x plotScale.
float horizonRadius(const ChartState& s) {
    const float cos0 = std::cos(0.0f);
    const float dec0 = kHorizonDistanceDeg * s.degToRad;
    float denominator = std::cos(dec0) * cos0 + 1.0f;
    if (denominator == 0.0f) denominator = kZeroDenominator;
    const float k = 2.0f / denominator;
    return plotScaleOf(s) * k * std::sin(dec0) * cos0;
}

}  // namespace

void plotHorizon(Program& p) {
    const ChartState& s = p.state;
    ScreenServices& screen = p.screen;
    clearStatusLine(p);
    if (!(s.fieldWidthDeg >= kNarrowestMaskedField)) {
        screen.setTextColour(kMessageColour);
        screen.writeText(kRefusal, false);
        return;
    }
    screen.setTextColour(kProgressColour);
    screen.writeText(kProgress, false);
    drawHorizonMask(p);
    clearStatusLine(p);
    showColourSlots(p);
}

void drawHorizonMask(Program& p) {
    const ChartState& s = p.state;
    if (!(s.fieldWidthDeg >= kNarrowestMaskedField)) return;
    ScreenServices& screen = p.screen;
    const float radius = horizonRadius(s);
    // The chart area above the status band; it stays the viewport afterwards.
    screen.setViewport(0, 0, chartRightPixel(s), chartBottomPixel(s));
    screen.drawCircle(s.centreX, s.centreY, radius, kHorizonColour);
    for (const Seed& seed : kFillSeeds)
        screen.floodFill(seed.x, seed.y, kMaskColour, kHorizonColour);
}

// The circle's vertical radius is r x kCircleAspect around the row centreY
// rounds to, and r = 2 x plotScale = 2 x scaleNumerator x screenWidth / width.
float overheadWidthDeg(const ChartState& s) {
    const double centreRow = roundToInt(s.centreY);
    const double room = std::min(centreRow, plotMaxYOf(s) - centreRow) - kOverheadMarginPx;
    const double widestRadius = room / kCircleAspect;
    const double width = 2.0 * s.scaleNumerator * s.screenWidth / widestRadius;
    return static_cast<float>(std::ceil(width));
}

}  // namespace caelomap
