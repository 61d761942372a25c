#include "control/chart_layers.h"

#include "bodies/bodies_layer.h"
#include "core/program.h"
#include "lookup/star_layer.h"

namespace caelomap {

void installChartLayers(Program& p) {
    p.layers.install(makeStarLayer());
    p.layers.install(makeBodiesLayer());
}

}  // namespace caelomap
