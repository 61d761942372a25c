// The fastest plain loops known to give the chart's pixels bit for bit: the
// limits that the plot, the grid and a motion step are measured against.
// They draw into a plain page with no display, no status row and no key
// polls, and repeat the program's arithmetic operation for operation (the
// same single-precision formulas in the same order, the same sines and
// cosines: a pair per star for its right-ascension difference, its
// declination pair kept from loading; a pair per entry of each grid table),
// so a routine's ratio to its limit is what the program costs beyond the
// work itself.
//
// What they leave out, and so what they are not the bound of: the grid's
// tables are kept between calls on the same field, as the program keeps
// them, so a limit on a new field pays for them as the program does; rows
// of grid points wholly outside the chart's width are skipped on their
// horizontal offset alone; no loop here changes the formulas (a sine of a
// difference taken from kept sines of the stars, say, is faster but gives
// other floats and, somewhere, other pixels), and none is written in
// intrinsics: they are plain C++ the compiler vectorises for SSE2.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/star_table.h"

namespace caelomap::bench {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
using PlainPage = std::vector<std::uint8_t>;  // kPageWidth x kPageHeight attributes
inline PlainPage plainPage() { return PlainPage(kPageWidth * kPageHeight, 0); }

// The field of one chart, with the start-up geometry.
struct LimitField {
    float raHours;
    float decDeg;
    float widthDeg;
    float degToRad;
};

constexpr float kLimitRadiansPerHour = 0.261845f;
constexpr float kLimitAspect = 0.73f;
constexpr float kLimitCentreX = 320.0f;
constexpr float kLimitCentreY = 167.5f;
constexpr float kLimitMaxX = 639.0f;
constexpr float kLimitMaxY = 334.0f;
constexpr int kLimitMagCode = 60;  // the default magnitude limit

// --- The plot ----------------------------------------------------------

inline void putPixel(PlainPage& page, int x, int y, int colour) {
    if (x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight)
        page[static_cast<std::size_t>(y * kPageWidth + x)] = static_cast<std::uint8_t>(colour & 15);
}

// The glyph pixels of one star, brighter stars larger.
inline void putGlyph(PlainPage& page, int x, int y, int m, int colour) {
    putPixel(page, x, y, colour);
    if (m >= 40) return;
    putPixel(page, x + 1, y, colour);
    if (m >= 30) return;
    putPixel(page, x - 1, y, colour);
    if (m >= 23) return;
    putPixel(page, x, y + 1, colour);
    putPixel(page, x, y - 1, colour);
    if (m >= 15) return;
    putPixel(page, x + 1, y + 1, colour);
    putPixel(page, x - 1, y - 1, colour);
    putPixel(page, x - 1, y + 1, colour);
    putPixel(page, x + 1, y - 1, colour);
    if (m >= 5) return;
    putPixel(page, x - 2, y, colour);
    putPixel(page, x + 2, y, colour);
}

// The border box of the chart area.
inline void putBorder(PlainPage& page, int colour) {
    const auto c = static_cast<std::uint8_t>(colour);
    std::memset(page.data(), c, kPageWidth);
    std::memset(page.data() + 334 * kPageWidth, c, kPageWidth);
    for (int y = 1; y < 334; ++y) {
        page[static_cast<std::size_t>(y * kPageWidth)] = c;
        page[static_cast<std::size_t>(y * kPageWidth + 639)] = c;
    }
}

// The star plot: the page cleared, the border, then per star the
// right-ascension difference taken the short way round, its sine and cosine,
// the projection with the kept declination sine and cosine, the bounds, the
// rounded position stored (or -1) and the glyph drawn. Returns the stars on
// the chart.
inline int plotLimit(const StarTable& t, const LimitField& f, int magLimit, PlainPage& page,
                     std::vector<std::int16_t>& xs, std::vector<std::int16_t>& ys) {
    std::memset(page.data(), 0, page.size());
    putBorder(page, 7);
    const float k0 = -2.0f * (45.0f * 640.0f / f.widthDeg);
    const float ra0 = kLimitRadiansPerHour * f.raHours;
    const float dec0 = f.decDeg * f.degToRad;
    const float sd0 = std::sin(dec0), cd0 = std::cos(dec0);
    const float fullCircle = 24.0f * kLimitRadiansPerHour;
    // No star farther from the centre than the chart's corners (a stereographic
    // offset of |k0| tan(distance / 2)), with a margin, can be placed; one whose
    // declination alone is that far off is passed over before its sine and
    // cosine.
    const float cornerOffset = std::hypot(kLimitCentreX, kLimitCentreY / kLimitAspect) + 2.0f;
    const float farthest = 2.0f * std::atan(cornerOffset / std::fabs(k0)) + 0.01f;
    int onChart = 0;
    for (int i = 0; i <= t.starCount; ++i) xs[i] = ys[i] = -1;
    for (int i = 1; i <= t.starCount; ++i) {
        if (std::fabs(t.starDec[i] - dec0) > farthest) continue;
        float da = t.starRa[i] - ra0;
        if (da > fullCircle / 2.0f) da -= fullCircle;
        if (da < -fullCircle / 2.0f) da += fullCircle;
        const float sd = t.starSinDec[i], cd = t.starCosDec[i];
        const float sda = std::sin(da), cda = std::cos(da);
        const float c = cd * cda;
        const float denominator = sd0 * sd + 1.0f + cd0 * c;
        if (denominator == 0.0f) continue;
        const float k = k0 / denominator;
        const float y = (cd0 * sd - sd0 * c) * k * kLimitAspect + kLimitCentreY;
        if (!(y >= 1.0f && y < kLimitMaxY)) continue;
        const float x = k * cd * sda + kLimitCentreX;
        if (!(x >= 1.0f && x < kLimitMaxX)) continue;
        xs[i] = static_cast<std::int16_t>(std::rint(x));
        ys[i] = static_cast<std::int16_t>(std::rint(y));
        const int m = t.starMagCode[i];
        if (m <= magLimit)
            putGlyph(page, xs[i], ys[i], m, m >= 50 ? t.starColour[i] - 8 : t.starColour[i]);
        ++onChart;
    }
    return onChart;
}

// --- The grid ----------------------------------------------------------

constexpr std::size_t kLimitLanes = 16;

// Sines and cosines of one circle family's steps, padded with NaN to whole
// rows of kLimitLanes, kept between calls with the two numbers they were
// computed from.
struct LimitTable {
    std::vector<float> sin, cos;
    float start = 0, step = 0;  // step 0: not computed yet
    // False when the table already holds (start, step); else emptied for them.
    bool startAgain(float newStart, float newStep) {
        if (step == newStep && start == newStart && newStep != 0) return false;
        sin.clear();
        cos.clear();
        start = newStart;
        step = newStep;
        return true;
    }
    void pad() {
        while (sin.size() % kLimitLanes != 0) {
            sin.push_back(NAN);
            cos.push_back(NAN);
        }
    }
};

// Rounds |v| < 2^22 half to even, as plain arithmetic on the bits.
inline std::int32_t limitRound(float v) {
    return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v + 12582912.0f) - 0x4B400000u);
}

