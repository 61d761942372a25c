#include "deepsky/deep_sky_symbols.h"

#include <algorithm>
#include <cmath>

#include "chart/projection.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRadiansPerArcmin = static_cast<float>(kPi / (180.0 * 60.0));
constexpr float kRadiansPerDegree = static_cast<float>(kPi / 180.0);
// The step on the sky that measures which way north and east go on the chart.
constexpr float kProbeRad = 1.0e-3f;
constexpr float kNearPoleCosine = 1.0e-6f;
constexpr float kSmallestMinorRadiusPx = 1.5f;
constexpr float kOutlineStepPx = 3.0f;  // between corners of a drawn outline
constexpr float kDotStepPx = 3.0f;      // between the dots of a dotted circle
constexpr float kDashPx = 3.0f;         // a dash and the gap after it
constexpr float kRayPx = 3.0f;          // a planetary nebula's rays beyond its circle
constexpr float kClusterInSquare = 0.7f;
constexpr int kOtherArmPx = 2;
constexpr int kFewestCorners = 16;
constexpr int kMostCorners = 256;
constexpr float kTwoPi = static_cast<float>(2.0 * kPi);

// The chart area's pixels: the stars' bounds, 1 <= x < plotMaxX, 1 <= y < plotMaxY.
struct ChartBox {
    float left = 1.0f;
    float top = 1.0f;
    float right;   // the last column
    float bottom;  // the last row
};

ChartBox chartBoxOf(const ChartState& s) {
    return ChartBox{1.0f, 1.0f, plotMaxXOf(s) - 1.0f, plotMaxYOf(s) - 1.0f};
}

bool projectSky(const StarFrame& f, float ra0, float ra, float dec, float& x, float& y) {
    const float da = shortWayRound(ra - ra0);
    return projectDirection(f, std::sin(dec), std::cos(dec), std::sin(da), std::cos(da), x, y);
}

// Pixels per radian across the chart at the object.
float scaleAt(const SkyPlacement& at) { return std::hypot(at.eastX, at.eastY); }

PointPx skyPoint(const SkyPlacement& at, float northRad, float eastRad) {
    return {at.x + at.northX * northRad + at.eastX * eastRad,
            at.y + at.northY * northRad + at.eastY * eastRad};
}

// Clips the segment to the box (Liang-Barsky); false when nothing is left.
bool clipToBox(const ChartBox& box, PointPx& a, PointPx& b) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const PointPx start{a.x + t0 * dx, a.y + t0 * dy};
    b = {a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

bool finitePoint(const PointPx& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

class SymbolPen {
public:
    SymbolPen(ScreenServices& screen, const ChartState& s, int colour)
        : screen_(screen), box_(chartBoxOf(s)), colour_(colour) {}

    void dot(const PointPx& p) {
        if (!finitePoint(p) || p.x < box_.left || p.x > box_.right || p.y < box_.top ||
            p.y > box_.bottom) {
            return;
        }
        screen_.plotPixelOnBackground(roundChartCoordinate(p.x), roundChartCoordinate(p.y),
                                      colour_);
    }

    // A straight line, clipped to the chart, one pixel a step along its
    // longer direction.
    void line(PointPx a, PointPx b) {
        if (!finitePoint(a) || !finitePoint(b) || !clipToBox(box_, a, b)) return;
        const int x0 = roundChartCoordinate(a.x);
        const int y0 = roundChartCoordinate(a.y);
        const int x1 = roundChartCoordinate(b.x);
        const int y1 = roundChartCoordinate(b.y);
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
            const float x = static_cast<float>(x0) + t * static_cast<float>(x1 - x0);
            const float y = static_cast<float>(y0) + t * static_cast<float>(y1 - y0);
            screen_.plotPixelOnBackground(roundChartCoordinate(x), roundChartCoordinate(y),
                                          colour_);
        }
    }

    void closedOutline(const std::vector<PointPx>& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            line(corners[i], corners[(i + 1) % corners.size()]);
        }
    }

    // Every other piece of the line, each about a dash long.
    void dashedLine(const PointPx& a, const PointPx& b) {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(length)) return;
        const int pieces = std::clamp(static_cast<int>(std::min(length, 4096.0f) / kDashPx), 1,
                                      4096);
        for (int i = 0; i < pieces; i += 2) {
            const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
            line({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                 {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)});
        }
    }

