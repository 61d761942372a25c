// The find prompt on the status row. It reads the text like F8 reads an
// identifier, in the same colours, but with Backspace, a visible cursor and
// Enter to search; what it finds goes to the layer that owns it, a star the
// way of an F8 success.
#include "lookup/find_star_prompt.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bodies/bodies_layer.h"
#include "bodies/rise_set.h"
#include "bodies/sky_frame.h"
#include "catalogue/catalogue_records.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "lookup/find_star.h"
#include "lookup/identify.h"
#include "lookup/locate_by_name.h"
#include "platform/machine/cp437_text.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr int kNoteColour = kPlainColour;
// What else can be searched, said after a text that is close to nothing.
constexpr std::string_view kSearchableHint = " (try \xE0 Ori, 58 Ori, HR 2061, HD 39801)";

bool fitsIn(const std::string& text, int room) { return static_cast<int>(text.size()) <= room; }

void showCursorHere(Program& p, bool shown) {
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), shown);
}

constexpr int kHintColour = 8;

// The name the row shows for what a text would find now: a star's name
// (or its designation when it has none), a constellation's, the names a
// text is equally close to; "" when it finds nothing.
std::string hintFor(const Program& p, const NameMatch& match) {
    if (match.kind == MatchKind::Ambiguous) {
        std::string names;
        for (const std::string& name : match.closest) names += (names.empty() ? "" : "/") + name;
        return names + "?";
    }
    if (!match.found()) return "";
    if (match.ref.layer == LayerId::Stars && match.ref.index > 0) {
        const int k = match.ref.index;
        if (const std::string* line = properNameLine(p.stars, p.stars.starId[k]))
            return line->substr(kStarIdLength + 1);
        std::string name = searchNameOf(p.stars, k);
        if (!name.empty()) return name;
    }
    return match.taken;
}

// After each change of the text: the best match so far beside it, to the
// end of the message area, and the cursor back where the typing goes on.
void showBestMatch(Program& p, const NameSearch& search, const std::string& typed) {
    const int row = p.screen.cursorRow();
    const int column = p.screen.cursorColumn();
    const int room = kStatusMessageWidth - column;
    if (room <= 1) return;
    const std::string hint = typed.empty() ? "" : cp437FromUtf8(hintFor(p, search.match(typed)));
    std::string shown = " " + hint;
    shown.resize(static_cast<std::size_t>(room), ' ');
    p.screen.moveCursor(row, column, false);
    writeInColour(p, kHintColour, shown);
    p.screen.setTextColour(kEchoColour);
    p.screen.moveCursor(row, column, true);
}

// Code-page-437 letters are typed as they are, like ASCII, and the other
// characters the window gives as themselves; Up recalls the last search;
// the key of every poll is kept, as the command loop keeps its own.
EntryLineOptions findTextEntry(Program& p, const NameSearch& search) {
    return EntryLineOptions{
        .lastAccepted = 255,
        .maxLength = kFindTextLength,
        .escCancels = true,
        .lastKey = &p.state.keyText,
        .unicode = true,
        .recallOnUp = &p.lastSearch,
        .onChange = [&p, &search](const std::string& typed) { showBestMatch(p, search, typed); }};
}

bool corrected(const NameMatch& match) { return match.kind == MatchKind::Slip; }

constexpr int kTenthsPerMagnitude = 10;

// " mag 0.5", " mag -1.5": the catalogue's magnitude, one decimal.
std::string magnitudeText(int magnitudeCode) {
    const int tenths = magnitudeCode < 0 ? -magnitudeCode : magnitudeCode;
    return std::string(" mag ") + (magnitudeCode < 0 ? "-" : "") +
           std::to_string(tenths / kTenthsPerMagnitude) + "." +
           std::to_string(tenths % kTenthsPerMagnitude);
}

int roomLeft(const Program& p) { return kStatusMessageWidth - p.screen.cursorColumn() + 1; }

// Where star k stands for the observer at the chart's moment: below the
// horizon with its next rise, or that it never rises, or else what S says
// of it in the sky (altitude, azimuth, rise, transit and set).
std::string skyNoteOfStar(const Program& p, int k) {
    // The catalogue's right ascension is in its own hours-to-radians factor.
    const double hours = p.stars.starRa[static_cast<std::size_t>(k)] / kRadiansPerHour;
    const double ra = hours * kTrueRadiansPerHour;
    const double dec = p.stars.starDec[static_cast<std::size_t>(k)];
    const SkyFrame frame = skyFrameOf(*p.skyMoment, p.observer->place);
    if (horizonPositionOf(directionOf(ra, dec), frame).altitudeDeg >= -kHorizonRefractionDeg)
        return starSkyNote(p, hours, dec / kRadiansPerDegree);
    const SkyEvents events = nextStarEvents(ra, dec, frame);
    if (events.neverRises) return "never rises here";
    if (!events.rise) return "below the horizon";
    return "below the horizon, rises " + clockText(p.observer->zone, *events.rise);
}

