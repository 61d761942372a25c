// The stereographic projection of the catalogue around the field centre.
#pragma once

namespace caelomap {

struct Program;

void plotChart(Program& p);
// hideCrosshair, plotChart, showCrosshair: the replot every field change ends in.
void replotChart(Program& p);
// The layers after the stars, those shown, in drawing order: the part of a
// plot that comes after the grid.
void plotLayersAfterStars(Program& p);

}  // namespace caelomap
