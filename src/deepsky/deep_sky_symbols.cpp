#include "deepsky/deep_sky_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "chart/projection.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRadiansPerArcmin = static_cast<float>(kPi / (180.0 * 60.0));
constexpr float kRadiansPerDegree = static_cast<float>(kPi / 180.0);
// The step on the sky that measures which way north and east go on the chart.
constexpr float kProbeRad = 1.0e-3f;
constexpr float kSinProbe = 9.9999983e-4f;  // sin and cos of the probe's step
constexpr float kCosProbe = 0.9999995f;
constexpr float kSureMarginPx = 2.0f;
constexpr float kTurnDifferenceRad = 0.002f;
constexpr float kSmallestDenominator = 1.0e-6f;
constexpr float kSmallestMinorRadiusPx = 1.5f;
constexpr float kOutlineStepPx = 3.0f;  // between corners of a drawn outline
constexpr float kDotStepPx = 3.0f;      // between the dots of a dotted circle
constexpr float kDashPx = 3.0f;         // a dash and the gap after it
constexpr float kRayPx = 3.0f;          // a planetary nebula's rays beyond its circle
constexpr float kClusterInSquare = 0.7f;
constexpr int kOtherArmPx = 2;
constexpr int kFewestCorners = 8;
constexpr int kMostCorners = 256;
constexpr float kTwoPi = static_cast<float>(2.0 * kPi);

// The chart area's pixels: the stars' bounds, 1 <= x < plotMaxX, 1 <= y < plotMaxY.
struct ChartBox {
    float left = 1.0f;
    float top = 1.0f;
    float right;   // the last column
    float bottom;  // the last row
};

// A point of the chart, unrounded.
struct PointPx {
    float x = 0;
    float y = 0;
};

ChartBox chartBoxOf(const ChartState& s) {
    return ChartBox{1.0f, 1.0f, plotMaxXOf(s) - 1.0f, plotMaxYOf(s) - 1.0f};
}

float scaleAt(const SkyPlacement& at) { return at.scalePx; }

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

// Where a symbol's pixels go: the chart's black pixels, or a stamp's list.
class PixelSink {
public:
    virtual ~PixelSink() = default;
    virtual void put(int x, int y) = 0;
};

class ScreenSink final : public PixelSink {
public:
    ScreenSink(ScreenServices& screen, int colour) : screen_(screen), colour_(colour) {}
    void put(int x, int y) override { screen_.plotPixelOnBackground(x, y, colour_); }

private:
    ScreenServices& screen_;
    int colour_;
};

class SymbolPen {
public:
    SymbolPen(PixelSink& sink, const ChartBox& box) : sink_(sink), box_(box) {}

    // Within the chart; false for NaN.
    bool inside(const PointPx& p) const {
        return p.x >= box_.left && p.x <= box_.right && p.y >= box_.top && p.y <= box_.bottom;
    }

    void dot(const PointPx& p) {
        if (!inside(p)) return;
        sink_.put(roundChartCoordinate(p.x), roundChartCoordinate(p.y));
    }

    // A straight line, clipped to the chart: Bresenham's steps between the
    // rounded ends.
    void line(PointPx a, PointPx b) {
        if (!inside(a) || !inside(b)) {
            if (!finitePoint(a) || !finitePoint(b) || !clipToBox(box_, a, b)) return;
        }
        int x = roundChartCoordinate(a.x);
        int y = roundChartCoordinate(a.y);
        const int x1 = roundChartCoordinate(b.x);
        const int y1 = roundChartCoordinate(b.y);
        const int dx = std::abs(x1 - x);
        const int dy = -std::abs(y1 - y);
        const int stepX = x < x1 ? 1 : -1;
        const int stepY = y < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            sink_.put(x, y);
            if (x == x1 && y == y1) return;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += stepX;
            }
            if (twice <= dx) {
                error += dx;
                y += stepY;
            }
        }
    }

    template <typename Corners>
    void closedOutline(const Corners& corners) {
        const std::size_t count = corners.size();
        for (std::size_t i = 0; i < count; ++i) line(corners[i], corners[(i + 1) % count]);
    }

    // Every other piece of the line, each about a dash long.
    void dashedLine(const PointPx& a, const PointPx& b) {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(length)) return;
        const int pieces =
            std::clamp(static_cast<int>(std::min(length, 4096.0f) / kDashPx), 1, 4096);
        for (int i = 0; i < pieces; i += 2) {
            const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
            line({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                 {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)});
        }
    }

