// The stereographic projection of the catalogue around the field centre.
#pragma once

namespace caelomap {

struct Program;

void plotChart(Program& p);
// hideCrosshair, plotChart, showCrosshair: the replot every field change ends in.
void replotChart(Program& p);

}  // namespace caelomap
