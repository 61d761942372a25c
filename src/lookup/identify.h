#pragma once

#include <string_view>

namespace caelomap {

struct Program;

// S, PgUp/PgDn in CURSOR mode, a mouse click: the object nearest the
// crosshair, of whichever layer.
void identifyNearestObject(Program& p);
// Star k identified: marked green, the next replot's centre, the crosshair
// on it, joined to the last one in DRAW mode, its name on the status row.
void identifyStar(Program& p, int k);
// Identifier, proper name and coordinates of `identifiedStar` on the status row.
void showStarName(Program& p);
// The same, but with `name` for the proper name when the names file has
// none for the star (the search shows a name of the designations file).
void showStarNameOr(Program& p, std::string_view name);

}  // namespace caelomap
