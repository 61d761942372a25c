// One step of automatic time motion on the bundled catalogue at the first
// chart's width with the grid on (the next page selected, the centre moved a
// quarter hour, the chart plotted with its grid), beside its limit: the
// same step's work in plain loops (bench/limit_loops.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "furniture/pages.h"
#include "limit_loops.h"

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

// The centre of the next step, brought into range as the plot does.
float nextCentre(float raHours) {
    raHours += kHoursPerStep;
    if (raHours >= 24.0f) raHours -= 24.0f;
    return raHours;
}

// Limit: the same step's own work in the plain loops of limit_loops.h: the
// other of two plain pages cleared, the border, the stars with their kept
// declination sines and cosines, the grid sixteen points at a time; no
// status row, no key polls. Before timing, one step of each from the same
// centre is checked to give the same chart.
void BM_MotionStepLimit(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.p;
    const ChartState& s = p.state;
    bench::LimitField field{s.centreRaHours, s.centreDecDeg, s.fieldWidthDeg, s.degToRad};
    std::array<bench::PlainPage, 2> pages = {bench::plainPage(), bench::plainPage()};
    std::vector<std::int16_t> xs(kStarBound + 1), ys(kStarBound + 1);
    bench::LimitTable hourAngles, declinations;

    p.state.pageFlag = 1;
    selectPages(p);
    p.state.centreRaHours += kHoursPerStep;
    plotChart(p);
    field.raHours = nextCentre(field.raHours);
    bench::plotLimit(p.stars, field, s.magLimitCode, pages[1], xs, ys);
    bench::gridLimit(field, pages[1], hourAngles, declinations);
    const std::uint8_t* programPage = p.screen.pagePixels(1);
    if (!std::equal(pages[1].begin(), pages[1].begin() + 335 * kScreenWidth, programPage))
        state.SkipWithError("the limit draws another chart");

    int page = 1;
    for (auto _ : state) {
        page = 1 - page;
        field.raHours = nextCentre(field.raHours);
        bench::plotLimit(p.stars, field, s.magLimitCode, pages[page], xs, ys);
        bench::gridLimit(field, pages[page], hourAngles, declinations);
        benchmark::DoNotOptimize(pages[page].data());
    }
}
BENCHMARK(BM_MotionStepLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
