// The find prompt on the status row. It reads the text like F8 reads an
// identifier, in the same colours, but with Backspace, a visible cursor and
// Enter to search; what it finds goes the way of an F8 success.
#include "lookup/find_star_prompt.h"

#include <optional>
#include <string>

#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "lookup/identify.h"
#include "lookup/locate_by_name.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr int kNoteColour = kPlainColour;

void showCursorHere(Program& p, bool shown) {
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), shown);
}

// Code-page-437 letters are typed as they are, like ASCII; the key of every
// poll is kept, as the command loop keeps its own.
EntryLineOptions findTextEntry(Program& p) {
    return EntryLineOptions{.lastAccepted = 255,
                            .maxLength = kFindTextLength,
                            .escCancels = true,
                            .lastKey = &p.state.keyText};
}

bool corrected(const StarMatch& match) {
    return match.kind == MatchKind::Slip || match.kind == MatchKind::LetterOnly;
}

// The name line as the command loop would show it next, written now so that
// the note can follow it.
void showNameLineWithNote(Program& p, const StarMatch& match) {
    showStarName(p);
    p.state.showIdentifiedName = 0;
    const int room = kStatusMessageWidth - p.screen.cursorColumn() + 1;
    writeInColour(p, kNoteColour, matchNote(match, room));
}

}  // namespace

void findStarByName(Program& p) {
    hideCrosshair(p);
    clearStatusLine(p);
    writeInColour(p, kPromptColour, "Find star: ");
    p.screen.setTextColour(kEchoColour);
    showCursorHere(p, true);
    const std::optional<std::string> typed = p.screen.readEntryLine(findTextEntry(p));
    showCursorHere(p, false);
    p.screen.setTextColour(kPromptColour);
    if (!typed || typed->empty()) {
        cancelLookup(p);
        return;
    }
    const StarMatch match = matchStar(p.stars, *typed);
    if (match.star == 0) {
        reportNoStar(p, *typed);
        return;
    }
    centreOnFoundStar(p, match.star);
    if (corrected(match) || match.equalMatches > 1) showNameLineWithNote(p, match);
}

std::string matchNote(const StarMatch& match, int room) {
    const auto bracketed = [](const std::string& text) { return " (" + text + ")"; };
    const auto fits = [&](const std::string& note) {
        return static_cast<int>(note.size()) <= room;
    };
    std::string inside;
    if (corrected(match)) {
        inside = "read as " + match.taken;
        if (!fits(bracketed(inside))) inside = "corrected";
        if (!fits(bracketed(inside))) return "";
    }
    if (match.equalMatches > 1) {
        const std::string brightest = "brightest of " + std::to_string(match.equalMatches);
        const std::string both = inside.empty() ? brightest : inside + ", " + brightest;
        if (fits(bracketed(both))) inside = both;
    }
    return inside.empty() ? "" : bracketed(inside);
}

}  // namespace caelomap
