#include "chart/chart_position.h"

#include <cmath>
#include <optional>

#include "core/sky_units.h"

namespace caelomap {

namespace {

constexpr double kHoursPerDayDouble = 24.0;
// Newton's steps for a drag: a few bring the sky within a small part of a
// pixel; the slopes are taken over this much of an hour or a degree.
constexpr int kDragRounds = 12;
constexpr double kSlopeStep = 1e-4;
constexpr double kCloseEnough = 0.5;  // pixels

struct Offset {
    double x = 0;
    double y = 0;
};

// Where the star plot puts `d` about the centre of `s`, as an offset from the
// chart's centre pixel; nothing for the direction opposite the centre.
std::optional<Offset> offsetOf(const ChartState& s, SkyDirection d) {
    const double scale = static_cast<double>(s.scaleNumerator) * s.screenWidth / s.plottedWidthDeg;
    const double degToRad = s.degToRad;
    const double dec0 = s.plottedDecDeg * degToRad;
    const double dec = d.decDeg * degToRad;
    const double da = (static_cast<double>(d.raHours) - s.plottedRaHours) * kRadiansPerHourDouble;
    const double denominator =
        1.0 + std::sin(dec0) * std::sin(dec) + std::cos(dec0) * std::cos(dec) * std::cos(da);
    if (!(denominator > 1e-9)) return std::nullopt;
    const double k = 2.0 * scale / denominator;
    return Offset{
        -k * std::cos(dec) * std::sin(da),
        -k * (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * std::cos(dec) * std::cos(da)) *
            s.aspectRatio};
}

}  // namespace

// The star plot puts a direction at centre - scale x (X, Y x aspect), with X
// and Y the stereographic coordinates 2 tan(c / 2) along the direction's
// bearing, c its distance from the centre; here they come back.
SkyDirection skyAtChartPosition(const ChartState& s, float x, float y) {
    const SkyDirection centre{s.plottedRaHours, s.plottedDecDeg};
    const double scale = static_cast<double>(s.scaleNumerator) * s.screenWidth / s.plottedWidthDeg;
    if (!(scale > 0) || !std::isfinite(scale) || !(s.aspectRatio > 0)) return centre;
    const double bx = (static_cast<double>(s.centreX) - x) / scale;
    const double by = (static_cast<double>(s.centreY) - y) / (scale * s.aspectRatio);
    const double rho = std::hypot(bx, by);
    if (!(rho > 0) || !std::isfinite(rho)) return centre;
    const double degToRad = s.degToRad;
    const double dec0 = s.plottedDecDeg * degToRad;
    const double c = 2.0 * std::atan(rho / 2.0);
    const double sinDec = std::cos(c) * std::sin(dec0) + by * std::sin(c) * std::cos(dec0) / rho;
    const double dec = std::asin(std::fmax(-1.0, std::fmin(1.0, sinDec)));
    const double da = std::atan2(
        bx * std::sin(c), rho * std::cos(dec0) * std::cos(c) - by * std::sin(dec0) * std::sin(c));
    double ra = s.plottedRaHours + da / kRadiansPerHourDouble;
    ra = std::fmod(ra, kHoursPerDayDouble);
    if (ra < 0) ra += kHoursPerDayDouble;
    return {static_cast<float>(ra), static_cast<float>(dec / degToRad)};
}

SkyDirection centreDraggedBy(const ChartState& s, float fromX, float fromY, float toX, float toY) {
    const SkyDirection grabbed = skyAtChartPosition(s, fromX, fromY);
    const Offset target{static_cast<double>(toX) - s.centreX, static_cast<double>(toY) - s.centreY};
    ChartState moved = s;
    // Where the grabbed sky stands, less where it should, about `centre`.
    const auto miss = [&](double raHours, double decDeg) -> std::optional<Offset> {
        moved.plottedRaHours = static_cast<float>(raHours);
        moved.plottedDecDeg = static_cast<float>(decDeg);
        const auto at = offsetOf(moved, grabbed);
        if (!at) return std::nullopt;
        return Offset{at->x - target.x, at->y - target.y};
    };
    // First the centre moved by the distance dragged, then Newton's steps
    // (the slopes taken numerically) until the grabbed sky stands where the
    // drag ended.
    const SkyDirection first =
        skyAtChartPosition(s, s.centreX - (toX - fromX), s.centreY - (toY - fromY));
    double ra = first.raHours;
    double dec = first.decDeg;
    for (int round = 0; round < kDragRounds; ++round) {
        const auto here = miss(ra, dec);
        if (!here || (std::fabs(here->x) < 0.01 && std::fabs(here->y) < 0.01)) break;
        const auto alongRa = miss(ra + kSlopeStep, dec);
        const auto alongDec = miss(ra, dec + kSlopeStep);
        if (!alongRa || !alongDec) break;
        const double a11 = (alongRa->x - here->x) / kSlopeStep;
        const double a21 = (alongRa->y - here->y) / kSlopeStep;
        const double a12 = (alongDec->x - here->x) / kSlopeStep;
        const double a22 = (alongDec->y - here->y) / kSlopeStep;
        const double determinant = a11 * a22 - a12 * a21;
        if (!(std::fabs(determinant) > 1e-12)) break;
        ra -= (a22 * here->x - a12 * here->y) / determinant;
        dec -= (a11 * here->y - a21 * here->x) / determinant;
        dec = std::fmax(-90.0, std::fmin(90.0, dec));
    }
    // A drag the steps cannot follow (far across a wide chart) moves the
    // centre by the distance dragged.
    const auto left = miss(ra, dec);
    if (!left || !(std::fabs(left->x) < kCloseEnough && std::fabs(left->y) < kCloseEnough))
        return first;
    ra = std::fmod(ra, kHoursPerDayDouble);
    if (ra < 0) ra += kHoursPerDayDouble;
    return {static_cast<float>(ra), static_cast<float>(dec)};
}

}  // namespace caelomap