struct LimitFrame {
    float twiceScale, sd0, cd0;
};

// One row of kLimitLanes grid points projected without branches: pixel
// indices, or -1 for a point off the chart. On a declination circle the
// declination is fixed and the hour angles vary, on an hour circle the other
// way round. The horizontal bound (with a pixel to spare) is tested for the
// whole row first: on a narrow field most rows have no point within it, and
// the rest of their projection is never computed. Returns whether any point
// was placed.
template <bool kDeclinationCircle>
inline std::int32_t projectLimitRow(const LimitFrame& f, float fixedSin, float fixedCos,
                                    const float* rowSin, const float* rowCos, std::int32_t* index) {
    std::int32_t within = 0;
    for (std::size_t i = 0; i < kLimitLanes; ++i) {
        const float sd = kDeclinationCircle ? fixedSin : rowSin[i];
        const float cd = kDeclinationCircle ? fixedCos : rowCos[i];
        const float cda = kDeclinationCircle ? rowCos[i] : fixedCos;
        const float sda = kDeclinationCircle ? rowSin[i] : fixedSin;
        const float offsetX = f.twiceScale / (f.sd0 * sd + 1.0f + f.cd0 * cd * cda) * cd * sda;
        within |= static_cast<std::int32_t>((offsetX >= -kLimitCentreX - 3.0f) &
                                            (offsetX <= kLimitCentreX));
    }
    if (within == 0) return 0;
    std::int32_t any = 0;
    for (std::size_t i = 0; i < kLimitLanes; ++i) {
        const float sd = kDeclinationCircle ? fixedSin : rowSin[i];
        const float cd = kDeclinationCircle ? fixedCos : rowCos[i];
        const float cda = kDeclinationCircle ? rowCos[i] : fixedCos;
        const float sda = kDeclinationCircle ? rowSin[i] : fixedSin;
        const float denominator = f.sd0 * sd + 1.0f + f.cd0 * cd * cda;
        const float k = f.twiceScale / denominator;
        const float offsetX = k * cd * sda;
        const float offsetY = k * (f.cd0 * sd - f.sd0 * cd * cda);
        const float y = kLimitCentreY - offsetY * kLimitAspect;
        const float x = kLimitCentreX - offsetX;
        // x up to 642 is admitted by the bounds and never painted: kept off
        // the page by the x < 639.5 test.
        const bool placed = (denominator != 0.0f) & (offsetX >= -kLimitCentreX - 2.0f) &
                            (offsetX <= kLimitCentreX - 1.0f) & (y >= 1.0f) & (y <= kLimitMaxY) &
                            (x < 639.5f);
        const std::int32_t keep = -static_cast<std::int32_t>(placed);
        const std::uint32_t at = static_cast<std::uint32_t>(limitRound(y)) * kPageWidth +
                                 static_cast<std::uint32_t>(limitRound(x));
        index[i] = (static_cast<std::int32_t>(at) & keep) | ~keep;
        any |= static_cast<std::int32_t>(placed);
    }
    return any;
}