private:
    PixelSink& sink_;
    ChartBox box_;
};

int cornerCount(float radiusPx, float stepPx) {
    const float count = kTwoPi * std::min(radiusPx, 1.0e5f) / stepPx;
    return std::clamp(static_cast<int>(count), kFewestCorners, kMostCorners);
}

// Up to kMostCorners points, kept on the stack.
class Ring {
public:
    std::size_t size() const { return count_; }
    const PointPx& operator[](std::size_t i) const { return points_[i]; }
    PointPx& operator[](std::size_t i) { return points_[i]; }
    const PointPx* begin() const { return points_.data(); }
    const PointPx* end() const { return points_.data() + count_; }
    PointPx* begin() { return points_.data(); }
    PointPx* end() { return points_.data() + count_; }
    void push_back(const PointPx& p) { points_[count_++] = p; }

private:
    std::array<PointPx, kMostCorners> points_;  // the first count_ are set
    std::size_t count_ = 0;
};

// The cosine and sine of a turn's count-th part, for every count of corners.
std::array<PointPx, kMostCorners + 1> makeTurnSteps() {
    std::array<PointPx, kMostCorners + 1> steps{};
    for (int count = 1; count <= kMostCorners; ++count) {
        const float step = kTwoPi / static_cast<float>(count);
        steps[static_cast<std::size_t>(count)] = {std::cos(step), std::sin(step)};
    }
    return steps;
}

// cos t and sin t for t = 0, 1/count, 2/count ... of a turn (count at most
// kMostCorners), by turning a unit vector step by step.
Ring unitCircle(int count) {
    static const std::array<PointPx, kMostCorners + 1> kTurnSteps = makeTurnSteps();
    const PointPx turn = kTurnSteps[static_cast<std::size_t>(count)];
    Ring ring;
    PointPx p{1.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        ring.push_back(p);
        p = {p.x * turn.x - p.y * turn.y, p.x * turn.y + p.y * turn.x};
    }
    return ring;
}

// The points of a circle of `radiusRad` on the sky around the object.
Ring circlePoints(const SkyPlacement& at, float radiusRad, int count) {
    Ring points = unitCircle(count);
    for (PointPx& p : points) p = skyPoint(at, radiusRad * p.x, radiusRad * p.y);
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
    const Ring points = circlePoints(at, radiusRad, count);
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

std::array<PointPx, 4> squareCorners(const SkyPlacement& at, float halfSideRad) {
    const float h = halfSideRad;
    return {skyPoint(at, h, h), skyPoint(at, h, -h), skyPoint(at, -h, -h), skyPoint(at, -h, h)};
}

void drawDashedSquare(SymbolPen& pen, const SkyPlacement& at, float halfSideRad) {
    const std::array<PointPx, 4> corners = squareCorners(at, halfSideRad);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        pen.dashedLine(corners[i], corners[(i + 1) % corners.size()]);
    }
}

// The outline of a galaxy of its size and position angle (at least the
// smallest symbol across its major axis): `count` points of the ellipse on
// the sky, as placed around the object, the first on the major axis towards
// its position angle.
Ring galaxyOutline(const SkyPlacement& at, const DeepSkyObject& object, int count) {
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
    Ring points = unitCircle(count);
    for (PointPx& p : points) {
        const float alongMajor = a * p.x;
        const float alongMinor = b * p.y;
        const float north = alongMajor * cosAngle - alongMinor * sinAngle;
        const float east = alongMajor * sinAngle + alongMinor * cosAngle;
        p = skyPoint(at, north, east);
    }
    return points;
}

