#pragma once

#include <string>
#include <string_view>

#include "core/star_table.h"

namespace caelomap {

struct Program;

// The first names-file line whose first six characters are the identifier,
// or nullptr.
const std::string* properNameLine(const StarTable& stars, const std::string& id);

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
// Only the identifier and the name, for a line that goes on with other news.
void showStarNamesAlone(Program& p, std::string_view name);
// With an observer and a moment, S and a click write the star's altitude,
// azimuth and next rise, transit and set after its names instead of its
// coordinates (F3 shows those).
void showStarNameInTheSky(Program& p);

}  // namespace caelomap
