#pragma once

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

}  // namespace caelomap
