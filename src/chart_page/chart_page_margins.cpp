// Around the chart page's frame: the title and the line under it, the column
// of legends (magnitudes, symbols, the scale, north and east) and the small
// print.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <string>

#include "chart_page/chart_page_parts.h"
#include "chart_page/page_text.h"
#include "core/program.h"
#include "sky/time_zone.h"

namespace caelomap {
namespace {

constexpr double kMarginPt = 36;
constexpr double kTitlePt = 15;
constexpr double kSubtitlePt = 9;
constexpr double kSubtitleBaselinePt = 31;  // below the page's top margin
constexpr double kHeadingPt = 8;
constexpr double kLegendPt = 7;
constexpr double kSmallPrintPt = 6;
constexpr double kColumnGapPt = 24;  // from the frame to the column
constexpr double kHeadingGapPt = 14;
constexpr double kRowPt = 10;
constexpr double kSectionGapPt = 12;
constexpr double kIconColumnPt = 8;  // the icons' centres from the column's left
constexpr double kTextColumnPt = 20;
constexpr double kIconRadiusPt = 3.5;
constexpr double kLongestScaleBarPt = 100;
// Tried from the widest down, so the first that fits is the longest; the order must stay
// descending. The 0 at the end stops the search.
constexpr std::array<int, 10> kScaleDegrees = {60, 45, 30, 20, 15, 10, 5, 2, 1, 0};
constexpr double kArrowPt = 22;
constexpr double kArrowHeadPt = 3;
constexpr double kLinePt = 0.7;
constexpr int kBrightestLegendMagnitude = -1;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kArcminutesPerDegree = 60;

// Both values are handed over whatever the format, and printf ignores an argument that has no
// conversion, so a one-value format leaves c unused. Text beyond 63 characters is cut.
std::string formatted(const char* format, double a, double c = 0) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, a, c);
    return text.data();
}

// "5h 35.5m"
std::string raText(float hours) {
    double whole = std::floor(hours);
    // Rounding to tenths can carry: 5.9999 hours gives 59.994 minutes, which rounds to 60.0 and
    // becomes 6h 0.0m. At 23.9999 hours the carry reaches 24, and the last test turns that into
    // 0h.
    double minutes = std::round((hours - whole) * 600) / 10;
    if (minutes >= 60) {
        minutes -= 60;
        whole += 1;
    }
    if (whole >= 24) whole -= 24;
    return formatted("%.0fh %.1fm", whole, minutes);
}

// "+5°00′", "-60°30′", whole arcminutes; `hemisphere` gives "52°31′N" instead.
std::string angleText(double degrees, const char* positive = nullptr,
                      const char* negative = nullptr) {
    // Rounded to whole arcminutes before the split, so the minutes stay below 60: 4.9999 degrees
    // is 299.994 arcminutes, becomes 300 and reads 5°00′ rather than 4°60′.
    const double total = std::round(std::fabs(degrees) * kArcminutesPerDegree);
    const double whole = std::floor(total / kArcminutesPerDegree);
    const double minutes = total - whole * kArcminutesPerDegree;
    std::string text = formatted("%.0f\u00B0%02.0f\u2032", whole, minutes);
    // The total is tested as well, so that -0.005 degrees, which rounds to zero, reads +0°00′ and
    // not -0°00′.
    if (positive == nullptr) return (degrees < 0 && total > 0 ? "-" : "+") + text;
    return text + (degrees < 0 ? negative : positive);
}

std::string placeText(const GeoPlace& place) {
    return angleText(place.latitudeDeg, "N", "S") + " " + angleText(place.longitudeDeg, "E", "W");
}

// "Berlin (52°30′N 13°22′E)" for a place named by its city, else the
// coordinates alone.
std::string observerText(const Observer& observer) {
    if (observer.placeName.empty()) return placeText(observer.place);
    return observer.placeName + " (" + placeText(observer.place) + ")";
}

// "2026-12-24 23:00 local time (CET)": the zone's wall clock to the minute.
std::string localTimeText(const std::string& zone, UtcMoment moment) {
    // Floored, not rounded: 22:59:59 reads 22:59. The floor to days then leaves a time of day from
    // 0 up to 24 hours, for moments before 1970 as well.
    const auto wall = std::chrono::floor<std::chrono::minutes>(wallClockAt(zone, moment));
    const auto day = std::chrono::floor<std::chrono::days>(wall);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{wall - day};
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02ld:%02ld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                  long(time.minutes().count()));
    return std::string(text.data()) + " local time (" + zoneOffsetAt(zone, moment).abbreviation +
           ")";
}

