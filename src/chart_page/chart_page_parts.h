// The pieces of the chart page shared by its files: the inks of a style, the
// page being built with its frame and label board, and the shapes they add.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "chart/projection.h"
#include "chart_page/chart_page.h"
#include "chart_page/label_placement.h"
#include "core/chart_object.h"

namespace caelomap {

struct Program;

struct PageInks {
    PageColour paper;
    PageColour ink;  // stars, texts, the frame
    PageColour grid;
    PageColour figure;
    PageColour constellation;
    PageColour horizon;
    PageColour deepSky;
    PageColour body;
};

const PageInks& inksOf(ChartPageStyle style);

// The kinds of mark a page may carry, each with its entry in the legend of
// symbols when the page uses it.
enum class Symbol : std::uint8_t {
    FigureLine,
    GridLine,
    Horizon,
    Galaxy,
    OpenCluster,
    GlobularCluster,
    PlanetaryNebula,
    BrightNebula,
    DarkNebula,
    SupernovaRemnant,
    ClusterWithNebula,
    OtherDeepSky,
    Sun,
    Moon,
    Planet,
};

// A star drawn on the page.
struct PageStar {
    int index = 0;  // in the star table
    PagePoint at;
    double radius = 0;
    float magnitude = 0;
};

struct PageBuild {
    const Program& p;
    const ChartPageRequest& request;
    const PageInks& inks;
    PaperSize paper;  // landscape
    ChartFrame frame;
    StarFrame projection;  // the screen's, for stars and every other direction
    float centreRaRad = 0;
    float magnitudeLimit = 0;
    VectorPage page;
    PlacementBoard skyBoard;     // labels inside the frame
    PlacementBoard marginBoard;  // labels around it
    std::vector<PageStar> stars;
    std::set<Symbol> symbolsUsed;
};

// Where a direction falls on the page, unclipped; nothing when it cannot be
// projected (opposite the centre) or lies far outside the page.
std::optional<PagePoint> pageOfDirection(const PageBuild& b, float raRad, float decRad);

// The radius of a star disc of magnitude m on a chart to magnitude `limit`:
// the disc's area grows by the same amount for each magnitude brighter.
double discRadiusPt(float magnitude, float limit);

// Shapes.
void addDisc(PageBuild& b, ShapeRole role, PagePoint at, double radius, PageColour fill,
             PageColour rim, double rimWidth);
void addPolyline(PageBuild& b, ShapeRole role, std::vector<PagePoint> points, PageColour stroke,
                 double width, bool dashed = false, bool closed = false);
void addText(PageBuild& b, ShapeRole role, PagePoint at, const std::string& text, double fontSize,
             PageColour colour, TextAnchor anchor = TextAnchor::Left, bool italic = false,
             bool bold = false);
// A circle as a closed polyline.
std::vector<PagePoint> circlePoints(PagePoint centre, double rx, double ry, double angleRad = 0);
// A symbol centred at `at` with the size `radius`; records it as used.
void addSymbol(PageBuild& b, Symbol symbol, PagePoint at, double radius);
// The lit part of a disc of radius `radius` at `centre`: the bright limb's
// half circle and the terminator, a half ellipse, for the lit fraction
// `illuminated` (0 to 1) with the bright limb's midpoint at the position
// angle `brightLimbDeg` (from north through east; north up, east left).
std::vector<PagePoint> litPart(PagePoint centre, double radius, double illuminated,
                               double brightLimbDeg);
// The Moon with its phase.
void addMoon(PageBuild& b, PagePoint at, double radius, const ChartObject& moon);
// A galaxy as an ellipse of its axes' ratio, the major axis at its
// position angle.
void addGalaxy(PageBuild& b, PagePoint at, double radius, const ChartObject& galaxy);
// The legend's wording of a symbol.
const char* symbolName(Symbol symbol);

// The sky inside the frame, then the margins around it.
void addSky(PageBuild& b);
void addMargins(PageBuild& b);

}  // namespace caelomap
