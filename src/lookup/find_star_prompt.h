// "/" and Ctrl-F: a star found by the name people write for it, typed on the
// status row.
#pragma once

#include <string>

#include "lookup/find_star.h"

namespace caelomap {

struct Program;

// The prompt "Find star: " at a visible cursor, up to kFindTextLength
// characters with Backspace; Esc or an empty Enter cancels, Enter searches.
// A star found is treated as F8 treats one; otherwise "No star: " and the
// text, with one beep.
void findStarByName(Program& p);

constexpr std::size_t kFindTextLength = 30;

// What the name line adds after the coordinates for a match, in brackets and
// in at most `room` columns: which name or designation was taken when the
// text was corrected ("read as Betelgeuse", or only "corrected" when that is
// too long), and "brightest of N" when N stars matched equally and it fits.
// Empty for a plain match.
std::string matchNote(const StarMatch& match, int room);

}  // namespace caelomap