std::string widthText(const ChartState& s) {
    return formatted("%.0f\u00B0 wide", std::round(static_cast<double>(s.fieldWidthDeg)));
}

std::string fieldText(const ChartState& s) {
    return "RA " + raText(s.plottedRaHours) + ", Dec " + angleText(s.plottedDecDeg) + ", " +
           widthText(s);
}

std::string magnitudeText(double magnitude) {
    const bool whole = std::fabs(magnitude - std::round(magnitude)) < 1e-6;
    return formatted(whole ? "%.0f" : "%.1f", magnitude);
}

void addTitle(PageBuild& b) {
    const ChartState& s = b.p.state;
    const double x = b.frame.left;
    std::string title;
    std::string subtitle;
    // The place heads the title only together with a moment, since the line tells what stands over
    // the observer at that time; with either missing, the field's centre takes its place.
    if (b.p.observer && b.request.moment) {
        title = "The sky over " + observerText(*b.p.observer) + ", " +
                localTimeText(b.p.observer->zone, *b.request.moment);
        subtitle = "Centre " + fieldText(s) + " \u00B7 ";
    } else {
        title = "Field centre " + fieldText(s);
        if (b.request.moment) subtitle = localTimeText("", *b.request.moment) + " \u00B7 ";
    }
    subtitle += "stars to magnitude " + formatted("%.1f", b.magnitudeLimit) +
                " \u00B7 stereographic projection, J2000 positions";
    addText(b, ShapeRole::Title, {x, kMarginPt + kTitlePt * kTextAscent}, title, kTitlePt,
            b.inks.ink, TextAnchor::Left, false, true);
    addText(b, ShapeRole::Title, {x, kMarginPt + kSubtitleBaselinePt}, subtitle, kSubtitlePt,
            b.inks.ink);
}

// The legend column's cursor. The sections take it by reference, draw from y and move y past what
// they drew; a section that draws nothing leaves it alone, so the next one closes the gap.
struct Column {
    double left;
    double y;  // the next row's top
};

void heading(PageBuild& b, Column& c, const std::string& text) {
    addText(b, ShapeRole::Legend, {c.left, c.y + kHeadingPt * kTextAscent}, text, kHeadingPt,
            b.inks.ink, TextAnchor::Left, false, true);
    c.y += kHeadingGapPt;
}

// A text box reaches from the ascent above the baseline to the descent below it, so a baseline
// lower than the row's centre by half their difference puts the box's middle on the centre.
void rowText(PageBuild& b, const Column& c, double rowCentre, const std::string& text) {
    addText(b, ShapeRole::Legend,
            {c.left + kTextColumnPt, rowCentre + (kTextAscent - kTextDescent) * kLegendPt / 2},
            text, kLegendPt, b.inks.ink);
}

void addMagnitudeLegend(PageBuild& b, Column& c) {
    heading(b, c, "Magnitudes");
    std::vector<double> magnitudes;
    // Floor and not a plain cast, which would turn -1.5 into -1 and list a magnitude beyond the
    // limit.
    for (int m = kBrightestLegendMagnitude; m <= static_cast<int>(std::floor(b.magnitudeLimit));
         ++m)
        magnitudes.push_back(m);
    // The limit gets its own row unless it is already the last whole one: 6.5 gives -1 to 6 and
    // then 6.5, while 6.0 ends at 6. With a limit below -1 the list is empty here and the limit is
    // the single row; the empty test has to stand before back().
    if (magnitudes.empty() || b.magnitudeLimit - magnitudes.back() > 1e-3)
        magnitudes.push_back(b.magnitudeLimit);
    for (const double m : magnitudes) {
        // The same radius function as for the stars on the chart, so a legend disc can be compared
        // with them by size.
        const double r = discRadiusPt(static_cast<float>(m), b.magnitudeLimit);
        const double height = std::max(kRowPt, 2 * r + 2);
        const double centre = c.y + height / 2;
        addDisc(b, ShapeRole::Legend, {c.left + kIconColumnPt, centre}, r, b.inks.ink, b.inks.paper,
                0.45);
        rowText(b, c, centre, magnitudeText(m));
        c.y += height;
    }
    c.y += kSectionGapPt;
}

void addSymbolLegend(PageBuild& b, Column& c) {
    // Filled while the sky is drawn, so addSky has to run before the margins.
    if (b.symbolsUsed.empty()) return;
    heading(b, c, "Symbols");
    const std::set<Symbol> used = b.symbolsUsed;  // addSymbol records again
    for (const Symbol symbol : used) {
        const double centre = c.y + kRowPt / 2;
        // Remembers where the symbol's shapes begin, so that the loop below can mark them as part
        // of the legend and not of the sky.
        const std::size_t first = b.page.shapes.size();
        addSymbol(b, symbol, {c.left + kIconColumnPt, centre}, kIconRadiusPt);
        for (std::size_t i = first; i < b.page.shapes.size(); ++i)
            b.page.shapes[i].role = ShapeRole::Legend;
        rowText(b, c, centre, symbolName(symbol));
        c.y += kRowPt;
    }
    c.y += kSectionGapPt;
}

