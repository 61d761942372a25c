#include "control/chart_layers.h"

#include "bodies/bodies_layer.h"
#include "core/program.h"
#include "deepsky/deep_sky_layer.h"
#include "figures/figure_layer.h"
#include "horizon/horizon_layer.h"
#include "labels/label_layer.h"
#include "lookup/star_layer.h"

namespace caelomap {

void installChartLayers(Program& p) {
    p.layers.install(makeStarLayer());
    p.layers.install(makeFigureLayer());
    p.layers.install(makeDeepSkyLayer());
    p.layers.install(makeBodiesLayer());
    p.layers.install(makeHorizonLayer());
    p.layers.install(makeLabelLayer());
}

}  // namespace caelomap
