// Nearest-star identification: the star whose stored screen position lies
// nearest the crosshair is marked green, becomes the field centre for the
// next replot, takes the crosshair, and in DRAW mode is joined by a line to
// the star identified before it. Its identifier, proper name and the
// coordinates then stand on the status row.
#include "lookup/identify.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "chart/figures.h"
#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

// A star is chosen only if its squared distance is below this (about 316 pixels).
constexpr float kSearchLimit = 99999.0f;

constexpr int kIdentifierColour = 10;
constexpr int kProperNameColour = 11;
constexpr std::size_t kIdentifierAndSeparator = kStarIdLength + 1;

// The index of the star nearest (crossX, crossY) among those on the screen,
// or kNoStar. Ties go to the lower index, since only a strictly smaller
// distance replaces the best so far.
int nearestStar(const Program& p) {
    const ChartState& s = p.state;
    const StarTable& stars = p.stars;
    float best = kSearchLimit;
    int winner = kNoStar;
    for (int k = 1; k <= stars.starCount; ++k) {
        if (stars.starScreenX[k] < 0) continue;
        const int dx = s.crossX - stars.starScreenX[k];
        const int dy = s.crossY - stars.starScreenY[k];
        const auto d = static_cast<float>(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            winner = k;
        }
    }
    return winner;
}

void markStar(Program& p, int k) {
    ChartState& s = p.state;
    StarTable& stars = p.stars;
    s.identifiedStar = static_cast<Integer>(k);
    stars.starColour[k] = kMarkedStarColour;
    s.centreRaHours = stars.starRa[k] / kRadiansPerHour;
    s.centreDecDeg = stars.starDec[k] / s.degToRad;

    s.glyphColour = kMarkedStarColour;
    s.glyphMagCode = stars.starMagCode[k];
    s.glyphX = stars.starScreenX[k];
    s.glyphY = stars.starScreenY[k];
    drawStarGlyph(p);

    s.crossX = stars.starScreenX[k];
    s.crossY = stars.starScreenY[k];
}

// DRAW mode: the first star opens the chain, every later one extends it.
void extendChain(Program& p) {
    ChartState& s = p.state;
    if (s.drawMode != 1) return;
    if (s.lineStartX >= 0) {
        s.lineEndX = s.crossX;
        s.lineEndY = s.crossY;
        drawSegment(p);
    }
    s.lineStartX = s.crossX;
    s.lineStartY = s.crossY;
}

void reportNoStar(Program& p) {
    clearStatusLine(p);
    writeInColour(p, kMessageColour, "No star found near the cursor");
    p.screen.setTextColour(kPlainColour);
}

// The first names-file line whose first six characters are the identifier,
// or nullptr.
const std::string* properNameLine(const StarTable& stars, const std::string& id) {
    for (int k = 1; k <= stars.properNameCount; ++k) {
        const std::string& line = stars.properNames[k];
        if (line.compare(0, kStarIdLength, id) == 0) return &line;
    }
    return nullptr;
}

}  // namespace

void identifyNearestStar(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kMessageColour, "Searching ...");
    p.screen.setTextColour(kPlainColour);

    const int k = nearestStar(p);
    if (k == kNoStar) {
        // Nothing is identified: the colours, the field centre, the crosshair
        // and the open DRAW segment stay as they were.
        reportNoStar(p);
        showCrosshair(p);
        return;
    }
    markStar(p, k);
    extendChain(p);
    showCrosshair(p);
    showStarName(p);
}

void showStarName(Program& p) {
    const ChartState& s = p.state;
    const StarTable& stars = p.stars;
    clearStatusLine(p);
    if (s.identifiedStar >= 1 && s.identifiedStar <= stars.starCount) {
        const std::string& id = stars.starId[s.identifiedStar];
        if (const std::string* line = properNameLine(stars, id)) {
            // A line shorter than seven characters is written as it is.
            const std::string_view text(*line);
            writeInColour(p, kIdentifierColour, text.substr(0, kIdentifierAndSeparator));
            if (text.size() > kIdentifierAndSeparator) {
                writeInColour(p, kProperNameColour, text.substr(kIdentifierAndSeparator));
            }
        } else {
            writeInColour(p, kIdentifierColour, id + "  ");
        }
    }
    showCoordinateValues(p);
}

}  // namespace caelomap