void drawOther(SymbolPen& pen, const SkyPlacement& at) {
    const auto arm = static_cast<float>(kOtherArmPx);
    pen.line({at.x - arm, at.y}, {at.x + arm, at.y});
    pen.line({at.x, at.y - arm}, {at.x, at.y + arm});
}

// The symbol drawn point by point from the object's size and placement.
void drawShape(SymbolPen& pen, const SkyPlacement& at, const DeepSkyObject& object) {
    const float radius = symbolRadiusRad(at, object);
    switch (object.kind) {
        case ObjectKind::Galaxy: {
            const float majorPx = object.majorArcmin / 2.0f * kRadiansPerArcmin * scaleAt(at);
            pen.closedOutline(galaxyOutline(at, object, cornerCount(majorPx, kOutlineStepPx)));
            break;
        }
        case ObjectKind::OpenCluster: drawDottedCircle(pen, at, radius); break;
        case ObjectKind::GlobularCluster:
            drawCircle(pen, at, radius);
            drawCross(pen, at, radius);
            break;
        case ObjectKind::PlanetaryNebula:
            drawCircle(pen, at, radius);
            drawRays(pen, at, radius, radius + kRayPx / scaleAt(at));
            break;
        case ObjectKind::BrightNebula: pen.closedOutline(squareCorners(at, radius)); break;
        case ObjectKind::DarkNebula: drawDashedSquare(pen, at, radius); break;
        case ObjectKind::SupernovaRemnant: drawDashedCircle(pen, at, radius); break;
        case ObjectKind::ClusterWithNebula:
            pen.closedOutline(squareCorners(at, radius));
            drawDottedCircle(pen, at, radius * kClusterInSquare);
            break;
        default: drawOther(pen, at); break;
    }
}

// A symbol at the smallest size is the same few pixels wherever it stands:
// drawn once into a stamp, for each kind, and for a galaxy at each of
// kStampAngles angles of its major axis on the screen.
struct StampPixel {
    int dx = 0;
    int dy = 0;
};
using Stamp = std::vector<StampPixel>;
constexpr int kStampAngles = 16;  // over half a turn
constexpr float kStampScale = 1000.0f;
constexpr float kStampCentre = 100.0f;
constexpr float kStampMinorToMajor = 0.5f;

class StampSink final : public PixelSink {
public:
    void put(int x, int y) override {
        const StampPixel pixel{x - static_cast<int>(kStampCentre),
                               y - static_cast<int>(kStampCentre)};
        for (const StampPixel& p : stamp_)
            if (p.dx == pixel.dx && p.dy == pixel.dy) return;
        stamp_.push_back(pixel);
    }
    Stamp take() { return std::move(stamp_); }

private:
    Stamp stamp_;
};

// A kind's symbol at the smallest size, north up, drawn around a whole pixel.
Stamp drawStamp(ObjectKind kind, float positionAngleDeg, float aspectRatio) {
    SkyPlacement at;
    at.x = kStampCentre;
    at.y = kStampCentre;
    at.northY = -kStampScale * aspectRatio;
    at.eastX = -kStampScale;
    at.scalePx = kStampScale;
    DeepSkyObject object;
    object.kind = kind;
    object.majorArcmin = kind == ObjectKind::Galaxy ? 1.0e-3f : 0.0f;
    object.minorArcmin = object.majorArcmin * kStampMinorToMajor;
    object.positionAngleDeg = positionAngleDeg;
    StampSink sink;
    SymbolPen pen(sink, ChartBox{0.0f, 0.0f, 2 * kStampCentre, 2 * kStampCentre});
    drawShape(pen, at, object);
    return sink.take();
}