private:
    ScreenServices& screen_;
    ChartBox box_;
    int colour_;
};

int cornerCount(float radiusPx, float stepPx) {
    const float count = kTwoPi * std::min(radiusPx, 1.0e5f) / stepPx;
    return std::clamp(static_cast<int>(count), kFewestCorners, kMostCorners);
}

// The points of a circle of `radiusRad` on the sky around the object.
std::vector<PointPx> circlePoints(const SkyPlacement& at, float radiusRad, int count) {
    std::vector<PointPx> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(skyPoint(at, radiusRad * std::cos(t), radiusRad * std::sin(t)));
    }
    return points;
}

// The object's radius on the sky, at least the smallest symbol's.
float symbolRadiusRad(const SkyPlacement& at, const DeepSkyObject& object) {
    const float scale = scaleAt(at);
    const float radius = object.majorArcmin / 2.0f * kRadiansPerArcmin;
    return std::max(radius, kSmallestSymbolRadiusPx / scale);
}

void drawCircle(SymbolPen& pen, const SkyPlacement& at, float radiusRad) {
    const int count = cornerCount(radiusRad * scaleAt(at), kOutlineStepPx);
    pen.closedOutline(circlePoints(at, radiusRad, count));
}

void drawDottedCircle(SymbolPen& pen, const SkyPlacement& at, float radiusRad) {
    const int count = cornerCount(radiusRad * scaleAt(at), kDotStepPx);
    for (const PointPx& p : circlePoints(at, radiusRad, count)) pen.dot(p);
}

void drawDashedCircle(SymbolPen& pen, const SkyPlacement& at, float radiusRad) {
    const int count = cornerCount(radiusRad * scaleAt(at), kDashPx) & ~1;
    const std::vector<PointPx> points = circlePoints(at, radiusRad, count);
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) pen.line(points[i], points[i + 1]);
}

// Through the centre, north-south and east-west, `radiusRad` each way.
void drawCross(SymbolPen& pen, const SkyPlacement& at, float radiusRad) {
    pen.line(skyPoint(at, radiusRad, 0), skyPoint(at, -radiusRad, 0));
    pen.line(skyPoint(at, 0, radiusRad), skyPoint(at, 0, -radiusRad));
}

void drawRays(SymbolPen& pen, const SkyPlacement& at, float fromRad, float toRad) {
    for (const float sign : {1.0f, -1.0f}) {
        pen.line(skyPoint(at, sign * fromRad, 0), skyPoint(at, sign * toRad, 0));
        pen.line(skyPoint(at, 0, sign * fromRad), skyPoint(at, 0, sign * toRad));
    }
}

std::vector<PointPx> squareCorners(const SkyPlacement& at, float halfSideRad) {
    const float h = halfSideRad;
    return {skyPoint(at, h, h), skyPoint(at, h, -h), skyPoint(at, -h, -h), skyPoint(at, -h, h)};
}

void drawDashedSquare(SymbolPen& pen, const SkyPlacement& at, float halfSideRad) {
    const std::vector<PointPx> corners = squareCorners(at, halfSideRad);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        pen.dashedLine(corners[i], corners[(i + 1) % corners.size()]);
    }
}

void drawOther(SymbolPen& pen, const SkyPlacement& at) {
    const auto arm = static_cast<float>(kOtherArmPx);
    pen.line({at.x - arm, at.y}, {at.x + arm, at.y});
    pen.line({at.x, at.y - arm}, {at.x, at.y + arm});
}

}  // namespace

ChartPlacer::ChartPlacer(const ChartState& s) : frame_{}, ra0_(kRadiansPerHour * s.plottedRaHours) {
    ChartState plotted = s;
    plotted.centreDecDeg = s.plottedDecDeg;
    frame_ = starFrameOf(plotted);
}

