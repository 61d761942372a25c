/*
 * Draws the Sun, the Moon and the planets as a chart layer and describes them in the status line.
 * bringUpToDate computes the bodies for the chart's moment and place and keeps them until either
 * changes. plot projects them into marks_, from which repainting and the search by pixel work
 * without projecting again. The position of a body in views_, its slot in marks_ and its Body
 * number are used interchangeably, so the three orders must agree. The functions at the end serve
 * code outside the layer, including the notes on rising and setting.
 */
#include "bodies/bodies_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chart/projection.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/rounding.h"
#include "platform/machine/screen_services.h"
#include "sky/time_zone.h"

namespace caelomap {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Half a turn is 12 hours of right ascension, and it is also 180 x 60 = 10800 arcminutes, which
// gives the next constant.
constexpr double kHoursPerRadian = 12 / kPi;
constexpr double kArcminPerRadian = 10800 / kPi;

// A body is chosen only nearer than this, as a star is.
constexpr float kSearchLimit = 99999.0f;
// "/" widens a narrower field to this, as it does for a star.
constexpr float kFoundWidthDeg = 90.0f;

// The glyphs, in pixels across the middle (vertical ones shrink by the
// chart's aspect ratio): the Sun's disc and the smallest Moon's, and the
// planets' rings by magnitude.
constexpr int kSunRadius = 4;
constexpr int kMoonRadius = 5;
constexpr int kBrightRingRadius = 3;  // brighter than magnitude 0
constexpr int kRingRadius = 2;        // 0 to 2
constexpr int kFaintRingRadius = 1;   // fainter
constexpr float kBrightRingMagnitude = 0.0f;
constexpr float kFaintRingMagnitude = 2.0f;

// Colour attributes. Every attribute already marks stars of some kind or
// the status row, so the shapes tell a body from a star: no star glyph is a
// disc of this size or a ring with an empty middle.
constexpr int kSunColour = 14;
constexpr int kMoonLitColour = 15;
constexpr int kMoonDarkColour = 7;  // the unlit limb's outline
// clang-format off
constexpr std::array<int, kBodyCount> kBodyColours{
    kSunColour, kMoonLitColour,
    7,   // Mercury: grey
    15,  // Venus: white
    12,  // Mars: red
    14,  // Jupiter: yellow
    6,   // Saturn: dark yellow
    11,  // Uranus: cyan
    9,   // Neptune: blue
};
// clang-format on

constexpr int kNameColour = 11;
constexpr int kNoteColour = 7;

// placed says that the projection gave a pixel, and mark.drawn that the body is within the
// magnitude limit. Painting needs both, so a body can have a position without being visible.
struct Mark {
    bool placed = false;
    BodyMark mark;
};

// The chart area a glyph may paint: inside the border.
bool insideChart(const ChartState& s, int x, int y) {
    return x >= 1 && y >= 1 && x < chartRightPixel(s) && y < chartBottomPixel(s);
}

// The glyphs are painted through here pixel by pixel, so one that straddles the edge is clipped
// and leaves the border intact.
void paint(Program& p, int x, int y, int colour) {
    if (insideChart(p.state, x, y)) p.screen.plotPixel(x, y, colour);
}

// The unrounded pixel of a J2000 direction, by the stars' own projection.
struct ChartPoint {
    float x;
    float y;
};

std::optional<ChartPoint> projectDirection(const ChartState& s, double raRad, double decRad) {
    const StarFrame frame = starFrameOf(s);
    const float ra = static_cast<float>(raRad * kHoursPerRadian) * kRadiansPerHour;
    const float dec = static_cast<float>(decRad / kPi * 180) * s.degToRad;
    // The plain difference can be nearly a full turn when the chart spans 0 hours: a body at 0.5 h
    // on a chart centred at 23.5 h gives -23 h, although the two are 1 h apart on the sky.
    const float da = shortWayRound(ra - kRadiansPerHour * s.centreRaHours);
    ChartPoint point{0, 0};
    if (!placeStar(frame, std::sin(dec), std::cos(dec), std::sin(da), std::cos(da), point.x,
                   point.y))
        return std::nullopt;
    return point;
}

// Pixels per radian across the sky at a direction `c` radians from the
// centre (the stereographic scale grows away from it).
float pixelsPerRadianAt(const ChartState& s, double raRad, double decRad) {
    const double ra0 = s.centreRaHours / kHoursPerRadian;
    const double dec0 = s.centreDecDeg / 180 * kPi;
    // The cosine of the angle between the body and the chart's centre, by the spherical law of
    // cosines. At the centre it is 1 and the result is the plot scale itself; 60 degrees away it
    // is 0.5, which gives 2 / 1.5 or about 1.33 times the scale. Opposite the centre the divisor
    // reaches 0, so plot asks only for bodies that could be projected.
    const double cosC = std::sin(dec0) * std::sin(decRad) +
                        std::cos(dec0) * std::cos(decRad) * std::cos(raRad - ra0);
    return static_cast<float>(2.0 * plotScaleOf(s) / (1.0 + cosC));
}

// --- Glyphs -------------------------------------------------------------------

// Whether (dx, dy) lies in the ellipse of radius r across and r x aspect
// down.
bool inDisc(int dx, int dy, float r, float aspect) {
    // Both offsets are scaled to a unit circle. With r = 4 and an aspect of 0.5 the disc reaches 4
    // pixels across and 2 down. Neither r nor the aspect may be 0.
    const float u = static_cast<float>(dx) / r;
    const float v = static_cast<float>(dy) / (r * aspect);
    return u * u + v * v <= 1.0f;
}

void drawDisc(Program& p, int x, int y, float r, int colour) {
    // The same reach serves rows and columns, which is enough as long as the aspect ratio is not
    // above 1; a taller ellipse would be cut off.
    const int reach = static_cast<int>(std::ceil(r));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (inDisc(dx, dy, r, p.state.aspectRatio)) paint(p, x + dx, y + dy, colour);
}

// A ring one pixel wide around an empty middle.
void drawRing(Program& p, int x, int y, int r, int colour) {
    // The ring is what lies between two ellipses half a pixel either side of r. At r = 1 and an
    // aspect of 0.5 the outer one is only 0.75 pixels high each way, which would leave just the
    // pixels to the left and right. The extra condition for r = 1 therefore paints the eight
    // neighbours outright.
    const float outer = static_cast<float>(r) + 0.5f;
    const float inner = static_cast<float>(r) - 0.5f;
    const float aspect = std::max(p.state.aspectRatio, 0.5f);
    const int reach = r + 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if ((inDisc(dx, dy, outer, aspect) && !inDisc(dx, dy, inner, aspect)) ||
                (r == 1 && std::max(std::abs(dx), std::abs(dy)) == 1))
                paint(p, x + dx, y + dy, colour);
}

// The screen direction (x right, y down) of the lit limb: position angle
// `paDeg` from north through east, north and east taken from the projection
// at the body itself, since the meridians lean away from the centre.
std::optional<ChartPoint> litDirection(const ChartState& s, const BodyView& body) {
    // Small enough for the projection to be nearly straight over the step, which is about a third
    // of an arcminute. The offsets are tiny fractions of a pixel on most scales, so this works
    // only with the unrounded points of projectDirection.
    constexpr double kStep = 1e-4;  // radians
    const auto centre = projectDirection(s, body.raRad, body.decRad);
    const auto north = projectDirection(s, body.raRad, body.decRad + kStep);
    // Meridians draw together towards the poles, so the step in right ascension is widened to
    // cover the same angle on the sky as the step north. At declination 60 degrees the cosine is
    // 0.5 and the step doubles. The lower bound avoids a division by 0 at a pole.
    const auto east = projectDirection(
        s, body.raRad + kStep / std::max(std::cos(body.decRad), 1e-6), body.decRad);
    if (!centre || !north || !east) return std::nullopt;
    const float pa = static_cast<float>(body.brightLimbDeg / 180 * kPi);
    // Vertical offsets of the projection are shrunk; undo that to get the
    // directions on the sky as drawn before the squeeze.
    const float aspect = s.aspectRatio;
    const float nx = north->x - centre->x, ny = (north->y - centre->y) / aspect;
    const float ex = east->x - centre->x, ey = (east->y - centre->y) / aspect;
    // The limb's angle mixes the two measured directions: 0 degrees gives north, 90 degrees gives
    // east.
    const float lx = std::sin(pa) * ex + std::cos(pa) * nx;
    const float ly = std::sin(pa) * ey + std::cos(pa) * ny;
    const float size = std::sqrt(lx * lx + ly * ly);
    // Written as a negation so that NaN is refused together with 0; the division below would
    // spread either into the drawing.
    if (!(size > 0)) return std::nullopt;
    return ChartPoint{lx / size, ly / size};
}

// The Moon: its disc lit from `lit` (a unit screen direction) as far as its
// phase, the terminator an ellipse; the unlit part's limb outlined.
void drawMoon(Program& p, int x, int y, float r, const ChartPoint& lit, double phaseAngleDeg) {
    const float aspect = p.state.aspectRatio;
    // The phase angle is 0 at full Moon, 90 at the quarters and 180 at new Moon, so this runs from
    // 1 through 0 to -1.
    const float cosPhase = static_cast<float>(std::cos(phaseAngleDeg / 180 * kPi));
    const int reach = static_cast<int>(std::ceil(r));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!inDisc(dx, dy, r, aspect)) continue;
            // Undoes the vertical squeeze, so that the pixel is measured in the same unsqueezed
            // frame as the direction from litDirection.
            const float sx = static_cast<float>(dx) / r;
            const float sy = static_cast<float>(dy) / (r * aspect);
            const float along = sx * lit.x + sy * lit.y;  // towards the lit limb
            const float across = sx * lit.y - sy * lit.x;
            // Half the disc's width along the light at this distance from the axis. Near the limb
            // rounding can push across beyond 1, and the bound keeps a negative number out of the
            // square root.
            const float half = std::sqrt(std::max(0.0f, 1.0f - across * across));
            // The terminator is the limb's curve scaled by the cosine of the phase. At a phase
            // angle of 60 degrees the middle line is lit from -0.5 to 1, three quarters of the
            // diameter; at 90 degrees it is lit from 0, exactly half.
            const bool litHere = along >= -cosPhase * half;
            // The outermost pixel or so of the disc. The radius less one must stay above 0, which
            // kMoonRadius as the minimum in plot ensures.
            const bool rim = !inDisc(dx, dy, r - 1.0f, aspect);
            if (litHere)
                paint(p, x + dx, y + dy, kMoonLitColour);
            else if (rim)
                paint(p, x + dx, y + dy, kMoonDarkColour);
        }
    }
}