inline void paintLimitRow(PlainPage& page, const std::int32_t* index, std::uint8_t colour) {
    for (std::size_t i = 0; i < kLimitLanes; ++i) {
        if (index[i] < 0) continue;
        std::uint8_t& pixel = page[static_cast<std::size_t>(index[i])];
        if (pixel == 0) pixel = colour;
    }
}

// The grid: both tables built when the field changed (a sine and a cosine
// per entry; a grid on the same field keeps them), then the 35 circles
// projected sixteen points at a time, the horizontal bound first, each row
// painted on background when one of its points was placed.
inline void gridLimit(const LimitField& f, PlainPage& page, LimitTable& hourAngles,
                      LimitTable& declinations) {
    const float step = f.widthDeg / 120.0f;
    const float ra0 = f.raHours * kLimitRadiansPerHour;
    const float dec0 = f.decDeg * f.degToRad;
    const LimitFrame frame{2.0f * (45.0f * 640.0f / f.widthDeg), std::sin(dec0), std::cos(dec0)};
    const float fullCircle = 24.0f * kLimitRadiansPerHour;
    auto shortWay = [fullCircle](float da) {
        if (da > fullCircle / 2.0f) return da - fullCircle;
        if (da < -fullCircle / 2.0f) return da + fullCircle;
        return da;
    };
    if (hourAngles.startAgain(ra0, step)) {
        for (float u = 0.0f; u <= 240.0f - step; u += step) {
            const float da = shortWay(u * 0.0261845f - ra0);
            hourAngles.sin.push_back(std::sin(da));
            hourAngles.cos.push_back(std::cos(da));
        }
        hourAngles.pad();
    }
    std::array<std::int32_t, kLimitLanes> index{};
    for (int d = 75; d >= -75; d -= 15) {
        const float dr = static_cast<float>(d) * f.degToRad;
        const float sd = std::sin(dr), cd = std::cos(dr);
        const auto colour = static_cast<std::uint8_t>(d == 0 ? 9 : 1);
        for (std::size_t first = 0; first < hourAngles.sin.size(); first += kLimitLanes) {
            if (projectLimitRow<true>(frame, sd, cd, hourAngles.sin.data() + first,
                                      hourAngles.cos.data() + first, index.data()) != 0)
                paintLimitRow(page, index.data(), colour);
        }
    }
    if (declinations.startAgain(f.degToRad, step)) {
        for (float v = 75.0f; v >= -75.0f; v -= step) {
            const float dr = v * f.degToRad;
            declinations.sin.push_back(std::sin(dr));
            declinations.cos.push_back(std::cos(dr));
        }
        declinations.pad();
    }
    for (int h = 0; h < 24; ++h) {
        const float da = shortWay(static_cast<float>(h) * kLimitRadiansPerHour - ra0);
        const float sda = std::sin(da), cda = std::cos(da);
        const auto colour = static_cast<std::uint8_t>(h == 0 ? 9 : 1);
        for (std::size_t first = 0; first < declinations.sin.size(); first += kLimitLanes) {
            if (projectLimitRow<false>(frame, sda, cda, declinations.sin.data() + first,
                                       declinations.cos.data() + first, index.data()) != 0)
                paintLimitRow(page, index.data(), colour);
        }
    }
}

// --- A whole chart ------------------------------------------------------

// The first chart's own work around (raHours, decDeg) at `width` degrees
// in the plain loops above: the plot with the stars' kept
// declination sines and cosines and its grid, drawn into a plain page.
// Returns a pixel so that nothing is optimised away.
inline float bareChartProjection(const StarTable& stars, float raHours, float decDeg, float width,
                                 float degToRad) {
    const LimitField field{raHours, decDeg, width, degToRad};
    PlainPage page = plainPage();
    std::vector<std::int16_t> xs(static_cast<std::size_t>(stars.starCount) + 1);
    std::vector<std::int16_t> ys(xs.size());
    LimitTable hourAngles, declinations;
    plotLimit(stars, field, kLimitMagCode, page, xs, ys);
    gridLimit(field, page, hourAngles, declinations);
    return page[kPageWidth * 168 + 320];
}

}  // namespace caelomap::bench
