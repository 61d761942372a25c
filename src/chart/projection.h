// The stereographic projection shared by the star plot, the grid and the
// horizon mask: radius plotScale pixels, north up, east to the left, vertical
// offsets shrunk by the aspect ratio. Everything is single precision and
// evaluated in the order the formulas are written, so that a star and a grid
// dot at the same direction land on the same pixel on every run.
//
// The placement tests are written so that a NaN fails them: a direction
// exactly opposite the centre (denominator 0) or an absurd centre value gives
// NaN or infinity, and must never reach a conversion to a pixel.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/chart_state.h"
#include "core/sky_units.h"
#include "platform/machine/rounding.h"

namespace caelomap {

// A full circle of right ascension in those radians: 6.28428, a little more
// than 2 pi, so a difference near 24 h does not come out as a whole turn.
constexpr float kRadiansPerDay = kHoursPerDay * kRadiansPerHour;

// A difference of right ascension (radians) taken the short way round, so
// that it lies within half a circle either way before it meets sine and
// cosine. Differences already within half a circle are returned untouched;
// NaN passes through.
inline float shortWayRound(float da) {
    if (da > kRadiansPerDay / 2.0f) return da - kRadiansPerDay;
    if (da < -kRadiansPerDay / 2.0f) return da + kRadiansPerDay;
    return da;
}

// The projection radius in pixels for the current width.
inline float plotScaleOf(const ChartState& s) {
    return static_cast<float>(s.scaleNumerator) * s.screenWidth / s.fieldWidthDeg;
}

// The last pixel column and row of the chart area (639 and 334).
inline float plotMaxXOf(const ChartState& s) { return s.screenWidth - 1.0f; }
inline float plotMaxYOf(const ChartState& s) { return s.plotHeight - 1.0f; }

// The chart-area corner as whole pixels, (639, 334).
inline int chartRightPixel(const ChartState& s) { return roundToInt(plotMaxXOf(s)); }
inline int chartBottomPixel(const ChartState& s) { return roundToInt(plotMaxYOf(s)); }

// Half-even rounding of a coordinate the caller has already found finite and
// inside the chart (a grid point's x lies in 1 .. 2 x centreX + 2, its y in
// 1 .. plotMaxY): the same result as roundToInt, whose guards against NaN and
// out-of-range values such a coordinate never needs. rint rounds in the
// default to-nearest-even mode, like the helper's nearbyint, and is evaluated
// inline instead of through a library call.
inline int roundChartCoordinate(float v) { return static_cast<int>(std::rint(v)); }

// --- The star plot -----------------------------------------------------

// Constants of one plot.
struct StarFrame {
    float k0;  // -2 x plotScale
    float sinDec0;
    float cosDec0;
    float aspectRatio;
    float centreX;
    float centreY;
    float plotMaxX;  // strict upper bounds of the chart
    float plotMaxY;
};

// Projects one star given the sines and cosines of its declination and of its
// right-ascension difference from the centre. Returns false when the star is
// off the chart (1 <= x < plotMaxX and 1 <= y < plotMaxY, tested unrounded);
// otherwise x and y hold the unrounded position.
inline bool placeStar(const StarFrame& f, float sinD, float cosD, float sinDa, float cosDa,
                      float& x, float& y) {
    const float c = cosD * cosDa;
    const float denominator = f.sinDec0 * sinD + 1.0f + f.cosDec0 * c;
    if (denominator == 0.0f) return false;  // exactly opposite the centre: never on the chart
    const float k = f.k0 / denominator;
    y = (f.cosDec0 * sinD - f.sinDec0 * c) * k * f.aspectRatio + f.centreY;
    if (!(y >= 1.0f && y < f.plotMaxY)) return false;
    x = k * cosD * sinDa + f.centreX;
    return x >= 1.0f && x < f.plotMaxX;
}

// The same projection without the chart's bounds, for points that may lie
// off the chart (the outline of an object): false only for the point
// opposite the centre, or where the result is not finite; otherwise x and y
// hold the unrounded position, however far outside.
inline bool projectDirection(const StarFrame& f, float sinD, float cosD, float sinDa, float cosDa,
                             float& x, float& y) {
    const float c = cosD * cosDa;
    const float denominator = f.sinDec0 * sinD + 1.0f + f.cosDec0 * c;
    if (denominator == 0.0f) return false;
    const float k = f.k0 / denominator;
    y = (f.cosDec0 * sinD - f.sinDec0 * c) * k * f.aspectRatio + f.centreY;
    x = k * cosD * sinDa + f.centreX;
    return std::isfinite(x) && std::isfinite(y);
}

// The star plot's frame for the field as it stands.
inline StarFrame starFrameOf(const ChartState& s) {
    const float dec0 = s.centreDecDeg * s.degToRad;
    return {-2.0f * plotScaleOf(s), std::sin(dec0), std::cos(dec0),
            s.aspectRatio,          s.centreX,      s.centreY,
            plotMaxXOf(s),          plotMaxYOf(s)};
}

// A direction of the sky, right ascension in hours and declination in
// degrees (J2000, as the catalogue's), where the star plot would put a star
// there: false when that is off the chart.
inline bool placeDirection(const ChartState& s, float raHours, float decDeg, float& x, float& y) {
    const float dec = decDeg * s.degToRad;
    const float da = shortWayRound(kRadiansPerHour * raHours - kRadiansPerHour * s.centreRaHours);
    return placeStar(starFrameOf(s), std::sin(dec), std::cos(dec), std::sin(da), std::cos(da), x,
                     y);
}

// The same position without the chart's bounds: false only for the point
// opposite the centre, or where the result is not finite.
inline bool projectDirection(const ChartState& s, float raHours, float decDeg, float& x, float& y) {
    const float dec = decDeg * s.degToRad;
    const float da = shortWayRound(kRadiansPerHour * raHours - kRadiansPerHour * s.centreRaHours);
    return projectDirection(starFrameOf(s), std::sin(dec), std::cos(dec), std::sin(da),
                            std::cos(da), x, y);
}

// --- The coordinate grid -----------------------------------------------

// Constants of one grid.
struct GridFrame {
    float twiceScale;  // 2 x plotScale
    float sinDec0;
    float cosDec0;
    float aspectRatio;
    float centreX;
    float centreY;
    float plotMaxY;  // inclusive upper bound of y
};

// Projects one grid point given the sines and cosines of its declination and
// of its hour-angle difference. Returns false when the point is skipped: the
// denominator is 0, or it lies outside -centreX - 2 <= X <= centreX - 1 or
// 1 <= y <= plotMaxY (all bounds inclusive). Otherwise px, py hold the
// rounded pixel.
inline bool placeGridPoint(const GridFrame& f, float sinD, float cosD, float sinDa, float cosDa,
                           int& px, int& py) {
    const float denominator = f.sinDec0 * sinD + 1.0f + f.cosDec0 * cosD * cosDa;
    if (denominator == 0.0f) return false;
    const float k = f.twiceScale / denominator;
    const float offsetX = k * cosD * sinDa;
    if (!(offsetX >= -f.centreX - 2.0f && offsetX <= f.centreX - 1.0f)) return false;
    const float offsetY = k * (f.cosDec0 * sinD - f.sinDec0 * cosD * cosDa);
    const float y = f.centreY - offsetY * f.aspectRatio;
    if (!(y >= 1.0f && y <= f.plotMaxY)) return false;
    const float x = f.centreX - offsetX;
    px = roundChartCoordinate(x);
    py = roundChartCoordinate(y);
    return true;
}

// --- The grid a row of table entries at a time ---------------------------

// A grid point that is skipped: left of every viewport, so never painted.
constexpr std::int32_t kSkippedGridPixel = -1;

// 1.5 x 2^23, and its bit pattern. Adding it to a float v with |v| < 2^22
// rounds v to an integer, halves to even, and leaves that integer in the low
// bits of the sum: the sum's bits less the constant's bits are the rounded
// value. Plain arithmetic that a vector unit does lane by lane, with no
// float-to-int conversion, so a NaN of a skipped lane converts nothing.
constexpr float kHalfEvenBias = 12582912.0f;
constexpr std::uint32_t kHalfEvenBiasBits = 0x4B400000;
static_assert(std::bit_cast<std::uint32_t>(kHalfEvenBias) == kHalfEvenBiasBits);

// The nearest integer of v, halves to even, for |v| < 2^22. The difference
// is taken unsigned, so that the meaningless value of a NaN or a huge v
// (whose lane is discarded) wraps instead of overflowing.
inline std::int32_t roundedHalfEven(float v) {
    return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v + kHalfEvenBias) -
                                     kHalfEvenBiasBits);
}