int ringRadiusFor(double magnitude) {
    // Smaller magnitudes are brighter, and a value on a bound belongs to the fainter class: -0.1
    // gives radius 3, 0.0 gives 2 and 2.0 gives 1.
    if (magnitude < kBrightRingMagnitude) return kBrightRingRadius;
    if (magnitude < kFaintRingMagnitude) return kRingRadius;
    return kFaintRingRadius;
}

// --- Text -------------------------------------------------------------------------

std::string zoneAbbreviation(const std::string& zone, UtcMoment moment) {
    // Asked for at the given moment, since a zone's abbreviation changes with summer time. Zones
    // without letters of their own have a bare offset such as +03 there, which becomes UTC+03.
    const std::string abbreviation = zoneOffsetAt(zone, moment).abbreviation;
    const bool numeric =
        !abbreviation.empty() && (abbreviation.front() == '+' || abbreviation.front() == '-');
    return (numeric ? "UTC" : "") + abbreviation;
}

// --- The layer -----------------------------------------------------------------

class BodiesLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::Bodies; }
    bool shown(const Program& p) const override { return p.skyMoment.has_value(); }
    void plot(Program& p) override;
    void repaint(Program& p) override { paintAll(p); }
    std::optional<ScreenHit> nearestOnScreen(const Program& p, int x, int y) const override;
    void identify(Program& p, int index) override;
    void centreOn(Program& p, int index) override;
    void addSearchNames(const Program& p, SearchNames& names) const override;
    std::vector<ChartObject> objects(const Program& p) const override;

    const std::optional<SolarSystemView>& sky() const { return views_; }
    std::optional<BodyMark> markOf(Body body) const {
        const Mark& m = marks_[static_cast<std::size_t>(body)];
        if (!m.placed) return std::nullopt;
        return m.mark;
    }
    // Brings the views to the chart's moment and place; false without a moment.
    bool bringUpToDate(const Program& p) const;

