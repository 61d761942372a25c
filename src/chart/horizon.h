#pragma once

namespace caelomap {

struct Program;

struct ChartState;

// H: blanks everything more than 90 degrees from the centre (width >= 180).
void plotHorizon(Program& p);

// The mask of H without its messages: the circle 90 degrees from the centre
// and the fills outside it, in the chart area, which stays the viewport.
// Only for fields at least 180 degrees wide; narrower ones are left alone.
void drawHorizonMask(Program& p);

// The narrowest whole width in degrees at which the circle 90 degrees from
// the centre lies inside the chart area with a margin of a few pixels above
// and below: the whole sky above the horizon of a zenith field on screen
// (260 degrees on the 640 x 335 chart).
float overheadWidthDeg(const ChartState& s);

}  // namespace caelomap