constexpr std::array<ObjectKind, 9> kStampKinds{
    ObjectKind::Galaxy,           ObjectKind::OpenCluster,       ObjectKind::GlobularCluster,
    ObjectKind::PlanetaryNebula,  ObjectKind::BrightNebula,      ObjectKind::DarkNebula,
    ObjectKind::SupernovaRemnant, ObjectKind::ClusterWithNebula, ObjectKind::OtherDeepSky};

}  // namespace

struct SymbolStamps::Table {
    std::array<Stamp, kStampAngles> galaxy;
    std::array<Stamp, kStampKinds.size()> byKind;
};

namespace {

std::unique_ptr<SymbolStamps::Table> drawStamps(float aspectRatio) {
    auto table = std::make_unique<SymbolStamps::Table>();
    SymbolStamps::Table& stamps = *table;
    for (int i = 0; i < kStampAngles; ++i) {
        const float angle = 180.0f * static_cast<float>(i) / kStampAngles;
        stamps.galaxy[static_cast<std::size_t>(i)] =
            drawStamp(ObjectKind::Galaxy, angle, aspectRatio);
    }
    for (std::size_t k = 0; k < kStampKinds.size(); ++k)
        stamps.byKind[k] = drawStamp(kStampKinds[k], 0.0f, aspectRatio);
    return table;
}

// Whether the object's symbol is drawn at the smallest size on this chart.
bool drawnAtSmallestSize(const SkyPlacement& at, const DeepSkyObject& object) {
    return object.majorArcmin / 2.0f * kRadiansPerArcmin * at.scalePx < kSmallestSymbolRadiusPx;
}

// The stamp for the object: a galaxy's by the angle its major axis makes on
// the screen (its position angle from the chart's north where it stands).
const Stamp& smallestStamp(const SymbolStamps::Table& stamps, float aspectRatio,
                           const SkyPlacement& at, const DeepSkyObject& object) {
    if (object.kind != ObjectKind::Galaxy) {
        const auto* kind = std::find(kStampKinds.begin(), kStampKinds.end(), object.kind);
        if (kind == kStampKinds.end()) kind = kStampKinds.end() - 1;
        return stamps.byKind[static_cast<std::size_t>(kind - kStampKinds.begin())];
    }
    const float northTurnDeg = std::atan2(-at.northX, -at.northY / aspectRatio) / kRadiansPerDegree;
    const float screenAngle = object.positionAngleDeg + northTurnDeg;
    const float steps = std::round(screenAngle / (180.0f / kStampAngles));
    const float wrapped = std::fmod(std::isfinite(steps) ? steps : 0.0f, float{kStampAngles});
    const int index =
        static_cast<int>(wrapped < 0 ? wrapped + kStampAngles : wrapped) % kStampAngles;
    return stamps.galaxy[static_cast<std::size_t>(index)];
}

}  // namespace

SkyDirection skyDirectionOf(double raRad, double decRad) {
    SkyDirection d;
    d.ra = static_cast<float>(raRad);
    d.dec = static_cast<float>(decRad);
    d.sinDec = std::sin(d.dec);
    d.cosDec = std::cos(d.dec);
    d.unitX = d.cosDec * std::cos(d.ra);
    d.unitY = d.cosDec * std::sin(d.ra);
    d.unitZ = d.sinDec;
    return d;
}

ChartPlacer::ChartPlacer(const ChartState& s)
    : frame_{}, ra0_(kRadiansPerHour * s.plottedRaHours), sureMarginPx_(0) {
    ChartState plotted = s;
    plotted.centreDecDeg = s.plottedDecDeg;
    frame_ = starFrameOf(plotted);
    const float cosRa0 = std::cos(ra0_);
    const float sinRa0 = std::sin(ra0_);
    centre_ = {frame_.cosDec0 * cosRa0, frame_.cosDec0 * sinRa0, frame_.sinDec0};
    east_ = {-sinRa0, cosRa0, 0.0f};
    north_ = {-frame_.sinDec0 * cosRa0, -frame_.sinDec0 * sinRa0, frame_.cosDec0};
    // The chart takes a difference of right ascension near a whole turn the
    // short way round by its own turn, a little more than 2 pi: up to 0.0015
    // radians from what the vectors give, allowed for with room to spare.
    sureMarginPx_ = kSureMarginPx + kTurnDifferenceRad * -frame_.k0;
}

