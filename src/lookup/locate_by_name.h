#pragma once

#include <string>

namespace caelomap {

struct Program;

// F8: finds a star by its six-character identifier.
void locateStarByName(Program& p);

// What a successful lookup does with star k: marks it green, centres the
// field on it at least 90 degrees wide and replots; the command loop then
// shows its identifier, name and coordinates once.
void centreOnFoundStar(Program& p, int k);
// The two other ends of a lookup, with the crosshair shown again:
// "Cancelled ..." in the message colour, or "No star: " and the text typed
// with one beep.
void cancelLookup(Program& p);
void reportNoStar(Program& p, const std::string& typed);
// The same end with a message of its own, in the message colour.
void reportMiss(Program& p, const std::string& message);

}  // namespace caelomap
