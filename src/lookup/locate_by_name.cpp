// F8: the user types a six-character star identifier on the status row; the
// star with exactly that identifier is marked green, the field is centred on
// it at least 90 degrees wide and replotted. The command loop then shows its
// name once.
#include "lookup/locate_by_name.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "chart/star_plot.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/key_tokens.h"

namespace caelomap {
namespace {

// This lookup turns radians into hours with its own factor, slightly smaller
// than the catalogue's 0.261845, so the centre lands a hair east of the star.
constexpr float kLookupRadiansPerHour = 0.261843f;
constexpr float kMinimumWidth = 90.0f;

// Reads the identifier with echo until six characters are in. Returns false
// when Esc or Enter cancelled the entry. Extended keys and the other control
// characters are ignored without a sound.
bool readIdentifier(Program& p, std::string& typed) {
    while (typed.size() < kStarIdLength) {
        p.state.keyText = p.screen.pollKey();
        if (p.state.keyText.size() != 1) continue;
        const auto c = static_cast<unsigned char>(p.state.keyText[0]);
        if (c == kKeyEsc || c == kKeyEnter) return false;
        if (c < kKeySpace) continue;
        const char typedChar = upperCased(static_cast<char>(c));
        typed += typedChar;
        p.screen.writeText(std::string_view(&typedChar, 1), false);
    }
    return true;
}

void centreOnStar(Program& p, int k) {
    ChartState& s = p.state;
    StarTable& stars = p.stars;
    s.showIdentifiedName = 1;
    s.identifiedStar = static_cast<Integer>(k);
    stars.starColour[k] = kMarkedStarColour;
    s.centreRaHours = stars.starRa[k] / kLookupRadiansPerHour;
    s.centreDecDeg = stars.starDec[k] / s.degToRad;
    if (s.fieldWidthDeg < kMinimumWidth) s.fieldWidthDeg = kMinimumWidth;
}

void endWithMessage(Program& p, const std::string& message) {
    clearStatusLine(p);
    writeInColour(p, kMessageColour, message);
}

}  // namespace

void locateStarByName(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kPromptColour, "Enter STAR NAME: ");
    std::string typed;
    p.screen.setTextColour(kEchoColour);

    if (!readIdentifier(p, typed)) {
        cancelLookup(p);
        return;
    }
    p.screen.setTextColour(kPromptColour);
    const int k = findStar(p.stars, typed);
    if (k == kNoStar) {
        reportNoStar(p, typed);
        return;
    }
    centreOnFoundStar(p, k);
}

void cancelLookup(Program& p) {
    endWithMessage(p, "Cancelled ...");
    showCrosshair(p);
}

void reportNoStar(Program& p, const std::string& typed) { reportMiss(p, "No star: " + typed); }

void reportMiss(Program& p, const std::string& message) {
    endWithMessage(p, message);
    p.screen.beep();
    showCrosshair(p);
}

void centreOnFoundStar(Program& p, int k) {
    centreOnStar(p, k);
    showCrosshair(p);
    replotChart(p);
}

}  // namespace caelomap