private:
    void paintAll(Program& p);
    void paintBody(Program& p, const BodyView& body, const Mark& mark);
    void writeLine(Program& p, const BodyView& body) const;
    bool shownAtLimit(const Program& p, const BodyView& body) const;

    // Mutable, like the frame and the two keys below, because const queries such as objects and
    // addSearchNames may be the first to ask for a new moment and then fill the cache.
    mutable std::optional<SolarSystemView> views_;
    mutable SkyFrame frame_{};
    mutable std::optional<UtcMoment> viewedMoment_;
    mutable std::optional<GeoPlace> viewedPlace_;
    // Set by plot alone, so after a change of moment the marks still describe the drawn chart
    // while views_ may already be newer.
    std::array<Mark, kBodyCount> marks_{};
    // The body last centred on, which is exempt from the magnitude limit so that a search can show
    // a faint one.
    mutable std::optional<int> foundBySearch_;
};

bool samePlace(const std::optional<GeoPlace>& a, const std::optional<GeoPlace>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Two absent places count as equal, so a run without an observer can use the cached views too.
    return !a || (a->latitudeDeg == b->latitudeDeg && a->longitudeDeg == b->longitudeDeg);
}

std::optional<GeoPlace> placeOf(const Program& p) {
    if (!p.observer) return std::nullopt;
    return p.observer->place;
}