// The longest bar of a round number of degrees within the column, measured
// at the centre, where the projection's scale is that of the screen.
void addScaleBar(PageBuild& b, Column& c) {
    const double pointsPerRadian =
        static_cast<double>(plotScaleOf(b.p.state)) * b.frame.pointsPerPixel;
    // Written as a negation so that a NaN is turned away too.
    if (!(pointsPerRadian > 0)) return;
    int degrees = 0;
    double length = 0;
    for (const int candidate : kScaleDegrees) {
        if (candidate == 0) break;
        // On a stereographic chart an angle a from the centre lies 2 tan(a/2) radii out. At 500
        // points per radian 15 degrees needs 131.7 points and is too long; 10 degrees needs 87.5
        // and is taken.
        length = 2 * std::tan(candidate / kDegreesPerRadian / 2) * pointsPerRadian;
        degrees = candidate;
        if (length <= kLongestScaleBarPt) break;
    }
    // When nothing fitted, length still holds that of the last candidate, 1 degree, and the bar is
    // left out, heading included.
    if (degrees == 0 || length > kLongestScaleBarPt) return;
    heading(b, c, "Scale at the centre");
    const double y = c.y + 4;
    const double x0 = c.left + 2;
    addPolyline(b, ShapeRole::ScaleBar,
                {{x0, y - 3}, {x0, y}, {x0 + length, y}, {x0 + length, y - 3}}, b.inks.ink,
                kLinePt);
    addText(b, ShapeRole::ScaleBar, {x0 + length + 4, y + 2}, std::to_string(degrees) + "\u00B0",
            kLegendPt, b.inks.ink);
    c.y += kRowPt + kSectionGapPt;
}

// The two ends must differ, because the direction is divided by their distance.
void arrow(PageBuild& b, PagePoint from, PagePoint to) {
    addPolyline(b, ShapeRole::Arrow, {from, to}, b.inks.ink, kLinePt);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    PageShape head;
    head.kind = ShapeKind::Polyline;
    head.role = ShapeRole::Arrow;
    // A triangle with its tip at the end of the line: (ux, uy) points along the arrow and (uy,
    // -ux) across it, so the base corners lie 6 points back and 3 points to either side.
    head.points = {to,
                   {to.x - kArrowHeadPt * (2 * ux - uy), to.y - kArrowHeadPt * (2 * uy + ux)},
                   {to.x - kArrowHeadPt * (2 * ux + uy), to.y - kArrowHeadPt * (2 * uy - ux)}};
    head.fill = b.inks.ink;
    head.closed = true;
    b.page.shapes.push_back(std::move(head));
}

// North is up and east to the left at the chart's centre, as on the screen.
void addArrows(PageBuild& b, Column& c) {
    heading(b, c, "At the centre");
    const PagePoint corner{c.left + kArrowPt + 8, c.y + kArrowPt + 4};
    arrow(b, corner, {corner.x, corner.y - kArrowPt});
    arrow(b, corner, {corner.x - kArrowPt, corner.y});
    addText(b, ShapeRole::Arrow, {corner.x + 3, corner.y - kArrowPt + 3}, "N", kHeadingPt,
            b.inks.ink, TextAnchor::Left, false, true);
    addText(b, ShapeRole::Arrow, {corner.x - kArrowPt - 2, corner.y + 10}, "E", kHeadingPt,
            b.inks.ink, TextAnchor::Left, false, true);
    c.y += kArrowPt + 18;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The program's name and version as its title screen gives them.
void addSmallPrint(PageBuild& b) {
    const ChartState& s = b.p.state;
    const std::string name = trimmed(s.programTitle + " " + s.versionText);
    if (name.empty()) return;
    addText(b, ShapeRole::SmallPrint, {b.frame.left, b.paper.heightPt - kMarginPt},
            name + " \u00B7 a star chart for the field on the screen", kSmallPrintPt, b.inks.ink);
}

}  // namespace

void addMargins(PageBuild& b) {
    addTitle(b);
    Column column{b.frame.right + kColumnGapPt, b.frame.top};
    addMagnitudeLegend(b, column);
    addSymbolLegend(b, column);
    addScaleBar(b, column);
    addArrows(b, column);
    addSmallPrint(b);
}

}  // namespace caelomap