// The name line as the command loop would show it next, written now so
// that the magnitude and the note can follow it; a star without a name in
// the names file shows the designations file's. With an observer and a
// moment the line says where the star is in the sky instead of its
// coordinates, as S does.
void showFoundStarLine(Program& p, const NameMatch& match) {
    const int k = match.ref.index;
    const bool inTheSky = p.observer && p.skyMoment;
    if (inTheSky) {
        showStarNamesAlone(p, searchNameOf(p.stars, k));
    } else {
        showStarNameOr(p, searchNameOf(p.stars, k));
    }
    p.state.showIdentifiedName = 0;
    const std::string magnitude = magnitudeText(p.stars.starMagCode[static_cast<std::size_t>(k)]);
    if (fitsIn(magnitude, roomLeft(p))) writeInColour(p, kNoteColour, magnitude);
    if (inTheSky) {
        const std::string sky = "  " + skyNoteOfStar(p, k);
        writeInColour(p, kNoteColour,
                      sky.substr(0, static_cast<std::size_t>(std::max(roomLeft(p), 0))));
    }
    writeInColour(p, kNoteColour, matchNote(match, roomLeft(p)));
}

// "A", "A or B", "A, B or C": as many of the names as fit in `room`.
std::string alternatives(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += (i + 1 == count) ? " or " : ", ";
        out += cp437FromUtf8(names[i]);
    }
    return out;
}

}  // namespace

void findStarByName(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kPromptColour, "Find star: ");
    p.screen.setTextColour(kEchoColour);
    showCursorHere(p, true);
    // The table and its keys once per prompt, for every key typed and the search.
    const SearchNames names = collectSearchNames(p);
    const NameSearch search(names);
    const std::optional<std::string> typed = p.screen.readEntryLine(findTextEntry(p, search));
    showCursorHere(p, false);
    p.screen.setTextColour(kPromptColour);
    if (!typed || typed->empty()) {
        cancelLookup(p);
        return;
    }
    p.lastSearch = *typed;
    const NameMatch match = search.match(*typed);
    if (!match.found()) {
        reportMiss(p, missLine(match, *typed, kStatusMessageWidth));
        return;
    }
    ChartLayer* owner = p.layers.find(match.ref.layer);
    if (owner == nullptr) return;
    owner->centreOn(p, match.ref.index);
    if (match.ref.layer == LayerId::Stars && match.ref.index > 0) showFoundStarLine(p, match);
}

std::string matchNote(const NameMatch& match, int room) {
    const auto bracketed = [](const std::string& text) { return " (" + text + ")"; };
    std::string inside;
    if (corrected(match)) {
        inside = "read as " + cp437FromUtf8(match.taken);
        if (!fitsIn(bracketed(inside), room)) inside = "corrected";
        if (!fitsIn(bracketed(inside), room)) return "";
    }
    if (match.equalMatches > 1) {
        const std::string brightest = "brightest of " + std::to_string(match.equalMatches);
        const std::string both = inside.empty() ? brightest : inside + ", " + brightest;
        if (fitsIn(bracketed(both), room)) inside = both;
    }
    return inside.empty() ? "" : bracketed(inside);
}

std::string missLine(const NameMatch& match, const std::string& typed, int room) {
    if (match.kind == MatchKind::Ambiguous) {
        // Each name the question leaves out shortens it; two at least.
        for (std::size_t count = std::min<std::size_t>(match.closest.size(), 4); count >= 2;
             --count) {
            std::string question = "Did you mean " + alternatives(match.closest, count) + "?";
            if (fitsIn(question, room) || count == 2) return question;
        }
    }
    std::string line = "No star: " + cp437FromUtf8(typed);
    if (!match.closest.empty()) {
        std::string withName =
            line + ". Did you mean " + cp437FromUtf8(match.closest.front()) + "?";
        if (fitsIn(withName, room)) return withName;
        return line;
    }
    const std::string withHint = line + std::string(kSearchableHint);
    return fitsIn(withHint, room) ? withHint : line;
}

}  // namespace caelomap