bool BodiesLayer::bringUpToDate(const Program& p) const {
    if (!p.skyMoment) return false;
    const std::optional<GeoPlace> place = placeOf(p);
    if (views_ && viewedMoment_ == p.skyMoment && samePlace(viewedPlace_, place)) return true;
    frame_ = skyFrameOf(*p.skyMoment, place);
    views_ = viewSolarSystem(frame_);
    foundBySearch_.reset();  // a new moment: the limit holds for every body again
    viewedMoment_ = p.skyMoment;
    viewedPlace_ = place;
    return true;
}

bool BodiesLayer::shownAtLimit(const Program& p, const BodyView& body) const {
    if (foundBySearch_ == static_cast<int>(body.body)) return true;
    // The limit is compared in tenths of a magnitude: 5.84 becomes 58 and is shown when the limit
    // code is 58 or more.
    const int code = roundToInt(static_cast<float>(body.magnitude * 10));
    return code <= p.state.magLimitCode;
}

void BodiesLayer::plot(Program& p) {
    // Cleared before the test for a moment, so that no marks of an earlier plot remain to be found
    // or repainted when there is none.
    marks_ = {};
    if (!bringUpToDate(p)) return;
    const ChartState& s = p.state;
    for (const BodyView& body : *views_) {
        Mark& m = marks_[static_cast<std::size_t>(body.body)];
        const auto point = projectDirection(s, body.raRad, body.decRad);
        if (!point) continue;
        m.placed = true;
        m.mark.x = roundToInt16(point->x);
        m.mark.y = roundToInt16(point->y);
        m.mark.drawn = shownAtLimit(p, body);
        // Half the diameter turned into radians and then into pixels. A disc of 32 arcminutes has
        // a radius of 0.00465 radians: at 300 pixels per radian that is 1.4 and the minimum
        // applies, at 2000 it is 9.3 and is drawn as 9. Planets take their ring size from the
        // magnitude instead.
        const float trueRadius = static_cast<float>(body.diameterArcmin / 2 / kArcminPerRadian) *
                                 pixelsPerRadianAt(s, body.raRad, body.decRad);
        if (body.body == Body::Sun)
            m.mark.radiusPx = std::max(kSunRadius, roundToInt(trueRadius));
        else if (body.body == Body::Moon)
            m.mark.radiusPx = std::max(kMoonRadius, roundToInt(trueRadius));
        else
            m.mark.radiusPx = ringRadiusFor(body.magnitude);
    }
    paintAll(p);
}

void BodiesLayer::paintAll(Program& p) {
    if (!views_) return;
    for (const BodyView& body : *views_) {
        const Mark& m = marks_[static_cast<std::size_t>(body.body)];
        if (m.placed && m.mark.drawn) paintBody(p, body, m);
    }
}

void BodiesLayer::paintBody(Program& p, const BodyView& body, const Mark& m) {
    const auto r = static_cast<float>(m.mark.radiusPx);
    switch (body.body) {
        case Body::Sun: drawDisc(p, m.mark.x, m.mark.y, r, kSunColour); return;
        case Body::Moon:
            // Without a usable direction of the light the Moon is painted as a full disc, so it
            // does not vanish from the chart.
            if (const auto lit = litDirection(p.state, body)) {
                drawMoon(p, m.mark.x, m.mark.y, r, *lit, body.phaseAngleDeg);
                return;
            }
            drawDisc(p, m.mark.x, m.mark.y, r, kMoonLitColour);
            return;
        default:
            drawRing(p, m.mark.x, m.mark.y, m.mark.radiusPx,
                     kBodyColours[static_cast<std::size_t>(body.body)]);
    }
}

