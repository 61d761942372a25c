// Identification: the object of a shown layer nearest the crosshair is
// identified by its layer. A star is marked green, becomes the field centre
// for the next replot, takes the crosshair, and in DRAW mode is joined by a
// line to the star identified before it. Its identifier, proper name and the
// coordinates then stand on the status row.
#include "lookup/identify.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bodies/bodies_layer.h"
#include "catalogue/catalogue_records.h"
#include "chart/figures.h"
#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "core/chart_layer.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

constexpr int kIdentifierColour = 10;
constexpr int kProperNameColour = 11;
constexpr std::size_t kIdentifierAndSeparator = kStarIdLength + 1;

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

// The shown layers' nearest objects to the crosshair; the first layer in
// drawing order keeps a tie, so a star wins over anything drawn on it.
std::optional<std::pair<ChartLayer*, ScreenHit>> nearestObject(const Program& p) {
    std::optional<std::pair<ChartLayer*, ScreenHit>> best;
    for (ChartLayer* layer : p.layers.inOrder()) {
        if (!layer->shown(p)) continue;
        const std::optional<ScreenHit> hit =
            layer->nearestOnScreen(p, p.state.crossX, p.state.crossY);
        if (hit && (!best || hit->distanceSq < best->second.distanceSq)) best.emplace(layer, *hit);
    }
    return best;
}

// The identifier and the proper name of the identified star (or `name`
// when the names file has none for it), from the cursor.
void writeStarNames(Program& p, std::string_view name) {
    const ChartState& s = p.state;
    const StarTable& stars = p.stars;
    if (s.identifiedStar < 1 || s.identifiedStar > stars.starCount) return;
    const std::string& id = stars.starId[s.identifiedStar];
    if (const std::string* line = properNameLine(stars, id)) {
        // A line shorter than seven characters is written as it is.
        const std::string_view text(*line);
        writeInColour(p, kIdentifierColour, text.substr(0, kIdentifierAndSeparator));
        if (text.size() > kIdentifierAndSeparator) {
            writeInColour(p, kProperNameColour, text.substr(kIdentifierAndSeparator));
        }
    } else if (!name.empty()) {
        writeInColour(p, kIdentifierColour, id + " ");
        writeInColour(p, kProperNameColour, name);
    } else {
        writeInColour(p, kIdentifierColour, id + "  ");
    }
}

}  // namespace

void identifyNearestObject(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kMessageColour, "Searching ...");
    p.screen.setTextColour(kPlainColour);

    const auto nearest = nearestObject(p);
    if (!nearest) {
        // Nothing is identified: the colours, the field centre, the crosshair
        // and the open DRAW segment stay as they were.
        reportNoStar(p);
        showCrosshair(p);
        return;
    }
    nearest->first->identify(p, nearest->second.index);
}

void identifyStar(Program& p, int k) {
    markStar(p, k);
    extendChain(p);
    showCrosshair(p);
    if (p.observer && p.skyMoment) {
        showStarNameInTheSky(p);
        return;
    }
    showStarName(p);
}

const std::string* properNameLine(const StarTable& stars, const std::string& id) {
    for (int k = 1; k <= stars.properNameCount; ++k) {
        const std::string& line = stars.properNames[k];
        if (line.compare(0, kStarIdLength, id) == 0) return &line;
    }
    return nullptr;
}

void showStarName(Program& p) { showStarNameOr(p, ""); }

void showStarNameOr(Program& p, std::string_view name) {
    clearStatusLine(p);
    writeStarNames(p, name);
    showCoordinateValues(p);
}

void showStarNamesAlone(Program& p, std::string_view name) {
    clearStatusLine(p);
    writeStarNames(p, name);
}

void showStarNameInTheSky(Program& p) {
    const ChartState& s = p.state;
    clearStatusLine(p);
    writeStarNames(p, "");
    const std::string note = "  " + starSkyNote(p, s.centreRaHours, s.centreDecDeg);
    const int room = kStatusMessageWidth + 1 - p.screen.cursorColumn();
    writeInColour(p, kPlainColour, note.substr(0, static_cast<std::size_t>(std::max(room, 0))));
}

}  // namespace caelomap
