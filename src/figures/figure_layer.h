// The stick figures of every constellation of the figure file as a layer of
// the chart (key F): drawn between the positions the stars took in the last
// plot, as DRAW mode draws one figure, and named for the labels at each
// figure's centre. On by default with an observer; without one never shown.
#pragma once

#include <memory>

#include "core/chart_layer.h"

namespace caelomap {

std::unique_ptr<ChartLayer> makeFigureLayer();

// F: with an observer the figures on or off, and the chart repainted;
// without one nothing.
void switchFigures(Program& p);

}  // namespace caelomap