std::optional<ScreenHit> BodiesLayer::nearestOnScreen(const Program&, int x, int y) const {
    std::optional<ScreenHit> best;
    for (int i = 0; i < kBodyCount; ++i) {
        const Mark& m = marks_[static_cast<std::size_t>(i)];
        if (!m.placed) continue;
        const int dx = x - m.mark.x;
        const int dy = y - m.mark.y;
        // The square of the distance, as is kSearchLimit, so the search reaches about 316 pixels.
        // The strict comparison lets the lower body number win a tie.
        const auto d = static_cast<float>(dx * dx + dy * dy);
        if (d < kSearchLimit && (!best || d < best->distanceSq)) best = ScreenHit{i, d};
    }
    return best;
}

void BodiesLayer::writeLine(Program& p, const BodyView& body) const {
    clearStatusLine(p);
    writeInColour(p, kNameColour, bodyHeadline(body));
    if (p.observer) {
        // Uses the stored frame, so callers must have called bringUpToDate first, as identify and
        // centreOn do.
        const SkyEvents events = nextBodyEvents(body.body, frame_);
        const std::string note =
            skyNote(horizonPositionOf(body.fromObserver, frame_), events, p.observer->zone);
        writeInColour(p, kNoteColour, "  " + note);
    }
    p.screen.setTextColour(7);
}

void BodiesLayer::identify(Program& p, int index) {
    if (!bringUpToDate(p) || index < 0 || index >= kBodyCount) return;
    const BodyView& body = (*views_)[static_cast<std::size_t>(index)];
    const Mark& m = marks_[static_cast<std::size_t>(index)];
    ChartState& s = p.state;
    // Moves the centre without plotting again: the picture and its marks stay as they are, and the
    // new centre counts from the next plot. The cross goes to the body's pixel if it has one.
    s.centreRaHours = static_cast<float>(body.raRad * kHoursPerRadian);
    s.centreDecDeg = static_cast<float>(body.decRad / kPi * 180);
    if (m.placed) {
        s.crossX = static_cast<Integer>(m.mark.x);
        s.crossY = static_cast<Integer>(m.mark.y);
    }
    showCrosshair(p);
    writeLine(p, body);
}

void BodiesLayer::centreOn(Program& p, int index) {
    if (!bringUpToDate(p) || index < 0 || index >= kBodyCount) return;
    // A copy, because the replot below runs while the body is still needed, and views_ could be
    // renewed during it.
    const BodyView body = (*views_)[static_cast<std::size_t>(index)];
    ChartState& s = p.state;
    // Set after bringUpToDate, which clears it when it computes new views, and before the replot,
    // which needs it to show a body fainter than the limit.
    foundBySearch_ = index;
    s.centreRaHours = static_cast<float>(body.raRad * kHoursPerRadian);
    s.centreDecDeg = static_cast<float>(body.decRad / kPi * 180);
    if (s.fieldWidthDeg < kFoundWidthDeg) s.fieldWidthDeg = kFoundWidthDeg;
    showCrosshair(p);
    replotChart(p);
    hideCrosshair(p);
    writeLine(p, body);
    showCrosshair(p);
}

void BodiesLayer::addSearchNames(const Program& p, SearchNames& names) const {
    // Bodies beyond the magnitude limit are offered as well, since centreOn lifts the limit for
    // the one chosen.
    if (!shown(p) || !bringUpToDate(p)) return;
    for (const BodyView& body : *views_)
        names.push_back({bodyTitle(body.body),
                         {LayerId::Bodies, static_cast<int>(body.body)},
                         NameForm::Name,
                         static_cast<float>(body.magnitude)});
}

