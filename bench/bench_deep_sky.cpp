// The 120-degree chart of the bundled catalogue with the deep-sky layer
// beside the same chart without it: the layer (some 300 symbols at the
// default limit, projected and drawn) should cost no more than 0.3 of the
// chart it is drawn on.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "chart/star_plot.h"
#include "core/program.h"

namespace caelomap {
namespace {

// The first chart of the bundled catalogue, centred on Ursa Major at 120
// degrees, with the deep-sky layer on or off.
struct DeepSkyChart : bench::StartedProgram {
    explicit DeepSkyChart(bool deepSky) { p.deepSky.toggledByKey = deepSky; }
};

void plotRepeatedly(benchmark::State& state, bool deepSky) {
    DeepSkyChart b(deepSky);
    for (auto _ : state) {
        plotChart(b.p);
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
    ChartLayer* layer = b.p.layers.find(LayerId::DeepSky);
    if (layer == nullptr || layer->shown(b.p) != deepSky || b.p.deepSky.objects.empty())
        state.SkipWithError("the deep-sky layer is not as the benchmark needs it");
    state.counters["fieldWidthDeg"] = b.p.state.fieldWidthDeg;
}

void BM_PlotChartWithDeepSky(benchmark::State& state) { plotRepeatedly(state, true); }
BENCHMARK(BM_PlotChartWithDeepSky);

void BM_PlotChartWithoutDeepSky(benchmark::State& state) { plotRepeatedly(state, false); }
BENCHMARK(BM_PlotChartWithoutDeepSky);

}  // namespace
}  // namespace caelomap
