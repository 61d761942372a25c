// Constellation stick figures, joined between the positions the last plot
// stored for their stars, and the one line primitive, which paints only
// background pixels in attribute 8.
#include "chart/figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_internal.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/crosshair.h"
#include "platform/machine/rounding.h"

namespace caelomap {
namespace {

constexpr char kFigureEnd = '.';
constexpr char kPenLift = '=';
constexpr std::size_t kKeyLength = 3;       // the abbreviation that selects an entry
constexpr std::size_t kPrefixLength = 3;    // each star prefix
constexpr std::size_t kFirstSeparator = 3;  // position 4, counted from 0
constexpr std::size_t kEntryStride = 4;     // a separator and a prefix
constexpr std::string_view kBigDipperConstellation = "UMA";

// Figure stars catalogued under another constellation's name.
struct Replacement {
    const char* composed;
    const char* catalogued;
};
constexpr Replacement kReplacements[] = {{"PEGPEG", "ALPAND"}, {"LACLAC", "HR8485"}};

// The first entry, from 1 up to figureCount but never past the table's last,
// whose key is `key`; 0 when there is none.
int findFigureEntry(const StarTable& stars, std::string_view key) {
    const int last = std::min<int>(stars.figureCount, kFigureLineBound);
    for (int i = 1; i <= last; ++i) {
        if (stars.figureLines[i].compare(0, kKeyLength, key) == 0) return i;
    }
    return 0;
}

std::string figureStarId(const std::string& entry, std::size_t separator,
                         std::string_view constellation) {
    std::string id = entry.substr(separator + 1, kPrefixLength);
    id += constellation;
    for (const Replacement& r : kReplacements) {
        if (id == r.composed) return r.catalogued;
    }
    return id;
}

// Joins the pen to the star at (x, y), or puts the pen down there when it is
// up; a joined star after "=" ends the polyline.
void joinStar(Program& p, Integer x, Integer y, bool liftAfter) {
    ChartState& s = p.state;
    const bool penDown = s.lineStartX >= 0;
    if (penDown) {
        s.lineEndX = x;
        s.lineEndY = y;
        drawSegment(p);
    }
    s.lineStartX = x;
    s.lineStartY = y;
    if (penDown && liftAfter) s.lineStartX = kPenUp;
}

void drawFigureEntry(Program& p, const std::string& entry, const std::string& constellation) {
    for (std::size_t at = kFirstSeparator; at < entry.size() && entry[at] != kFigureEnd;
         at += kEntryStride) {
        const int star = findStar(p.stars, figureStarId(entry, at, constellation));
        if (star == kNoStar || p.stars.starScreenX[star] < 0) continue;  // skipped, pen unchanged
        joinStar(p, p.stars.starScreenX[star], p.stars.starScreenY[star], entry[at] == kPenLift);
    }
}

// Paints (x, y) with the line colour if it is background.
void paintLinePixel(ScreenServices& screen, int x, int y) {
    screen.plotPixelOnBackground(x, y, kLineAttribute);
}

// Steps the major coordinate from `from` to `to` inclusive; the minor one is
// computed afresh from the start for every pixel, so no error builds up.
template <typename Paint>
void walkMajorAxis(int from, int to, int minorStart, float majorDiff, float minorDiff,
                   Paint paint) {
    const int step = from < to ? 1 : -1;
    const float slope = minorDiff != 0.0f ? minorDiff / majorDiff : 0.0f;
    for (int major = from;; major += step) {
        const float minor =
            static_cast<float>(minorStart) + static_cast<float>(major - from) * slope;
        paint(major, roundToInt(minor));
        if (major == to) break;
    }
}

}  // namespace

void drawConstellationFigure(Program& p) {
    ChartState& s = p.state;
    if (s.drawMode == -1) return;
    const int entry = findFigureEntry(p.stars, s.selectedConst);
    if (entry == 0) return;
    if (s.selectedConst == kBuiltInFigureKey) s.selectedConst = kBigDipperConstellation;
    hideCrosshair(p);
    drawFigureEntry(p, p.stars.figureLines[entry], s.selectedConst);
    showCrosshair(p);
}

void drawFigureLines(Program& p, const std::string& entry) {
    ChartState& s = p.state;
    const Integer pen[] = {s.lineStartX, s.lineStartY, s.lineEndX, s.lineEndY};
    s.lineStartX = kPenUp;
    drawFigureEntry(p, entry, entry.substr(0, kKeyLength));
    s.lineStartX = pen[0];
    s.lineStartY = pen[1];
    s.lineEndX = pen[2];
    s.lineEndY = pen[3];
}

std::vector<int> figureStars(const StarTable& stars, const std::string& entry) {
    std::vector<int> found;
    const std::string constellation = entry.substr(0, kKeyLength);
    for (std::size_t at = kFirstSeparator; at < entry.size() && entry[at] != kFigureEnd;
         at += kEntryStride) {
        const int star = findStar(stars, figureStarId(entry, at, constellation));
        if (star != kNoStar && std::find(found.begin(), found.end(), star) == found.end())
            found.push_back(star);
    }
    return found;
}

void drawSegment(Program& p) {
    const ChartState& s = p.state;
    ScreenServices& screen = p.screen;
    screen.setPaletteEntry(kLineAttribute, s.palette8Lines);
    const float dx = static_cast<float>(s.lineEndX - s.lineStartX);
    const float dy = static_cast<float>(s.lineEndY - s.lineStartY);
    if (std::fabs(dx) >= std::fabs(dy)) {
        walkMajorAxis(s.lineStartX, s.lineEndX, s.lineStartY, dx, dy,
                      [&](int x, int y) { paintLinePixel(screen, x, y); });
    } else {
        walkMajorAxis(s.lineStartY, s.lineEndY, s.lineStartX, dy, dx,
                      [&](int y, int x) { paintLinePixel(screen, x, y); });
    }
}

std::vector<FigureSegment> figureSegments(const StarTable& stars, std::string_view key) {
    std::vector<FigureSegment> segments;
    const int entry = findFigureEntry(stars, key);
    if (entry == 0) return segments;
    const std::string_view constellation = key == kBuiltInFigureKey ? kBigDipperConstellation : key;
    const std::string& line = stars.figureLines[entry];
    int penAt = kNoStar;
    for (std::size_t at = kFirstSeparator; at < line.size() && line[at] != kFigureEnd;
         at += kEntryStride) {
        const int star = findStar(stars, figureStarId(line, at, constellation));
        if (star == kNoStar) continue;  // skipped, pen unchanged
        const bool penDown = penAt != kNoStar;
        if (penDown) segments.push_back({penAt, star});
        penAt = penDown && line[at] == kPenLift ? kNoStar : star;
    }
    return segments;
}

std::vector<std::string> figureKeys(const StarTable& stars) {
    std::vector<std::string> keys;
    const int last = std::min<int>(stars.figureCount, kFigureLineBound);
    for (int i = 1; i <= last; ++i) {
        const std::string key = stars.figureLines[i].substr(0, kKeyLength);
        if (key.size() == kKeyLength && key != kBuiltInFigureKey) keys.push_back(key);
    }
    return keys;
}

void drawPendingFigure(Program& p) {
    p.state.lineStartX = kPenUp;
    drawConstellationFigure(p);
    p.state.figurePending = 0;
    p.state.lineStartX = kPenUp;
}

}  // namespace caelomap