std::vector<ChartObject> BodiesLayer::objects(const Program& p) const {
    std::vector<ChartObject> shownObjects;
    if (!shown(p) || !bringUpToDate(p)) return shownObjects;
    // Every body is listed, whether or not it lies on the chart or within the magnitude limit.
    for (const BodyView& body : *views_) {
        ChartObject object;
        object.ref = {LayerId::Bodies, static_cast<int>(body.body)};
        object.kind = body.body == Body::Sun    ? ObjectKind::Sun
                      : body.body == Body::Moon ? ObjectKind::Moon
                                                : ObjectKind::Planet;
        object.name = bodyTitle(body.body);
        object.raRad = body.raRad * kHoursPerRadian * kRadiansPerHourDouble;
        object.decRad = body.decRad;
        object.hasMagnitude = true;
        object.magnitude = static_cast<float>(body.magnitude);
        object.majorArcmin = static_cast<float>(body.diameterArcmin);
        object.minorArcmin = static_cast<float>(body.diameterArcmin);
        object.illuminated = static_cast<float>(body.illuminated);
        object.brightLimbDeg = static_cast<float>(body.brightLimbDeg);
        shownObjects.push_back(std::move(object));
    }
    return shownObjects;
}

const BodiesLayer* bodiesLayerOf(const Program& p) {
    // Gives null both when the layer is not installed and when another type stands under its id,
    // so callers must test the result.
    return dynamic_cast<const BodiesLayer*>(p.layers.find(LayerId::Bodies));
}

}  // namespace

std::string clockText(const std::string& zone, UtcMoment moment) {
    const ZoneOffset offset = zoneOffsetAt(zone, moment);
    // Rounded down to the minute, not to the nearest: 12:34:59 reads 12:34. The offset is the one
    // valid at the moment itself, so an event after a change of clocks is shown in the new time.
    const auto local = std::chrono::floor<std::chrono::minutes>(moment + offset.offset);
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::hh_mm_ss<std::chrono::minutes> clock{local - day};
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return text;
}

std::unique_ptr<ChartLayer> makeBodiesLayer() { return std::make_unique<BodiesLayer>(); }

std::optional<BodyMark> bodyMark(const Program& p, Body body) {
    const BodiesLayer* layer = bodiesLayerOf(p);
    // Reads the marks of the last plot and computes nothing, whereas bodiesOnChart below brings
    // the views up to date first.
    if (layer == nullptr || !layer->shown(p)) return std::nullopt;
    return layer->markOf(body);
}

std::optional<SolarSystemView> bodiesOnChart(const Program& p) {
    const BodiesLayer* layer = bodiesLayerOf(p);
    if (layer == nullptr || !layer->bringUpToDate(p)) return std::nullopt;
    return layer->sky();
}

std::string bodyHeadline(const BodyView& body) {
    char magnitude[16];
    std::snprintf(magnitude, sizeof magnitude, "%.1f", body.magnitude);
    return std::string(bodyName(body.body)) + "  mag " + magnitude;
}

std::string skyNote(const HorizonPosition& where, const SkyEvents& events,
                    const std::string& zone) {
    char position[32];
    // The remainder catches an azimuth that rounds up to a full turn: 359.7 becomes 360 and is
    // shown as 0.
    std::snprintf(position, sizeof position, "alt %d az %d", roundToInt(where.altitudeDeg),
                  roundToInt(where.azimuthDeg) % 360);
    std::string note = position;
    note += "  ";
    if (events.neverRises) return note + "never rises";
    std::optional<UtcMoment> first;
    // Appends one event and skips one that has no time. The note ends in a blank before the first
    // event, so a separating blank is added only from the second on, as in "alt 32 az 145  R06:12
    // T12:40 S19:08 CET".
    const auto add = [&](const char* letter, const std::optional<UtcMoment>& at) {
        if (!at) return;
        if (!first) first = at;
        if (note.back() != ' ') note += ' ';
        note += letter + clockText(zone, *at);
    };
    add("R", events.rise);
    add("T", events.transit);
    add("S", events.set);
    // One abbreviation stands for the whole list, taken at the first event present in the order
    // rise, transit, set, which need not be the earliest.
    if (first) note += " " + zoneAbbreviation(zone, *first);
    if (events.neverSets) note += " never sets";
    return note;
}

std::string starSkyNote(const Program& p, double raHours, double decDeg) {
    if (!p.observer || !p.skyMoment) return "";
    // Computed afresh on each call, independently of the frame the bodies layer keeps.
    const SkyFrame frame = skyFrameOf(*p.skyMoment, p.observer->place);
    const double ra = raHours / kHoursPerRadian;
    const double dec = decDeg / 180 * kPi;
    return skyNote(horizonPositionOf(directionOf(ra, dec), frame), nextStarEvents(ra, dec, frame),
                   p.observer->zone);
}

}  // namespace caelomap
