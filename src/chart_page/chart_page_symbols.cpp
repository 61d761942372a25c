// The marks of the chart page's objects and of its legend: one drawing per
// kind of object, outlined so that stars (filled discs) stay apart from them.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "chart_page/chart_page_parts.h"

namespace caelomap {
namespace {

// Widths are in points. The ring of the Sun and the rim of the Moon are drawn at 1.5 times this,
// 0.9, and the other deep-sky and planet lines at 0.6.
constexpr double kSymbolLinePt = 0.6;
// Short axis over long axis. The fixed galaxy mark uses it, and addGalaxy falls back on it when an
// object has no usable sizes.
constexpr double kGalaxyAxisRatio = 0.45;
constexpr double kPlanetRing = 1.7;  // a planet's ring, in planet radii

// Each name is a string literal, so the pointer stays valid for the whole run and nobody has to
// free it.
struct SymbolEntry {
    Symbol symbol;
    const char* name;
};
// clang-format off
constexpr std::array<SymbolEntry, 15> kSymbolNames{{
    {Symbol::FigureLine, "constellation figure"},
    {Symbol::GridLine, "RA and Dec grid"},
    {Symbol::Horizon, "horizon"},
    {Symbol::Galaxy, "galaxy"},
    {Symbol::OpenCluster, "open cluster"},
    {Symbol::GlobularCluster, "globular cluster"},
    {Symbol::PlanetaryNebula, "planetary nebula"},
    {Symbol::BrightNebula, "bright nebula"},
    {Symbol::DarkNebula, "dark nebula"},
    {Symbol::SupernovaRemnant, "supernova remnant"},
    {Symbol::ClusterWithNebula, "cluster with nebula"},
    {Symbol::OtherDeepSky, "other deep-sky object"},
    {Symbol::Sun, "Sun"},
    {Symbol::Moon, "Moon"},
    {Symbol::Planet, "planet"},
}};
// clang-format on

void outline(PageBuild& b, std::vector<PagePoint> points, PageColour colour, bool dashed = false) {
    addPolyline(b, ShapeRole::DeepSky, std::move(points), colour, kSymbolLinePt, dashed, true);
}

// Draws one straight stroke at the width that outline uses, so ticks and outlines of one mark look
// equally heavy.
void tick(PageBuild& b, PagePoint from, PagePoint to, PageColour colour, ShapeRole role) {
    addPolyline(b, role, {from, to}, colour, kSymbolLinePt);
}

// Corners run round the shape and the first is not repeated at the end, so whoever draws them must
// close the path. The value r is half a side, so the corners lie farther than r from the centre.
std::vector<PagePoint> square(PagePoint c, double r) {
    return {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
}

std::vector<PagePoint> diamond(PagePoint c, double r) {
    return {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
}

// Marks built from c and r alone, with no data from a particular object. Solid and dashed outlines
// carry meaning here: the same circle or square stands for a different kind when dashed.
void drawDeepSky(PageBuild& b, Symbol symbol, PagePoint c, double r) {
    const PageColour ink = b.inks.deepSky;
    switch (symbol) {
        case Symbol::Galaxy:
            outline(b, circlePoints(c, r, r * kGalaxyAxisRatio, -std::numbers::pi / 6), ink);
            break;
        case Symbol::OpenCluster: outline(b, circlePoints(c, r, r), ink, true); break;
        case Symbol::GlobularCluster:
            outline(b, circlePoints(c, r, r), ink);
            tick(b, {c.x - r, c.y}, {c.x + r, c.y}, ink, ShapeRole::DeepSky);
            tick(b, {c.x, c.y - r}, {c.x, c.y + r}, ink, ShapeRole::DeepSky);
            break;
        // The circle takes half the radius so that the four ticks fit inside r: with r = 4 the
        // circle has radius 2 and each tick runs from 2 to 4 from the centre.
        case Symbol::PlanetaryNebula:
            outline(b, circlePoints(c, r / 2, r / 2), ink);
            tick(b, {c.x - r, c.y}, {c.x - r / 2, c.y}, ink, ShapeRole::DeepSky);
            tick(b, {c.x + r / 2, c.y}, {c.x + r, c.y}, ink, ShapeRole::DeepSky);
            tick(b, {c.x, c.y - r}, {c.x, c.y - r / 2}, ink, ShapeRole::DeepSky);
            tick(b, {c.x, c.y + r / 2}, {c.x, c.y + r}, ink, ShapeRole::DeepSky);
            break;
        case Symbol::BrightNebula: outline(b, square(c, r), ink); break;
        case Symbol::DarkNebula: outline(b, square(c, r), ink, true); break;
        case Symbol::SupernovaRemnant: outline(b, diamond(c, r), ink); break;
        // Combines the solid square of a bright nebula with the dashed circle of an open cluster,
        // shrunk to 0.7 r to leave a gap inside the square.
        case Symbol::ClusterWithNebula:
            outline(b, square(c, r), ink);
            outline(b, circlePoints(c, r * 0.7, r * 0.7), ink, true);
            break;
        // A diagonal cross, for OtherDeepSky and also for whatever else has no case above, so an
        // unhandled kind still leaves a mark.
        default:
            tick(b, {c.x - r, c.y - r}, {c.x + r, c.y + r}, ink, ShapeRole::DeepSky);
            tick(b, {c.x - r, c.y + r}, {c.x + r, c.y - r}, ink, ShapeRole::DeepSky);
            break;
    }
}

void drawBody(PageBuild& b, Symbol symbol, PagePoint c, double r) {
    const PageColour ink = b.inks.body;
    switch (symbol) {
        case Symbol::Sun:
            addDisc(b, ShapeRole::Body, c, r, kNoColour, ink, kSymbolLinePt * 1.5);
            addDisc(b, ShapeRole::Body, c, r / 4, ink, kNoColour, 0);
            break;
        // A fixed picture that ignores the phase; addMoon draws the real one.
        case Symbol::Moon:
            addDisc(b, ShapeRole::Body, c, r, b.inks.paper, ink, kSymbolLinePt * 1.5);
            addDisc(b, ShapeRole::Body, {c.x + r / 3, c.y}, r * 0.8, ink, kNoColour, 0);
            break;
        // The line through the disc reaches 1.7 radii to each side, so with r = 3 it is 10.2 long
        // and 2.1 shows beyond the disc at each end.
        default:
            addDisc(b, ShapeRole::Body, c, r, ink, b.inks.paper, kSymbolLinePt);
            addPolyline(b, ShapeRole::Body,
                        {{c.x - r * kPlanetRing, c.y}, {c.x + r * kPlanetRing, c.y}}, ink,
                        kSymbolLinePt);
            break;
    }
}

}  // namespace

// Builds the lit area as one outline in a frame turned towards the bright limb: a half circle
// along the limb, then a half ellipse back along the terminator. That gives 25 + 23 = 48 points,
// without the first repeated, so the caller must close the shape.
std::vector<PagePoint> litPart(PagePoint centre, double radius, double illuminated,
                               double brightLimbDeg) {
    constexpr int kHalfTurnSteps = 24;
    // A fraction outside 0 to 1 would carry the terminator beyond the disc.
    const double k = std::clamp(illuminated, 0.0, 1.0);
    // Page y grows downwards, so 0 degrees gives u = (0, -1), up, and 90 degrees gives (-1, 0),
    // left: the angle runs from north through east.
    const double angle = brightLimbDeg * std::numbers::pi / 180;
    // Towards the bright limb, and across it, on the page.
    const PagePoint u{-std::sin(angle), -std::cos(angle)};
    // A quarter turn of u; with u pointing up, v points right.
    const PagePoint v{-u.y, u.x};
    const auto point = [&](double along, double across) {
        return PagePoint{centre.x + along * u.x + across * v.x,
                         centre.y + along * u.y + across * v.y};
    };
    std::vector<PagePoint> points;
    // The angle t goes from -90 to 90 degrees. Its cosine is zero at both ends, which puts the
    // horns on the v axis, and one in the middle, at the bright limb.
    for (int i = 0; i <= kHalfTurnSteps; ++i) {  // the limb, from one horn to the other
        const double t = std::numbers::pi * (static_cast<double>(i) / kHalfTurnSteps - 0.5);
        points.push_back(point(radius * std::cos(t), radius * std::sin(t)));
    }
    // Starts and stops one step short of the ends, because the horns are already in the list.
    for (int i = kHalfTurnSteps - 1; i > 0; --i) {  // the terminator, back
        const double t = std::numbers::pi * (static_cast<double>(i) / kHalfTurnSteps - 0.5);
        // The factor 1 - 2k sets the terminator's bulge: k = 0 gives 1, which retraces the limb
        // and encloses nothing; 0.25 gives 0.5, a crescent; 0.5 gives 0, a straight line; 1 gives
        // -1, the full disc.
        points.push_back(point((1 - 2 * k) * radius * std::cos(t), radius * std::sin(t)));
    }
    return points;
}

// Draws the Moon with its actual phase: a rimmed disc in paper colour, then the lit part over it.
// The symbol is recorded here because this path bypasses addSymbol.
void addMoon(PageBuild& b, PagePoint at, double radius, const ChartObject& moon) {
    b.symbolsUsed.insert(Symbol::Moon);
    addDisc(b, ShapeRole::Body, at, radius, b.inks.paper, b.inks.body, kSymbolLinePt * 1.5);
    PageShape lit;
    lit.kind = ShapeKind::Polyline;
    lit.role = ShapeRole::Body;
    lit.points = litPart(at, radius, moon.illuminated, moon.brightLimbDeg);
    lit.closed = true;
    lit.fill = b.inks.body;
    b.page.shapes.push_back(std::move(lit));
}

// Draws a galaxy with its own proportions and direction, where addSymbol would give the fixed
// mark. The radius is half the long axis.
void addGalaxy(PageBuild& b, PagePoint at, double radius, const ChartObject& galaxy) {
    b.symbolsUsed.insert(Symbol::Galaxy);
    constexpr double kThinnest = 0.15;
    double ratio = kGalaxyAxisRatio;
    // Both sizes must be positive, which also rules out a division by zero. The clamp keeps a very
    // thin galaxy from shrinking to a line, so 10 by 1 is drawn at 0.15, and holds the ratio at 1
    // if the minor size exceeds the major.
    if (galaxy.majorArcmin > 0 && galaxy.minorArcmin > 0)
        ratio = std::clamp(static_cast<double>(galaxy.minorArcmin / galaxy.majorArcmin), kThinnest,
                           1.0);
    // The major axis at its position angle: north up, east to the left.
    const double angle = galaxy.positionAngleDeg * std::numbers::pi / 180;
    // The direction is (-sin, -cos), as in litPart, and atan2 takes y first. Position angle 0
    // gives -90 degrees, an upright ellipse.
    outline(
        b, circlePoints(at, radius, radius * ratio, std::atan2(-std::cos(angle), -std::sin(angle))),
        b.inks.deepSky);
}

// A symbol without an entry yields an empty string rather than null, so the result can always be
// read as text.
const char* symbolName(Symbol symbol) {
    for (const SymbolEntry& entry : kSymbolNames)
        if (entry.symbol == symbol) return entry.name;
    return "";
}

// Records the symbol as used, then draws it centred on the given point. The three line kinds
// become a short horizontal sample, 2 * radius long, with role Legend; everything else goes to
// drawBody or drawDeepSky.
void addSymbol(PageBuild& b, Symbol symbol, PagePoint at, double radius) {
    b.symbolsUsed.insert(symbol);
    switch (symbol) {
        case Symbol::FigureLine:
            addPolyline(b, ShapeRole::Legend, {{at.x - radius, at.y}, {at.x + radius, at.y}},
                        b.inks.figure, 0.6);
            break;
        case Symbol::GridLine:
            addPolyline(b, ShapeRole::Legend, {{at.x - radius, at.y}, {at.x + radius, at.y}},
                        b.inks.grid, 0.35);
            break;
        case Symbol::Horizon:
            addPolyline(b, ShapeRole::Legend, {{at.x - radius, at.y}, {at.x + radius, at.y}},
                        b.inks.horizon, 0.9);
            break;
        case Symbol::Sun:
        case Symbol::Moon:
        case Symbol::Planet: drawBody(b, symbol, at, radius); break;
        default: drawDeepSky(b, symbol, at, radius); break;
    }
}

}  // namespace caelomap