std::optional<SkyPlacement> ChartPlacer::place(double raRad, double decRad) const {
    const StarFrame& frame = frame_;
    const float ra0 = ra0_;
    const auto ra = static_cast<float>(raRad);
    const auto dec = static_cast<float>(decRad);
    const float da = shortWayRound(ra - ra0);
    SkyPlacement at;
    if (!placeStar(frame, std::sin(dec), std::cos(dec), std::sin(da), std::cos(da), at.x, at.y)) {
        return std::nullopt;
    }
    // North is probed southwards past the pole's edge, so the step stays on the sphere.
    const float northStep = dec + kProbeRad > kPi / 2 ? -kProbeRad : kProbeRad;
    const float eastStep = kProbeRad / std::max(std::cos(dec), kNearPoleCosine);
    float nx = 0, ny = 0, ex = 0, ey = 0;
    if (!projectSky(frame, ra0, ra, dec + northStep, nx, ny) ||
        !projectSky(frame, ra0, ra + eastStep, dec, ex, ey)) {
        return std::nullopt;
    }
    at.northX = (nx - at.x) / northStep;
    at.northY = (ny - at.y) / northStep;
    at.eastX = (ex - at.x) / kProbeRad;
    at.eastY = (ey - at.y) / kProbeRad;
    if (!(scaleAt(at) > 0.0f) || !std::isfinite(scaleAt(at))) return std::nullopt;
    return at;
}

std::vector<PointPx> galaxyOutline(const SkyPlacement& at, const DeepSkyObject& object,
                                   int count) {
    const float scale = scaleAt(at);
    float a = object.majorArcmin / 2.0f * kRadiansPerArcmin;
    float b = object.minorArcmin / 2.0f * kRadiansPerArcmin;
    if (a * scale < kSmallestSymbolRadiusPx) {
        const float smallest = kSmallestSymbolRadiusPx / scale;
        b = a > 0.0f ? b * smallest / a : smallest;
        a = smallest;
    }
    b = std::max(b, kSmallestMinorRadiusPx / scale);
    const float angle = object.positionAngleDeg * kRadiansPerDegree;
    const float sinAngle = std::sin(angle);
    const float cosAngle = std::cos(angle);
    std::vector<PointPx> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = kTwoPi * static_cast<float>(i) / static_cast<float>(count);
        const float alongMajor = a * std::cos(t);
        const float alongMinor = b * std::sin(t);
        const float north = alongMajor * cosAngle - alongMinor * sinAngle;
        const float east = alongMajor * sinAngle + alongMinor * cosAngle;
        points.push_back(skyPoint(at, north, east));
    }
    return points;
}

void drawDeepSkySymbol(ScreenServices& screen, const ChartState& s, const SkyPlacement& at,
                       const DeepSkyObject& object, int colour) {
    SymbolPen pen(screen, s, colour);
    const float radius = symbolRadiusRad(at, object);
    switch (object.kind) {
    case ObjectKind::Galaxy: {
        const float majorPx = object.majorArcmin / 2.0f * kRadiansPerArcmin * scaleAt(at);
        pen.closedOutline(galaxyOutline(at, object, cornerCount(majorPx, kOutlineStepPx)));
        break;
    }
    case ObjectKind::OpenCluster:
        drawDottedCircle(pen, at, radius);
        break;
    case ObjectKind::GlobularCluster:
        drawCircle(pen, at, radius);
        drawCross(pen, at, radius);
        break;
    case ObjectKind::PlanetaryNebula:
        drawCircle(pen, at, radius);
        drawRays(pen, at, radius, radius + kRayPx / scaleAt(at));
        break;
    case ObjectKind::BrightNebula:
        pen.closedOutline(squareCorners(at, radius));
        break;
    case ObjectKind::DarkNebula:
        drawDashedSquare(pen, at, radius);
        break;
    case ObjectKind::SupernovaRemnant:
        drawDashedCircle(pen, at, radius);
        break;
    case ObjectKind::ClusterWithNebula:
        pen.closedOutline(squareCorners(at, radius));
        drawDottedCircle(pen, at, radius * kClusterInSquare);
        break;
    default:
        drawOther(pen, at);
        break;
    }
}

}  // namespace caelomap
