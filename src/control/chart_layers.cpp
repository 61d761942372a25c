#include "control/chart_layers.h"

#include "core/program.h"
#include "lookup/star_layer.h"

namespace caelomap {

void installChartLayers(Program& p) { p.layers.install(makeStarLayer()); }

}  // namespace caelomap