// placeGridPoint without branches, for loops over many points that the
// compiler turns into vector code: the same operations in the same order, so
// an accepted point gets the same pixel. A skipped point gets
// kSkippedGridPixel in both coordinates. The choice is made with an integer
// mask, not a conditional, so that the compiler has no reason to move the
// floating-point work into a branch (where it may not be vectorised).
// Returns whether the point was accepted.
// The horizontal offset from the centre that placeGridLane finds for a
// point (infinite or NaN where it finds none).
inline float gridOffsetX(const GridFrame& f, float sinD, float cosD, float sinDa, float cosDa) {
    const float denominator = f.sinDec0 * sinD + 1.0f + f.cosDec0 * cosD * cosDa;
    return f.twiceScale / denominator * cosD * sinDa;
}

inline bool placeGridLane(const GridFrame& f, float sinD, float cosD, float sinDa, float cosDa,
                          std::int32_t& px, std::int32_t& py) {
    const float denominator = f.sinDec0 * sinD + 1.0f + f.cosDec0 * cosD * cosDa;
    const float k = f.twiceScale / denominator;
    const float offsetX = k * cosD * sinDa;
    const float offsetY = k * (f.cosDec0 * sinD - f.sinDec0 * cosD * cosDa);
    const float y = f.centreY - offsetY * f.aspectRatio;
    const float x = f.centreX - offsetX;
    const bool accepted = (denominator != 0.0f) & (offsetX >= -f.centreX - 2.0f) &
                          (offsetX <= f.centreX - 1.0f) & (y >= 1.0f) & (y <= f.plotMaxY);
    const std::int32_t keep = -static_cast<std::int32_t>(accepted);  // all ones or zero
    static_assert(kSkippedGridPixel == -1);                          // all ones
    px = (roundedHalfEven(x) & keep) | ~keep;
    py = (roundedHalfEven(y) & keep) | ~keep;
    return accepted;
}

}  // namespace caelomap
