// The sky inside the chart page's frame: the grid with its labels along the
// frame, the horizon and compass points, the figures, the other layers'
// objects, the star discs, then the labels, placed greedily in order of
// importance so that none covers another or a star.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chart/figures.h"
#include "chart_page/chart_page_parts.h"
#include "chart_page/page_text.h"
#include "core/program.h"
#include "lookup/star_designations.h"
#include "sky/sidereal_time.h"
#include "sky/zenith.h"

namespace caelomap {
namespace {

constexpr double kGridLinePt = 0.35;
constexpr double kFigureLinePt = 0.6;
constexpr double kHorizonLinePt = 0.9;
constexpr double kFrameLinePt = 0.8;
constexpr double kRimPt = 0.45;
constexpr double kDiscSpacePt = 0.3;  // kept free around a disc beyond its rim

constexpr double kGridLabelPt = 7;
constexpr double kConstellationNamePt = 8;
constexpr double kStarNamePt = 6.5;
constexpr double kBayerLetterPt = 6.5;
constexpr double kObjectNamePt = 5.5;
constexpr double kBodyNamePt = 7;
constexpr double kCompassPt = 9;
constexpr double kGridLabelGapPt = 2.5;

// Proper names for stars at least this bright; Bayer letters for the rest.
constexpr float kNamedStarLimit = 3.5f;
// A constellation is named where it has at least two stars this bright.
constexpr float kConstellationStarLimit = 4.5f;
constexpr int kConstellationStarsNeeded = 2;

constexpr int kFirstDecCircle = 75;  // the screen's circles
constexpr int kDecCircleSpacing = 15;
constexpr int kHourCircleCount = 24;
constexpr int kSampleStepsPerCircle = 360;
constexpr double kHorizonStepDeg = 2;

// Star magnitudes are stored as whole tenths: code 35 is magnitude 3.5.
constexpr float kMagnitudePerCode = 10.0f;
// A star's id is six characters, of which letterStars reads the first three as a letter's prefix
// and labelConstellations the last three as the constellation.
constexpr std::size_t kStarIdLength = 6;
constexpr std::size_t kAbbreviationLength = 3;
// Real radians for the vector work on the horizon. Right ascensions handed to the chart are in
// kRadiansPerHour instead, and chartDirection changes from one to the other, so the two must not
// be mixed.
constexpr double kTrueRadiansPerHour = std::numbers::pi / 12;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// --- Small helpers ---------------------------------------------------------

std::string utf8Of(char32_t c) {
    std::string out;
    // The lead byte carries the high bits and each following byte six more: U+03B1, the small
    // alpha, becomes CE B1. Three bytes reach up to U+FFFF, so c must not lie above that.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Takes asterisks as well as spaces off both ends and keeps those inside; a text of nothing else
// becomes empty. The slot keys, proper names and constellation names pass through here.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" *");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" *");
    return std::string(text.substr(first, last - first + 1));
}

PageBox discBox(const PageStar& star) {
    const double r = star.radius + kDiscSpacePt;
    return {star.at.x - r, star.at.y - r, star.at.x + r, star.at.y + r};
}

// Inside the frame or on its edge, to a small fraction of a point.
bool insideFrame(const PageBuild& b, PagePoint at) {
    constexpr double kEdgePt = 0.01;
    return at.x >= b.frame.left - kEdgePt && at.x <= b.frame.right + kEdgePt &&
           at.y >= b.frame.top - kEdgePt && at.y <= b.frame.bottom + kEdgePt;
}

// A layer that is absent or hidden gives an empty list, so the caller's loop just does nothing.
std::vector<ChartObject> objectsOf(const Program& p, LayerId id) {
    const ChartLayer* layer = p.layers.find(id);
    if (layer == nullptr || !layer->shown(p)) return {};
    return layer->objects(p);
}

// Places a label beside or around a point and writes it; false when there
// was no room.
bool labelBeside(PageBuild& b, ShapeRole role, PagePoint at, double clearance,
                 const std::string& text, double fontSize, PageColour colour, bool bold = false,
                 bool italic = false) {
    // Measured at the size and weight the text is drawn with, otherwise the room tested would not
    // be the room needed.
    const double width = textWidthPt(text, fontSize, bold);
    const auto place = placeBeside(b.skyBoard, at, clearance, width, fontSize);
    if (!place) return false;
    addText(b, role, *place, text, fontSize, colour, TextAnchor::Left, italic, bold);
    return true;
}

bool labelAround(PageBuild& b, ShapeRole role, PagePoint at, const std::string& text,
                 double fontSize, PageColour colour, bool bold = false, bool italic = false) {
    // The oblique face leans right by about a fifth of its height.
    constexpr double kLeanPerFontSize = 0.2;
    // An 8 point italic name gets 1.6 points more than its upright width.
    const double width =
        textWidthPt(text, fontSize, bold) + (italic ? kLeanPerFontSize * fontSize : 0);
    const auto place = placeAround(b.skyBoard, at, width, fontSize);
    if (!place) return false;
    addText(b, role, *place, text, fontSize, colour, TextAnchor::Left, italic, bold);
    return true;
}

// --- Lines through the sky --------------------------------------------------

// A curve through directions, cut into polylines where a point cannot be
// projected.
class SkyCurve {
public:
    explicit SkyCurve(PageBuild& b) : b_(b) {}
    void add(float raRad, float decRad) {
        const auto at = pageOfDirection(b_, raRad, decRad);
        if (!at) {
            // A gap in the curve ends the piece here, so that no straight line is drawn across it
            // to the next point that can be projected.
            finish();
            return;
        }
        current_.push_back(*at);
    }
    void finish() {
        // One point makes no line and is dropped. The clear below is needed after the move too,
        // since a moved-from vector's contents are unspecified.
        if (current_.size() >= 2) pieces_.push_back(std::move(current_));
        current_.clear();
    }
    // Closes the piece still open, which would be lost otherwise, and gives the pieces away; the
    // curve is finished after that.
    std::vector<std::vector<PagePoint>> take() {
        finish();
        return std::move(pieces_);
    }

private:
    PageBuild& b_;
    std::vector<PagePoint> current_;
    std::vector<std::vector<PagePoint>> pieces_;
};

enum class FrameEdge { Left, Top, Right, Bottom };

struct EdgeCrossing {
    FrameEdge edge;
    PagePoint at;
};

// Where the polyline crosses the frame's edges.
std::vector<EdgeCrossing> frameCrossings(const ChartFrame& f, const std::vector<PagePoint>& line) {
    std::vector<EdgeCrossing> crossings;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PagePoint a = line[i - 1];
        const PagePoint z = line[i];
        const auto vertical = [&](double x, FrameEdge edge) {
            // The product is negative when the ends lie on opposite sides of the edge's line. That
            // also means a.x and z.x differ, which the division below relies on.
            if ((a.x - x) * (z.x - x) >= 0) return;
            // Linear between the ends: from (10, 20) to (30, 40) the line x = 15 is met a quarter
            // of the way along, at y = 25.
            const double y = a.y + (x - a.x) / (z.x - a.x) * (z.y - a.y);
            if (y >= f.top && y <= f.bottom) crossings.push_back({edge, {x, y}});
        };
        const auto horizontal = [&](double y, FrameEdge edge) {
            if ((a.y - y) * (z.y - y) >= 0) return;
            const double x = a.x + (y - a.y) / (z.y - a.y) * (z.x - a.x);
            if (x >= f.left && x <= f.right) crossings.push_back({edge, {x, y}});
        };
        vertical(f.left, FrameEdge::Left);
        vertical(f.right, FrameEdge::Right);
        horizontal(f.top, FrameEdge::Top);
        horizontal(f.bottom, FrameEdge::Bottom);
    }
    return crossings;
}

// A grid label outside the frame at a crossing, if it has room.
void labelCrossing(PageBuild& b, const EdgeCrossing& crossing, const std::string& text) {
    const double width = textWidthPt(text, kGridLabelPt);
    const double raise = (kTextAscent - kTextDescent) * kGridLabelPt / 2;
    PagePoint at{};
    switch (crossing.edge) {
        case FrameEdge::Left:
            at = {b.frame.left - kGridLabelGapPt - width, crossing.at.y + raise};
            break;
        case FrameEdge::Right: at = {b.frame.right + kGridLabelGapPt, crossing.at.y + raise}; break;
        case FrameEdge::Top:
            // Text hangs below its baseline by the descent, so that much is added to keep the gap
            // clear above the frame; at the bottom the ascent does the same.
            at = {crossing.at.x - width / 2,
                  b.frame.top - kGridLabelGapPt - kTextDescent * kGridLabelPt};
            break;
        case FrameEdge::Bottom:
            at = {crossing.at.x - width / 2,
                  b.frame.bottom + kGridLabelGapPt + kTextAscent * kGridLabelPt};
            break;
    }
    const PageBox box = textBox(at, width, kGridLabelPt);
    // First come, first served: a label that would overlap an earlier one is dropped, not moved.
    // The declination circles come before the hour circles in the list, so they win a contested
    // corner.
    if (!b.marginBoard.isFree(box)) return;
    b.marginBoard.occupy(box);
    addText(b, ShapeRole::GridLabel, at, text, kGridLabelPt, b.inks.ink);
}

std::string declinationLabel(int dec) {
    std::string degrees = std::to_string(std::abs(dec)) + "\u00B0";
    if (dec > 0) return "+" + degrees;
    if (dec < 0) return "-" + degrees;
    return degrees;
}

struct GridCircle {
    std::vector<std::vector<PagePoint>> pieces;
    std::string label;
};

std::vector<GridCircle> gridCircles(PageBuild& b) {
    const float degToRad = b.p.state.degToRad;
    std::vector<GridCircle> circles;
    // Eleven circles from +75 to -75. Their order, and that of the hour circles after them, is the
    // order in which the labels claim their room.
    for (int dec = kFirstDecCircle; dec >= -kFirstDecCircle; dec -= kDecCircleSpacing) {
        SkyCurve curve(b);
        const float decRad = static_cast<float>(dec) * degToRad;
        for (int i = 0; i <= kSampleStepsPerCircle; ++i) {
            const float hours = kHoursPerDay * static_cast<float>(i) / kSampleStepsPerCircle;
            curve.add(hours * kRadiansPerHour, decRad);
        }
        circles.push_back({curve.take(), declinationLabel(dec)});
    }
    // One-degree steps from +75 down to -75; the hour circles stop there and do not run together
    // at the poles.
    const int steps = 2 * kFirstDecCircle;
    for (int hour = 0; hour < kHourCircleCount; ++hour) {
        SkyCurve curve(b);
        const float raRad = static_cast<float>(hour) * kRadiansPerHour;
        for (int i = 0; i <= steps; ++i)
            curve.add(raRad, static_cast<float>(kFirstDecCircle - i) * degToRad);
        circles.push_back({curve.take(), std::to_string(hour) + "h"});
    }
    return circles;
}

using GridLabels = std::vector<std::pair<EdgeCrossing, std::string>>;

// Drawn as on the screen when the grid is on; the labels for where it leaves
// the frame, to be set outside it.
GridLabels addGrid(PageBuild& b) {
    GridLabels labels;
    if (b.p.state.gridOn != 1) return labels;
    for (GridCircle& circle : gridCircles(b)) {
        for (std::vector<PagePoint>& piece : circle.pieces) {
            // The crossings are read before the polyline is added, because that moves the points
            // out of piece.
            for (const EdgeCrossing& crossing : frameCrossings(b.frame, piece))
                labels.emplace_back(crossing, circle.label);
            addPolyline(b, ShapeRole::Grid, std::move(piece), b.inks.grid, kGridLinePt);
        }
    }
    b.symbolsUsed.insert(Symbol::GridLine);
    return labels;
}

// --- The observer's horizon -------------------------------------------------

struct Vector3 {
    double x, y, z;
};
Vector3 operator*(double k, Vector3 v) { return {k * v.x, k * v.y, k * v.z}; }
Vector3 operator+(Vector3 a, Vector3 v) { return {a.x + v.x, a.y + v.y, a.z + v.z}; }
double dot(Vector3 a, Vector3 v) { return a.x * v.x + a.y * v.y + a.z * v.z; }
Vector3 cross(Vector3 a, Vector3 v) {
    return {a.y * v.z - a.z * v.y, a.z * v.x - a.x * v.z, a.x * v.y - a.y * v.x};
}
Vector3 normalised(Vector3 v) { return (1 / std::sqrt(dot(v, v))) * v; }

// The unit vector with x towards 0h on the equator, y towards 6h and z towards the north pole.
Vector3 vectorOf(const SkyPosition& position) {
    const double ra = position.raHours * kTrueRadiansPerHour;
    const double dec = position.decDeg / kDegreesPerRadian;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// A direction as the chart's right ascension and declination in radians
// (hours in the catalogue's radians per hour).
std::pair<float, float> chartDirection(Vector3 v) {
    // atan2 gives -12 to 12 hours; the lower half is moved up by a day, so -3h becomes 21h.
    double hours = std::atan2(v.y, v.x) / kTrueRadiansPerHour;
    if (hours < 0) hours += kHoursPerDay;
    // Rounding can leave z a hair beyond 1, where asin would return NaN.
    const double dec = std::asin(std::clamp(v.z, -1.0, 1.0));
    return {static_cast<float>(hours) * kRadiansPerHour, static_cast<float>(dec)};
}

// The observer's horizon, 90 degrees from the zenith, and its compass
// points: north towards the pole of date, east a quarter turn on.
struct Horizon {
    Vector3 zenith, north, east;
};

// With an observer and a moment, unless a horizon layer is there and hidden.
std::optional<Horizon> horizonOf(const PageBuild& b) {
    if (!b.p.observer || !b.request.moment) return std::nullopt;
    const ChartLayer* layer = b.p.layers.find(LayerId::Horizon);
    if (layer != nullptr && !layer->shown(b.p)) return std::nullopt;
    const UtcMoment moment = *b.request.moment;
    const Vector3 zenith = vectorOf(zenithJ2000(b.p.observer->place, moment));
    // The pole of the moment's own date, carried back to J2000 so that it is in the same frame as
    // the zenith and the stars.
    const Vector3 pole = vectorOf(precessToJ2000({0, 90}, centuriesSinceJ2000(moment)));
    // Takes the part along the zenith off the pole, which leaves the direction in the horizon's
    // plane. At latitude 30 the product with the zenith is 0.5; the rest has length 0.866 and is
    // stretched to 1.
    const Vector3 north = normalised(pole + (-dot(pole, zenith)) * zenith);
    // The order of the factors sets the side: with the zenith at 0h on the equator and north at
    // (0, 0, 1) the product is (0, 1, 0), or 6h, which is the rising side. Swapped, it would give
    // west.
    return Horizon{zenith, north, cross(north, zenith)};
}

void addHorizonLine(PageBuild& b, const Horizon& h) {
    SkyCurve curve(b);
    // north and east are perpendicular unit vectors, so their mix by cosine and sine stays on the
    // circle 90 degrees from the zenith. 0 and 360 are both sampled to close it.
    for (double t = 0; t <= 360; t += kHorizonStepDeg) {
        const double a = t / kDegreesPerRadian;
        const auto [ra, dec] = chartDirection(std::cos(a) * h.north + std::sin(a) * h.east);
        curve.add(ra, dec);
    }
    for (auto& piece : curve.take())
        addPolyline(b, ShapeRole::Horizon, std::move(piece), b.inks.horizon, kHorizonLinePt);
    b.symbolsUsed.insert(Symbol::Horizon);
}

// Each compass point on the frame's part of the horizon (or within a pixel
// of its edge, where the zenith field's horizon touches it), its letter set a
// little inside the horizon, towards the middle of the frame.
void labelCompassPoints(PageBuild& b, const Horizon& h) {
    constexpr double kInsetPt = 9;
    const double reach = 1.5 * b.frame.pointsPerPixel;
    const std::pair<const char*, Vector3> points[] = {
        {"N", h.north}, {"E", h.east}, {"S", (-1.0) * h.north}, {"W", (-1.0) * h.east}};
    const PagePoint middle{(b.frame.left + b.frame.right) / 2, (b.frame.top + b.frame.bottom) / 2};
    for (const auto& [letter, direction] : points) {
        const auto [ra, dec] = chartDirection(direction);
        const auto at = pageOfDirection(b, ra, dec);
        if (!at || !(at->x >= b.frame.left - reach && at->x <= b.frame.right + reach &&
                     at->y >= b.frame.top - reach && at->y <= b.frame.bottom + reach))
            continue;
        const double dx = middle.x - at->x;
        const double dy = middle.y - at->y;
        const double length = std::hypot(dx, dy);
        // The share of the way to the middle that makes 9 points: 0.1 when the middle is 90 points
        // off. Within 9 points the letter stays where it is, which also avoids dividing by zero.
        const double k = length > kInsetPt ? kInsetPt / length : 0;
        labelAround(b, ShapeRole::Compass, {at->x + k * dx, at->y + k * dy}, letter, kCompassPt,
                    b.inks.horizon, true);
    }
}

// --- Figures, objects, stars ------------------------------------------------

std::vector<std::string> slotConstellations(const ChartState& s) {
    std::vector<std::string> keys;
    for (int k = 1; k <= kColourSlotBound; ++k) {
        const std::string key = trimmed(s.colourSlotConst[k]);
        if (key.size() == kAbbreviationLength) keys.push_back(key);
    }
    return keys;
}

// Every figure while the figures layer is shown; else those of the
// constellations in the colour slots, which the screen draws when they are
// chosen.
void addFigures(PageBuild& b) {
    const ChartLayer* layer = b.p.layers.find(LayerId::Figures);
    const bool allShown = layer != nullptr && layer->shown(b.p);
    const std::vector<std::string> keys =
        allShown ? figureKeys(b.p.stars) : slotConstellations(b.p.state);
    const StarTable& stars = b.p.stars;
    for (const std::string& key : keys) {
        for (const FigureSegment& segment : figureSegments(stars, key)) {
            const auto from =
                pageOfDirection(b, stars.starRa[segment.from], stars.starDec[segment.from]);
            const auto to = pageOfDirection(b, stars.starRa[segment.to], stars.starDec[segment.to]);
            // A segment needs both ends; one that merely leaves the frame is drawn in full and cut
            // by the clip.
            if (!from || !to) continue;
            addPolyline(b, ShapeRole::Figure, {*from, *to}, b.inks.figure, kFigureLinePt);
            b.symbolsUsed.insert(Symbol::FigureLine);
        }
    }
}

std::optional<Symbol> symbolOf(ObjectKind kind) {
    // Stars are drawn as discs by addStars and constellations as names, so neither has a symbol.
    // There is no default label, which lets a compiler point out a kind added later without a
    // case.
    switch (kind) {
        case ObjectKind::Sun: return Symbol::Sun;
        case ObjectKind::Moon: return Symbol::Moon;
        case ObjectKind::Planet: return Symbol::Planet;
        case ObjectKind::Galaxy: return Symbol::Galaxy;
        case ObjectKind::OpenCluster: return Symbol::OpenCluster;
        case ObjectKind::GlobularCluster: return Symbol::GlobularCluster;
        case ObjectKind::PlanetaryNebula: return Symbol::PlanetaryNebula;
        case ObjectKind::BrightNebula: return Symbol::BrightNebula;
        case ObjectKind::DarkNebula: return Symbol::DarkNebula;
        case ObjectKind::SupernovaRemnant: return Symbol::SupernovaRemnant;
        case ObjectKind::ClusterWithNebula: return Symbol::ClusterWithNebula;
        case ObjectKind::OtherDeepSky: return Symbol::OtherDeepSky;
        case ObjectKind::Star:
        case ObjectKind::Constellation: return std::nullopt;
    }
    return std::nullopt;
}

bool isBody(Symbol symbol) {
    return symbol == Symbol::Sun || symbol == Symbol::Moon || symbol == Symbol::Planet;
}

// An object's symbol radius: its apparent size at the chart's scale, within
// limits that keep a symbol visible and a large object from covering the page.
double symbolRadiusPt(const PageBuild& b, const ChartObject& object, Symbol symbol) {
    constexpr double kSmallestPt = 2.4;
    constexpr double kLargestPt = 14;
    constexpr double kSunMoonPt = 4.5;
    constexpr double kPlanetPt = 2.6;
    const double arcminPerRadian = 60 * kDegreesPerRadian;
    const double pointsPerRadian =
        static_cast<double>(plotScaleOf(b.p.state)) * b.frame.pointsPerPixel;
    // Half the apparent size, turned from arcminutes to points. At 500 points per radian an object
    // 30 arcminutes across comes to 2.2 points, which the limits below raise to 4.5 for the Sun or
    // Moon and 2.4 for a deep-sky object.
    const double size = object.majorArcmin / 2 / arcminPerRadian * pointsPerRadian;
    // Sun and Moon have a least size but no greatest, so in a narrow field they are drawn at their
    // apparent size; planets keep one size whatever the field.
    if (symbol == Symbol::Sun || symbol == Symbol::Moon) return std::max(kSunMoonPt, size);
    if (symbol == Symbol::Planet) return kPlanetPt;
    return std::clamp(size, kSmallestPt, kLargestPt);
}

struct PlacedObject {
    PagePoint at;
    double radius;
    std::string name;
    bool body;
};

std::vector<PlacedObject> addObjects(PageBuild& b) {
    std::vector<PlacedObject> placed;
    for (const LayerId id : {LayerId::DeepSky, LayerId::Bodies}) {
        for (const ChartObject& object : objectsOf(b.p, id)) {
            const auto symbol = symbolOf(object.kind);
            if (!symbol) continue;
            // In the catalogue's radians per hour, as the stars' (and as the
            // labels layer reads every layer's objects).
            const auto at = pageOfDirection(b, static_cast<float>(object.raRad),
                                            static_cast<float>(object.decRad));
            // Goes by the centre alone: an object whose centre is outside gets neither symbol nor
            // name, even if its edge would reach in.
            if (!at || !insideFrame(b, *at)) continue;
            const double radius = symbolRadiusPt(b, object, *symbol);
            if (*symbol == Symbol::Moon)
                addMoon(b, *at, radius, object);
            else if (*symbol == Symbol::Galaxy)
                addGalaxy(b, *at, radius, object);
            else
                addSymbol(b, *symbol, *at, radius);
            const PageBox box{at->x - radius, at->y - radius, at->x + radius, at->y + radius};
            // Claimed now, before the first label is placed, so that names keep clear of the
            // symbol.
            b.skyBoard.occupy(box);
            placed.push_back({*at, radius, object.name, isBody(*symbol)});
        }
    }
    return placed;
}

// The stars the screen shows: those the screen's own projection puts inside
// the chart area, to the magnitude limit, at their unrounded positions.
void addStars(PageBuild& b) {
    const ChartLayer* layer = b.p.layers.find(LayerId::Stars);
    if (layer == nullptr || !b.p.stars.allocated()) return;
    const StarTable& stars = b.p.stars;
    const Integer limitCode = b.p.state.magLimitCode;
    for (const ChartObject& object : layer->objects(b.p)) {
        const int i = object.ref.index;
        // Compared as whole codes, so a star exactly at the limit is kept without a rounding
        // question.
        if (stars.starMagCode[i] > limitCode) continue;
        const float da = shortWayRound(stars.starRa[i] - b.centreRaRad);
        float x = 0;
        float y = 0;
        if (!placeStar(b.projection, stars.starSinDec[i], stars.starCosDec[i], std::sin(da),
                       std::cos(da), x, y))
            continue;
        const float magnitude = static_cast<float>(stars.starMagCode[i]) / kMagnitudePerCode;
        PageStar star{i, pageOfScreen(b.frame, x, y), discRadiusPt(magnitude, b.magnitudeLimit),
                      magnitude};
        b.stars.push_back(star);
    }
    // Faint first, so that a bright star's rim cuts the discs it overlaps.
    std::stable_sort(b.stars.begin(), b.stars.end(), [](const PageStar& a, const PageStar& z) {
        return a.magnitude > z.magnitude;
    });
    for (const PageStar& star : b.stars) {
        addDisc(b, ShapeRole::Star, star.at, star.radius, b.inks.ink, b.inks.paper, kRimPt);
        b.skyBoard.occupy(discBox(star));
    }
}

// --- Labels -----------------------------------------------------------------

std::unordered_map<std::string, std::string> properNamesById(const StarTable& stars) {
    std::unordered_map<std::string, std::string> names;
    // The table counts from 1, and a line is the six characters of the id followed by the name. A
    // line without a name is skipped, and of two lines for one id the first is kept, because
    // emplace does not overwrite.
    for (int k = 1; k <= stars.properNameCount; ++k) {
        const std::string& line = stars.properNames[k];
        if (line.size() <= kStarIdLength) continue;
        names.emplace(line.substr(0, kStarIdLength), trimmed(line.substr(kStarIdLength)));
    }
    return names;
}

std::string constellationName(const StarTable& stars, std::string_view abbreviation) {
    for (int k = 1; k <= stars.constellationCount; ++k) {
        const std::string& line = stars.constellationNames[k];
        // The abbreviation leads the line and must match to the letter: a line OriOrion gives
        // Orion for Ori. Without a match the result is empty and the caller leaves the name out.
        if (line.compare(0, kAbbreviationLength, abbreviation) == 0 &&
            line.size() > kAbbreviationLength)
            return trimmed(line.substr(kAbbreviationLength));
    }
    return {};
}

// Each constellation with enough bright stars on the page, named at their
// middle.
void labelConstellations(PageBuild& b) {
    struct Sum {
        double x = 0, y = 0;
        int count = 0;
    };
    // A list and not a map, so that constellations stay in the order they are first met and the
    // stable sort below settles equal counts the same way on each run.
    std::vector<std::pair<std::string, Sum>> sums;
    for (const PageStar& star : b.stars) {
        if (star.magnitude > kConstellationStarLimit) continue;
        const std::string& id = b.p.stars.starId[star.index];
        if (id.size() != kStarIdLength) continue;
        const std::string abbreviation = id.substr(kAbbreviationLength);
        auto found = std::find_if(sums.begin(), sums.end(),
                                  [&](const auto& entry) { return entry.first == abbreviation; });
        if (found == sums.end()) found = sums.insert(sums.end(), {abbreviation, Sum{}});
        found->second.x += star.at.x;
        found->second.y += star.at.y;
        ++found->second.count;
    }
    // Most stars first: the larger groups choose their place before the smaller ones.
    std::stable_sort(sums.begin(), sums.end(),
                     [](const auto& a, const auto& z) { return a.second.count > z.second.count; });
    for (const auto& [abbreviation, sum] : sums) {
        if (sum.count < kConstellationStarsNeeded) continue;
        const std::string name = constellationName(b.p.stars, abbreviation);
        if (name.empty()) continue;
        // The mean of the page positions, not of the sky's, so it also holds for a constellation
        // that lies across 0h: stars at 100 and 140 points give 120.
        const PagePoint middle{sum.x / sum.count, sum.y / sum.count};
        labelAround(b, ShapeRole::ConstellationName, middle, name, kConstellationNamePt,
                    b.inks.constellation, false, true);
    }
}

// The pointers lead into the given vector, which must not grow or be sorted while they are in use.
std::vector<const PageStar*> brightestFirst(const std::vector<PageStar>& stars) {
    std::vector<const PageStar*> sorted;
    sorted.reserve(stars.size());
    for (const PageStar& star : stars) sorted.push_back(&star);
    std::stable_sort(sorted.begin(), sorted.end(), [](const PageStar* a, const PageStar* z) {
        return a->magnitude < z->magnitude;
    });
    return sorted;
}

// The proper names of the brighter stars, brightest first; the stars left
// without a name.
std::vector<const PageStar*> nameStars(PageBuild& b) {
    const auto names = properNamesById(b.p.stars);
    std::vector<const PageStar*> unnamed;
    for (const PageStar* star : brightestFirst(b.stars)) {
        const auto name = names.find(b.p.stars.starId[star->index]);
        // The label is tried last, after the tests of brightness and name, because trying it
        // writes to the page. A star that fails one of them, even for want of room, goes to the
        // unnamed and may get its letter instead: magnitude 3.5 can still be named, 3.6 cannot.
        if (star->magnitude <= kNamedStarLimit && name != names.end() && !name->second.empty() &&
            labelBeside(b, ShapeRole::StarName, star->at, star->radius, name->second, kStarNamePt,
                        b.inks.ink))
            continue;
        unnamed.push_back(star);
    }
    return unnamed;
}

// Bayer letters beside the stars that have one, brightest first.
void letterStars(PageBuild& b, const std::vector<const PageStar*>& stars) {
    for (const PageStar* star : stars) {
        const std::string& id = b.p.stars.starId[star->index];
        // The first three characters of the id lead to the letter; an id that does not begin with
        // one gets no label. Whether there was room is not asked, since nothing takes a letter's
        // place.
        const GreekLetter* letter =
            greekLetterWithPrefix(std::string_view(id).substr(0, kAbbreviationLength));
        if (letter == nullptr) continue;
        labelBeside(b, ShapeRole::BayerLetter, star->at, star->radius, utf8Of(letter->small),
                    kBayerLetterPt, b.inks.ink);
    }
}

// Called twice on the same list: bodies picks out the Sun, Moon and planets for the first round
// and the rest for a later one, so the two groups can rank differently among the labels.
void labelObjects(PageBuild& b, const std::vector<PlacedObject>& objects, bool bodies) {
    for (const PlacedObject& object : objects) {
        if (object.body != bodies || object.name.empty()) continue;
        if (bodies)
            labelBeside(b, ShapeRole::BodyName, object.at, object.radius, object.name, kBodyNamePt,
                        b.inks.body, true);
        else
            labelBeside(b, ShapeRole::DeepSkyName, object.at, object.radius, object.name,
                        kObjectNamePt, b.inks.deepSky);
    }
}

void addFrame(PageBuild& b) {
    PageShape frame;
    frame.kind = ShapeKind::Rectangle;
    frame.role = ShapeRole::Frame;
    frame.points = {{b.frame.left, b.frame.top}, {b.frame.right, b.frame.bottom}};
    frame.stroke = b.inks.ink;
    frame.lineWidth = kFrameLinePt;
    b.page.shapes.push_back(std::move(frame));
}

// Shapes pushed from here to the ClipEnd are cut at the frame, so the two must come as a pair.
void beginClip(PageBuild& b) {
    PageShape clip;
    clip.kind = ShapeKind::ClipBegin;
    clip.role = ShapeRole::Frame;
    clip.points = {{b.frame.left, b.frame.top}, {b.frame.right, b.frame.bottom}};
    b.page.shapes.push_back(std::move(clip));
}

void endClip(PageBuild& b) {
    PageShape clip;
    clip.kind = ShapeKind::ClipEnd;
    clip.role = ShapeRole::Frame;
    b.page.shapes.push_back(std::move(clip));
}

}  // namespace

// The order of the steps is also the drawing order, later over earlier. Objects and stars take
// their room on the sky board before the first label looks for a place, so the labels cannot move
// ahead of them.
void addSky(PageBuild& b) {
    beginClip(b);
    const GridLabels gridLabels = addGrid(b);
    addFigures(b);
    const std::vector<PlacedObject> objects = addObjects(b);
    // Found once and used twice: the line goes under the stars, while the letters wait until the
    // star discs are on the board.
    const std::optional<Horizon> horizon = horizonOf(b);
    if (horizon) addHorizonLine(b, *horizon);
    addStars(b);
    if (horizon) labelCompassPoints(b, *horizon);
    // Labels in order of importance: the Sun, Moon and planets, the bright
    // stars' names, the constellations, the deep-sky objects, the letters.
    labelObjects(b, objects, true);
    const std::vector<const PageStar*> unnamed = nameStars(b);
    labelConstellations(b);
    labelObjects(b, objects, false);
    letterStars(b, unnamed);
    endClip(b);
    // Outside the clip, which runs along the middle of the frame's line and would cut off its
    // outer half of 0.4 points.
    addFrame(b);
    // These stand outside the frame and would vanish within the clip, which is why addGrid just
    // collects them.
    for (const auto& [crossing, text] : gridLabels) labelCrossing(b, crossing, text);
}

}  // namespace caelomap
