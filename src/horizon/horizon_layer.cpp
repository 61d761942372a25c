/*
 * Works out where the horizon line, the compass letters and the zenith cross fall on the chart,
 * and paints them. A plot runs compute, which stores the positions, and then paint, which only
 * reads them; a repaint runs paint alone and so relies on an earlier plot. When the chart is
 * centred on the zenith, drawHorizonMask takes the place of the sampled line.
 */
#include "horizon/horizon_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "chart/horizon.h"
#include "chart/projection.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/overlay_text.h"
#include "platform/machine/screen_services.h"
#include "sky/horizontal.h"
#include "sky/sidereal_time.h"
#include "sky/zenith.h"

namespace caelomap {
namespace {

constexpr int kHorizonColour = 10;  // as the mask's circle
constexpr int kCompassColour = 14;
// The chart is a zenith field when its centre is this close to the zenith.
constexpr double kZenithFieldDeg = 0.01;
constexpr double kLineStepDeg = 1;
constexpr int kLineSteps = 360;
// Two samples further apart than this are not joined: the line left the
// chart between them.
constexpr float kLongestJoinPx = 60;
// The compass letter's centre: this far inside the horizon, along the
// direction in which the altitude grows.
constexpr float kLetterInsetPx = 10;
constexpr double kInwardAltitudeDeg = 5;
constexpr int kCrossArmPx = 2;
constexpr int kCellsPerRow = 80;
constexpr int kChartRows = 41;  // full text rows above the status band (0 to 327)

struct CompassPoint {
    char letter;
    double azimuthDeg;
};
constexpr std::array<CompassPoint, 4> kCompassPoints{{{'N', 0}, {'E', 90}, {'S', 180}, {'W', 270}}};

struct ScreenPoint {
    float x = 0;
    float y = 0;
};

std::optional<ScreenPoint> onChart(const ChartState& s, const SkyPosition& at) {
    ScreenPoint point;
    if (!placeDirection(s, static_cast<float>(at.raHours), static_cast<float>(at.decDeg), point.x,
                        point.y))
        return std::nullopt;
    return point;
}

std::optional<ScreenPoint> anywhere(const ChartState& s, const SkyPosition& at) {
    ScreenPoint point;
    if (!projectDirection(s, static_cast<float>(at.raHours), static_cast<float>(at.decDeg), point.x,
                          point.y))
        return std::nullopt;
    return point;
}

// Angle between two directions by the spherical law of cosines. Rounding can push the cosine just
// past 1, where acos would give NaN, hence the clamp. Doubles matter here: at 0.01 degrees the
// cosine is about 1 - 1.5e-8, which a float would round to 1.
double separationDeg(const SkyPosition& a, const SkyPosition& b) {
    constexpr double kRadPerDeg = kRadiansPerDegree;
    constexpr double kRadPerHour = kTrueRadiansPerHour;
    const double cosine = std::sin(a.decDeg * kRadPerDeg) * std::sin(b.decDeg * kRadPerDeg) +
                          std::cos(a.decDeg * kRadPerDeg) * std::cos(b.decDeg * kRadPerDeg) *
                              std::cos((a.raHours - b.raHours) * kRadPerHour);
    return std::acos(std::clamp(cosine, -1.0, 1.0)) / kRadPerDeg;
}

// The cell of a compass letter, or nothing when its point is off the chart
// or the cell would leave the chart area.
std::optional<CompassMark> markFor(const ChartState& s, const GeoPlace& place, UtcMoment moment,
                                   const CompassPoint& point) {
    const auto onHorizon = onChart(s, horizontalToJ2000(place, moment, point.azimuthDeg, 0));
    // This second point only gives the inward direction on the chart; its distance is divided out
    // below.
    const auto above =
        anywhere(s, horizontalToJ2000(place, moment, point.azimuthDeg, kInwardAltitudeDeg));
    if (!onHorizon || !above) return std::nullopt;
    const float dx = above->x - onHorizon->x;
    const float dy = above->y - onHorizon->y;
    const float length = std::hypot(dx, dy);
    // Zero length would divide by zero; the negated test also rejects NaN.
    if (!(length > 0)) return std::nullopt;
    const float x = onHorizon->x + dx / length * kLetterInsetPx;
    const float y = onHorizon->y + dy / length * kLetterInsetPx;
    // Checked before the casts, which truncate towards zero and would put x = -5 into column 0.
    if (!(x >= 0 && y >= 0)) return std::nullopt;
    // The letter snaps to the text cell holding the point: (325, 100) gives column 40 and row 12,
    // stored from 1 as 41 and 13, and paint turns these back into the corner pixel (320, 96).
    const int column = static_cast<int>(x) / kOverlayCharWidth;
    const int row = static_cast<int>(y) / kOverlayCharHeight;
    if (column >= kCellsPerRow || row >= kChartRows) return std::nullopt;
    return CompassMark{point.letter, row + 1, column + 1};
}

void drawLine(ScreenServices& screen, const ScreenPoint& from, const ScreenPoint& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // One step per pixel of the longer axis leaves no gaps: from (0, 0) to (10, 4) takes 10 steps,
    // with y moving 0.4 each time. Equal ends give 0 steps and one pixel, with t set to 0 to avoid
    // 0 / 0.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    for (int i = 0; i <= steps; ++i) {
        const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
        screen.plotPixelOnBackground(static_cast<int>(std::lround(from.x + dx * t)),
                                     static_cast<int>(std::lround(from.y + dy * t)),
                                     kHorizonColour);
    }
}

class HorizonLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::Horizon; }
    // The observer test also protects compute, which dereferences p.observer unchecked.
    bool shown(const Program& p) const override { return p.observer && switchedOn(true); }
    void plot(Program& p) override {
        compute(p);
        paint(p);
    }
    void repaint(Program& p) override { paint(p); }

