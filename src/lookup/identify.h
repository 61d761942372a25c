#pragma once

namespace caelomap {

struct Program;

// S, PgUp/PgDn in CURSOR mode, a mouse click: the star nearest the crosshair.
void identifyNearestStar(Program& p);
// Identifier, proper name and coordinates of `identifiedStar` on the status row.
void showStarName(Program& p);

}  // namespace caelomap
