// "/" and Ctrl-F: an object found by the name people write for it, typed on
// the status row and looked up in the table of searchable names that every
// layer of the chart adds to.
#pragma once

#include <string>

#include "lookup/name_search.h"

namespace caelomap {

struct Program;

// The prompt "Find star: " at a visible cursor, up to kFindTextLength
// characters with Backspace; Esc or an empty Enter cancels, Enter searches.
// What is found goes to its layer's centreOn (a star as F8 treats one);
// otherwise "No star: " and the text, or the question which of equally
// close names was meant, with one beep.
void findStarByName(Program& p);

constexpr std::size_t kFindTextLength = 30;

// What the name line adds after the coordinates for a match, in brackets and
// in at most `room` columns: which name or designation was taken when the
// text was corrected ("read as Betelgeuse", or only "corrected" when that is
// too long), and "brightest of N" when N objects matched equally and it fits.
// Empty for a plain match.
std::string matchNote(const NameMatch& match, int room);

// The message row's line for a text that found nothing: "No star: " and the
// text, then the closest name if there is one, or else what can be
// searched, where it fits in `room` columns. For equally close names, the
// question which was meant.
std::string missLine(const NameMatch& match, const std::string& typed, int room);

}  // namespace caelomap
