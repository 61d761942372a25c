// The chart page's frame on the paper, its inks and its shapes; the sky and
// the margins are drawn by their own files.
#include "chart_page/chart_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "chart_page/chart_page_parts.h"
#include "chart_page/page_text.h"
#include "core/program.h"
#include "platform/text/ascii_text.h"

namespace caelomap {
namespace {

// Half an inch all round: inside what any printer can reach.
constexpr double kMarginPt = 36;
// Above the frame: the title's two lines and a row of grid labels.
constexpr double kHeaderPt = 52;
// Beside and below the frame: a grid label's room; below it the small print.
constexpr double kLabelRoomPt = 24;
constexpr double kFooterPt = 12;
// The column of legends right of the frame.
constexpr double kSideColumnPt = 132;
// A chart area for a state that has none yet: the screen's.
constexpr double kScreenPlotMaxX = 639;
constexpr double kScreenPlotMaxY = 334;

// Far enough outside the page that a line to it leaves the frame anyway.
constexpr double kFarOutsidePt = 20000;

constexpr double kFaintestDiscPt = 0.55;
// The square of a disc's radius, not the radius itself, grows by this much for each magnitude, so
// very bright stars do not swamp the chart.
constexpr double kDiscAreaPerMagnitude = 1.9;  // in square points (over pi)
constexpr int kCirclePoints = 48;

// The values are matched to the members of PageInks by position, so both ink sets must be
// reordered together if that struct changes.
constexpr PageInks kPaperInks{0xFFFFFF, 0x000000, 0xB4C0D4, 0x8A8A8A,
                              0x50607E, 0x2E7D32, 0x8E2430, 0xB06A00};
constexpr PageInks kNightInks{0x000000, 0xB00000, 0x3C0000, 0x6A0000,
                              0x8A0000, 0x900000, 0x9A0000, 0xC02000};

// A width of 0 or 1 would make the last column 0 or less, and chartFrameOf divides by it; such a
// state gets the screen's value instead.
double plotMaxXOr(const ChartState& s) {
    return s.screenWidth > 1 ? static_cast<double>(plotMaxXOf(s)) : kScreenPlotMaxX;
}
double plotMaxYOr(const ChartState& s) {
    return s.plotHeight > 1 ? static_cast<double>(plotMaxYOf(s)) : kScreenPlotMaxY;
}
// The aspect ratio is a divisor in chartFrameOf and pageOfScreen, so a zero, negative or NaN value
// is replaced by 1.
double aspectOr(const ChartState& s) {
    return s.aspectRatio > 0 ? static_cast<double>(s.aspectRatio) : 1.0;
}

// Built like starFrameOf, but around the declination stored by the last plot, to go with
// plottedRaHours in makeChartPage; a centre changed since that plot does not move the page.
StarFrame screenProjection(const ChartState& s) {
    const float dec0 = s.plottedDecDeg * s.degToRad;
    return StarFrame{-2.0f * plotScaleOf(s), std::sin(dec0), std::cos(dec0),
                     s.aspectRatio,          s.centreX,      s.centreY,
                     plotMaxXOf(s),          plotMaxYOf(s)};
}

PageBox frameBox(const ChartFrame& f) { return {f.left, f.top, f.right, f.bottom}; }

void addPaper(PageBuild& b) {
    PageShape paper;
    paper.kind = ShapeKind::Rectangle;
    paper.role = ShapeRole::Paper;
    paper.points = {{0, 0}, {b.paper.widthPt, b.paper.heightPt}};
    paper.fill = b.inks.paper;
    b.page.shapes.push_back(std::move(paper));
}

}  // namespace

std::optional<ChartPageStyle> parseChartPageStyle(std::string_view word) {
    if (word == "paper") return ChartPageStyle::Paper;
    if (word == "night") return ChartPageStyle::Night;
    return std::nullopt;
}

// Only the part from the last dot counts, and case is ignored: "sky.v2.PDF" gives Pdf. A name
// without a dot, or with another ending, gives nullopt.
std::optional<PageFileFormat> pageFileFormatFor(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string extension = asciiLowerCased(fileName.substr(dot));
    if (extension == ".pdf") return PageFileFormat::Pdf;
    if (extension == ".svg") return PageFileFormat::Svg;
    if (extension == ".png") return PageFileFormat::Png;
    return std::nullopt;
}

const PageInks& inksOf(ChartPageStyle style) {
    return style == ChartPageStyle::Night ? kNightInks : kPaperInks;
}

// Applying this twice changes nothing, so chartFrameOf can take paper that makeChartPage has
// already turned.
PaperSize landscape(PaperSize paper) {
    return {std::max(paper.widthPt, paper.heightPt), std::min(paper.widthPt, paper.heightPt)};
}

// Fits the chart area into the room left by margins, header, labels, side column and footer,
// keeping its shape. On a 792 x 612 sheet with a 639 x 334 area and aspect 1, the room is 540 x
// 452, the width decides at 540 / 639 = 0.845 points per pixel, and the frame runs from (60, 88)
// to (600, 370.25).
ChartFrame chartFrameOf(const ChartState& s, PaperSize paper) {
    const PaperSize page = landscape(paper);
    const double maxX = plotMaxXOr(s);
    const double maxY = plotMaxYOr(s);
    const double aspect = aspectOr(s);
    ChartFrame frame;
    frame.left = kMarginPt + kLabelRoomPt;
    frame.top = kMarginPt + kHeaderPt;
    const double roomWidth = page.widthPt - kMarginPt - kSideColumnPt - kLabelRoomPt - frame.left;
    const double roomHeight = page.heightPt - kMarginPt - kFooterPt - kLabelRoomPt - frame.top;
    // The frame's height is maxY / aspect x scale, hence the aspect in the second quotient. The
    // smaller scale fits both ways, and the floor keeps it positive when the sheet has no room
    // left.
    frame.pointsPerPixel = std::max(std::min(roomWidth / maxX, roomHeight * aspect / maxY), 0.01);
    frame.aspectRatio = aspect;
    frame.right = frame.left + maxX * frame.pointsPerPixel;
    frame.bottom = frame.top + maxY / aspect * frame.pointsPerPixel;
    return frame;
}

// Dividing by the aspect ratio undoes the vertical shrink of the projection, so a circle on the
// sky is round on paper.
PagePoint pageOfScreen(const ChartFrame& frame, double x, double y) {
    return {frame.left + x * frame.pointsPerPixel,
            frame.top + y / frame.aspectRatio * frame.pointsPerPixel};
}

// raRad must be in the radians of kRadiansPerHour, like centreRaRad. Points outside the frame are
// still returned, so an outline can run past its edge; nullopt means the point opposite the centre
// or one too far out to be useful.
std::optional<PagePoint> pageOfDirection(const PageBuild& b, float raRad, float decRad) {
    const float da = shortWayRound(raRad - b.centreRaRad);
    float x = 0;
    float y = 0;
    if (!projectDirection(b.projection, std::sin(decRad), std::cos(decRad), std::sin(da),
                          std::cos(da), x, y))
        return std::nullopt;
    const PagePoint at = pageOfScreen(b.frame, x, y);
    if (!(std::fabs(at.x) < kFarOutsidePt && std::fabs(at.y) < kFarOutsidePt)) return std::nullopt;
    return at;
}

// A star at the limit or fainter gets radius 0.55, since the clamp keeps the root's argument
// positive. With limit 6 and magnitude 2 the radius is sqrt(0.3025 + 1.9 x 4) = 2.81 points.
double discRadiusPt(float magnitude, float limit) {
    const double brighter = std::max(0.0, static_cast<double>(limit) - magnitude);
    return std::sqrt(kFaintestDiscPt * kFaintestDiscPt + kDiscAreaPerMagnitude * brighter);
}

void addDisc(PageBuild& b, ShapeRole role, PagePoint at, double radius, PageColour fill,
             PageColour rim, double rimWidth) {
    PageShape disc;
    disc.kind = ShapeKind::Disc;
    disc.role = role;
    disc.points = {at};
    disc.radius = radius;
    disc.fill = fill;
    disc.stroke = rim;
    disc.lineWidth = rimWidth;
    b.page.shapes.push_back(std::move(disc));
}

void addPolyline(PageBuild& b, ShapeRole role, std::vector<PagePoint> points, PageColour stroke,
                 double width, bool dashed, bool closed) {
    // A single point makes no line, so callers may pass whatever is left of an outline, even
    // nothing.
    if (points.size() < 2) return;
    PageShape line;
    line.kind = ShapeKind::Polyline;
    line.role = role;
    line.points = std::move(points);
    line.stroke = stroke;
    line.lineWidth = width;
    line.dashed = dashed;
    line.closed = closed;
    b.page.shapes.push_back(std::move(line));
}

void addText(PageBuild& b, ShapeRole role, PagePoint at, const std::string& text, double fontSize,
             PageColour colour, TextAnchor anchor, bool italic, bool bold) {
    PageShape shape;
    shape.kind = ShapeKind::Text;
    shape.role = role;
    shape.points = {at};
    shape.text = text;
    shape.fontSize = fontSize;
    shape.fill = colour;
    shape.anchor = anchor;
    shape.italic = italic;
    shape.bold = bold;
    // Measured with the same size and weight as the shape carries; italic does not enter into the
    // width.
    shape.textWidth = textWidthPt(text, fontSize, bold);
    b.page.shapes.push_back(std::move(shape));
}

// An ellipse turned by angleRad; y grows down the page, so a positive angle turns it clockwise.
// The first point is not repeated at the end, so the outline needs closed set in addPolyline.
std::vector<PagePoint> circlePoints(PagePoint centre, double rx, double ry, double angleRad) {
    std::vector<PagePoint> points;
    points.reserve(kCirclePoints);
    const double c = std::cos(angleRad);
    const double s = std::sin(angleRad);
    for (int i = 0; i < kCirclePoints; ++i) {
        const double t = 2 * std::numbers::pi * i / kCirclePoints;
        const double u = rx * std::cos(t);
        const double v = ry * std::sin(t);
        points.push_back({centre.x + u * c - v * s, centre.y + u * s + v * c});
    }
    return points;
}

VectorPage makeChartPage(const Program& p, const ChartPageRequest& request) {
    const ChartState& s = p.state;
    const PaperSize paper = landscape(request.paper);
    const ChartFrame frame = chartFrameOf(s, paper);
    PageBuild b{p,
                request,
                inksOf(request.style),
                paper,
                frame,
                screenProjection(s),
                kRadiansPerHour * s.plottedRaHours,
                static_cast<float>(s.magLimitCode) / 10.0f,
                VectorPage{paper.widthPt, paper.heightPt, {}},
                PlacementBoard(frameBox(frame)),
                PlacementBoard({0, 0, paper.widthPt, paper.heightPt}),
                {},
                {}};
    // The shape list starts empty, so the sheet's rectangle is its first entry.
    addPaper(b);
    addSky(b);
    addMargins(b);
    // A member of a local is not moved implicitly on return; without the move the whole shape list
    // would be copied.
    return std::move(b.page);
}

}  // namespace caelomap