std::optional<SkyPlacement> ChartPlacer::place(const SkyDirection& d) const {
    // The same projection through the unit vectors, without a sine: a
    // direction clearly off the chart is turned away here.
    const auto dot = [&d](const UnitVector& u) {
        return d.unitX * u.x + d.unitY * u.y + d.unitZ * u.z;
    };
    const float denominator = 1.0f + dot(centre_);
    if (!(denominator > kSmallestDenominator)) return std::nullopt;
    const float k = frame_.k0 / denominator;
    const float roughX = k * dot(east_) + frame_.centreX;
    const float roughY = k * dot(north_) * frame_.aspectRatio + frame_.centreY;
    if (!(roughX > 1.0f - sureMarginPx_ && roughX < frame_.plotMaxX + sureMarginPx_ &&
          roughY > 1.0f - sureMarginPx_ && roughY < frame_.plotMaxY + sureMarginPx_)) {
        return std::nullopt;
    }
    const float da = shortWayRound(d.ra - ra0_);
    const float sinDa = std::sin(da);
    const float cosDa = std::cos(da);
    SkyPlacement at;
    if (!placeStar(frame_, d.sinDec, d.cosDec, sinDa, cosDa, at.x, at.y)) return std::nullopt;
    // North is probed southwards past the pole's edge, so the step stays on the sphere.
    const float northStep = d.dec + kProbeRad > kPi / 2 ? -kProbeRad : kProbeRad;
    // The sine and cosine of the declination one step north, by the sum formulas.
    const float sinNorth = d.sinDec * kCosProbe + d.cosDec * std::copysign(kSinProbe, northStep);
    const float cosNorth = d.cosDec * kCosProbe - d.sinDec * std::copysign(kSinProbe, northStep);
    float nx = 0, ny = 0;
    if (!projectDirection(frame_, sinNorth, cosNorth, sinDa, cosDa, nx, ny)) {
        return std::nullopt;
    }
    at.northX = (nx - at.x) / northStep;
    at.northY = (ny - at.y) / northStep;
    // The projection keeps angles (before the rows are shrunk by the aspect
    // ratio): east is north turned a right angle, to the left on the chart.
    at.eastX = at.northY / frame_.aspectRatio;
    at.eastY = -at.northX * frame_.aspectRatio;
    at.scalePx = std::sqrt(at.eastX * at.eastX + at.eastY * at.eastY);
    if (!(at.scalePx > 0.0f) || !std::isfinite(at.scalePx)) return std::nullopt;
    return at;
}

SymbolStamps::SymbolStamps(float aspectRatio)
    : aspectRatio_(aspectRatio), table_(drawStamps(aspectRatio)) {}
SymbolStamps::~SymbolStamps() = default;

void drawDeepSkySymbol(ScreenServices& screen, const ChartState& s, const SymbolStamps& stamps,
                       const SkyPlacement& at, const DeepSkyObject& object, int colour) {
    const ChartBox box = chartBoxOf(s);
    if (drawnAtSmallestSize(at, object)) {
        const Stamp& stamp = smallestStamp(*stamps.table_, stamps.aspectRatio(), at, object);
        const int x = roundChartCoordinate(at.x);
        const int y = roundChartCoordinate(at.y);
        const int right = roundChartCoordinate(box.right);
        const int bottom = roundChartCoordinate(box.bottom);
        for (const StampPixel& pixel : stamp) {
            const int px = x + pixel.dx;
            const int py = y + pixel.dy;
            if (px >= 1 && px <= right && py >= 1 && py <= bottom)
                screen.plotPixelOnBackground(px, py, colour);
        }
        return;
    }
    ScreenSink sink(screen, colour);
    SymbolPen pen(sink, box);
    drawShape(pen, at, object);
}

}  // namespace caelomap
