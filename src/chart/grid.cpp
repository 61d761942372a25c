// The dotted equatorial grid: eleven declination circles (+75 to -75 degrees
// every 15) and twenty-four hour circles, projected around the centre of the
// last plot. Dots go only onto background pixels, so stars, lines and text
// stay. The keyboard is polled before each circle; Space stops the grid.
// The circles of one family step through the same angles, whose sines and
// cosines are therefore computed once per field and kept (GridTables).
#include "chart/grid.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chart/projection.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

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
// Grid points projected together: a row of table entries.
constexpr std::size_t kGridLanes = 16;

const std::string kPlottingGrid = "Plotting Grid ...";
const std::string kDegreeTail = std::string(1, kCharDegree) + "  ";
const std::string kHoursTail = " hours";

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

// The tables are padded with NaN (which places nowhere) to whole rows of
// kGridLanes.
void padToWholeRows(GridAngleTable& table) {
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    while (table.sin.size() % kGridLanes != 0) {
        table.sin.push_back(nowhere);
        table.cos.push_back(nowhere);
    }
}

void add(GridAngleTable& table, float angle) {
    table.sin.push_back(std::sin(angle));
    table.cos.push_back(std::cos(angle));
}

// Starts `table` again for (start, step); false when it already holds them.
bool startAgain(GridAngleTable& table, float start, float step) {
    if (table.step == step && table.start == start && step != 0) return false;
    table.sin.clear();
    table.cos.clear();
    table.start = start;
    table.step = step;
    return true;
}

// The hour angles of the declination circles, u tenths of an hour apart from
// 0 to 240 - s. They are the same for all eleven circles and every grid on
// the same centre and width, so their sines and cosines are computed once.
const GridAngleTable& decCircleHourAngles(GridAngleTable& angles, float ra0, float step) {
    if (!startAgain(angles, ra0, step)) return angles;
    const float lastU = kTenthsPerCircle - step;
    for (float u = 0.0f; u <= lastU; u += step)
        add(angles, shortWayRound(u * kRadiansPerTenthHour - ra0));
    padToWholeRows(angles);
    return angles;
}

// The declinations of the hour circles, from +75 down to -75 degrees; the
// same for all twenty-four circles and every grid of the same width.
const GridAngleTable& hourCircleDeclinations(GridAngleTable& declinations, float degToRad,
                                             float step) {
    if (!startAgain(declinations, degToRad, step)) return declinations;
    for (float v = kHourCircleEnd; v >= -kHourCircleEnd; v -= step) add(declinations, v * degToRad);
    padToWholeRows(declinations);
    return declinations;
}

// The pixels of one row of kGridLanes points, skipped ones off the screen.
struct GridRow {
    std::array<std::int32_t, kGridLanes> x;
    std::array<std::int32_t, kGridLanes> y;
};

// Which of the two families a circle belongs to: on a declination circle
// the declination is fixed and the shared table holds the hour angles, on an
// hour circle the other way round.
enum class CircleFamily { Declination, Hour };

// One circle through its shared table, a row at a time: the row is projected
// in one branch-free loop, then painted if any of its points was placed.
// Within a circle the order of painting does not matter, as every dot has
// the circle's colour and goes only onto background.
//
// On a narrow field most rows lie wholly left or right of the chart: a first
// pass over the row's horizontal offsets, with a pixel to spare on either
// side, skips them before their vertical placement is computed.
template <CircleFamily kFamily>
bool rowMayReachTheChart(const GridFrame& frame, const float* tableSin, const float* tableCos,
                         float fixedSin, float fixedCos) {
    constexpr bool kDeclinationFixed = kFamily == CircleFamily::Declination;
    std::int32_t within = 0;
    for (std::size_t i = 0; i < kGridLanes; ++i) {
        const float sinD = kDeclinationFixed ? fixedSin : tableSin[i];
        const float cosD = kDeclinationFixed ? fixedCos : tableCos[i];
        const float sinDa = kDeclinationFixed ? tableSin[i] : fixedSin;
        const float cosDa = kDeclinationFixed ? tableCos[i] : fixedCos;
        const float offsetX = gridOffsetX(frame, sinD, cosD, sinDa, cosDa);
        within |= static_cast<std::int32_t>((offsetX >= -frame.centreX - 3.0f) &
                                            (offsetX <= frame.centreX));
    }
    return within != 0;
}

template <CircleFamily kFamily>
void drawCircle(ScreenServices& screen, const GridFrame& frame, const GridAngleTable& table,
                float fixedSin, float fixedCos, int colour) {
    constexpr bool kDeclinationFixed = kFamily == CircleFamily::Declination;
    GridRow row;
    for (std::size_t first = 0; first < table.sin.size(); first += kGridLanes) {
        const float* tableSin = table.sin.data() + first;
        const float* tableCos = table.cos.data() + first;
        if (!rowMayReachTheChart<kFamily>(frame, tableSin, tableCos, fixedSin, fixedCos)) continue;
        std::int32_t placed = 0;  // an integer, which the vectoriser can gather
        for (std::size_t i = 0; i < kGridLanes; ++i) {
            const float sinD = kDeclinationFixed ? fixedSin : tableSin[i];
            const float cosD = kDeclinationFixed ? fixedCos : tableCos[i];
            const float sinDa = kDeclinationFixed ? tableSin[i] : fixedSin;
            const float cosDa = kDeclinationFixed ? tableCos[i] : fixedCos;
            placed |= static_cast<std::int32_t>(
                placeGridLane(frame, sinD, cosD, sinDa, cosDa, row.x[i], row.y[i]));
        }
        if (placed != 0) screen.plotPixelsOnBackground(row.x, row.y, colour);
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
                          s.centreX,        s.centreY,      plotMaxYOf(s)};

    const GridAngleTable& hourAngles = decCircleHourAngles(p.gridTables.hourAngles, ra0, step);
    for (int dec = kFirstDecCircle; dec >= kLastDecCircle; dec -= kDecCircleSpacing) {
        if (stopRequested(p)) return;
        labelDecCircle(p, dec);
        const float decRad = static_cast<float>(dec) * s.degToRad;
        drawCircle<CircleFamily::Declination>(p.screen, frame, hourAngles, std::sin(decRad),
                                              std::cos(decRad), circleColour(dec));
    }
    const GridAngleTable& declinations =
        hourCircleDeclinations(p.gridTables.declinations, s.degToRad, step);
    for (int hour = 0; hour < kHourCircleCount; ++hour) {
        if (stopRequested(p)) return;
        labelHourCircle(p, hour);
        const float da = shortWayRound(static_cast<float>(hour) * kRadiansPerHour - ra0);
        drawCircle<CircleFamily::Hour>(p.screen, frame, declinations, std::sin(da), std::cos(da),
                                       circleColour(hour));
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
