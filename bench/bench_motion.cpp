// One step of automatic time motion on the bundled catalogue at the first
// chart's width with the grid on (the next page selected, the centre moved a
// quarter hour, the chart plotted with its grid), beside a bare loop of the
// same projection arithmetic: four sines and cosines and a division per star,
// one sine, one cosine and a division per grid point.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "furniture/pages.h"

namespace caelomap {
namespace {

using bench::StartedProgram;

constexpr float kHoursPerStep = 0.25f;

void BM_MotionStepWithGrid(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.p;
    state.counters["width"] = p.state.fieldWidthDeg;
    state.counters["gridOn"] = p.state.gridOn;
    for (auto _ : state) {
        p.state.pageFlag = (p.state.pageFlag == 0) ? 1 : 0;
        selectPages(p);
        p.state.centreRaHours += kHoursPerStep;
        plotChart(p);
        p.state.visualPage = p.state.pageFlag;
        selectPages(p);
        benchmark::DoNotOptimize(p.screen.pagePixels(p.state.pageFlag));
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionStepWithGrid)->Unit(benchmark::kMicrosecond);

// Baseline: the projection arithmetic of the same step, nothing drawn.
void BM_MotionStepBaseline(benchmark::State& state) {
    StartedProgram started;
    const Program& p = started.p;
    float centreRa = p.state.centreRaHours;
    for (auto _ : state) {
        centreRa += kHoursPerStep;
        if (centreRa >= 24.0f) centreRa -= 24.0f;
        benchmark::DoNotOptimize(bench::bareChartProjection(
            p.stars, centreRa, p.state.centreDecDeg, p.state.fieldWidthDeg, p.state.degToRad));
    }
}
BENCHMARK(BM_MotionStepBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