private:
    void compute(const Program& p);
    void paint(Program& p) const;

    bool zenithField_ = false;
    // Samples by rising azimuth. Those off the chart stay as empty entries, so that neighbours
    // here are neighbours on the horizon.
    std::vector<std::optional<ScreenPoint>> line_;
    std::vector<CompassMark> marks_;
    std::optional<ScreenPoint> zenith_;
};

void HorizonLayer::compute(const Program& p) {
    const ChartState& s = p.state;
    const GeoPlace& place = p.observer->place;
    // Read once, so that line, letters and zenith all belong to the same instant even while the
    // clock runs.
    const UtcMoment moment = chartMoment(p);
    const SkyPosition zenith = zenithJ2000(place, moment);
    zenithField_ = separationDeg({s.centreRaHours, s.centreDecDeg}, zenith) < kZenithFieldDeg;
    // Cleared in a zenith field too, or paint would draw the line of an earlier plot beside the
    // mask.
    line_.clear();
    if (!zenithField_) {
        // Runs to 360 inclusive: the last of the 361 samples repeats azimuth 0 and closes the
        // circle.
        for (int i = 0; i <= kLineSteps; ++i)
            line_.push_back(onChart(s, horizontalToJ2000(place, moment, i * kLineStepDeg, 0)));
    }
    marks_ = compassMarks(s, place, moment);
    zenith_ = onChart(s, zenith);
}

void HorizonLayer::paint(Program& p) const {
    ScreenServices& screen = p.screen;
    if (zenithField_) drawHorizonMask(p);
    for (std::size_t i = 1; i < line_.size(); ++i) {
        const auto& a = line_[i - 1];
        const auto& b = line_[i];
        // An empty sample or a jump of 60 pixels or more breaks the line here; it resumes at the
        // next pair that passes.
        if (a && b && std::hypot(b->x - a->x, b->y - a->y) < kLongestJoinPx)
            drawLine(screen, *a, *b);
    }
    for (const CompassMark& mark : marks_)
        drawOverlayText(screen, (mark.column - 1) * kOverlayCharWidth,
                        (mark.row - 1) * kOverlayCharHeight, std::string(1, mark.letter),
                        kCompassColour);
    if (zenith_) {
        const int x = static_cast<int>(std::lround(zenith_->x));
        const int y = static_cast<int>(std::lround(zenith_->y));
        for (int d = -kCrossArmPx; d <= kCrossArmPx; ++d) {
            screen.plotPixelOnBackground(x + d, y, kCompassColour);
            screen.plotPixelOnBackground(x, y + d, kCompassColour);
        }
    }
}

}  // namespace

std::unique_ptr<ChartLayer> makeHorizonLayer() { return std::make_unique<HorizonLayer>(); }

// A set skyMoment wins over the clock. Without one the observer must be present, as it is
// dereferenced unchecked.
UtcMoment chartMoment(const Program& p) {
    if (p.skyMoment) return *p.skyMoment;
    return presentMoment(*p.observer, computerClock());
}

// Marks come in the order N, E, S, W; a point without a cell is left out, so the result may be
// empty and a mark must be known by its letter, not its index.
std::vector<CompassMark> compassMarks(const ChartState& s, const GeoPlace& place,
                                      UtcMoment moment) {
    std::vector<CompassMark> marks;
    for (const CompassPoint& point : kCompassPoints) {
        if (const auto mark = markFor(s, place, moment, point)) marks.push_back(*mark);
    }
    return marks;
}

}  // namespace caelomap
