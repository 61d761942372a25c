#include "control/chart_layers.h"

#include "bodies/bodies_layer.h"
#include "core/program.h"
#include "deepsky/deep_sky_layer.h"
#include "lookup/star_layer.h"

namespace caelomap {

void installChartLayers(Program& p) {
    p.layers.install(makeStarLayer());
    p.layers.install(makeDeepSkyLayer());
    p.layers.install(makeBodiesLayer());
}

}  // namespace caelomap
