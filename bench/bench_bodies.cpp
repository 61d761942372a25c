// The Sun, the Moon and the planets: their positions, sizes and phases for
// one moment from a place, and one step of the clock's motion over Berlin
// (the moment a quarter hour on, the chart plotted with the bodies computed
// afresh) beside the same step of the same field without them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_support.h"
#include "bodies/bodies_layer.h"
#include "bodies/ephemeris.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "furniture/pages.h"
#include "sky/place_and_time.h"

namespace caelomap {
namespace {

constexpr std::chrono::minutes kStep{15};
constexpr float kHoursPerStep = 0.25f;
const GeoPlace kBerlin{52.52, 13.41};

UtcMoment tonight() { return readMoment("2027-01-01T21:00Z").value(); }

void BM_BodiesForOneMoment(benchmark::State& state) {
    UtcMoment moment = tonight();
    for (auto _ : state) {
        moment += kStep;  // a new moment each time: nothing is kept
        benchmark::DoNotOptimize(viewSolarSystem(skyFrameOf(moment, kBerlin)));
    }
}
BENCHMARK(BM_BodiesForOneMoment)->Unit(benchmark::kMicrosecond);

// The program started over Berlin, as a window's would be.
struct ObservingProgram : testing::ProgramRig<testing::NullBackend> {
    ObservingProgram() : ProgramRig(bench::kBundledData, bench::kBenchPrinterFile) {
        Observer observer;
        observer.place = kBerlin;
        observer.setTime = tonight();
        observer.clockStands = true;
        observer.zone = "UTC";
        p.observer = observer;
        startProgram(p);
    }
};

// One step: the next page, the centre a quarter hour on (as M moves it
// without an observer, so that both steps plot the same fields), the chart
// plotted. With bodies the moment moves too, and the layer computes them.
void motionStep(benchmark::State& state, bool withBodies) {
    ObservingProgram started;
    Program& p = started.p;
    if (!withBodies) p.skyMoment.reset();
    for (auto _ : state) {
        p.state.pageFlag = (p.state.pageFlag == 0) ? 1 : 0;
        selectPages(p);
        p.state.centreRaHours += kHoursPerStep;
        if (withBodies) *p.skyMoment += kStep;
        plotChart(p);
        p.state.visualPage = p.state.pageFlag;
        selectPages(p);
        benchmark::DoNotOptimize(p.screen.pagePixels(p.state.pageFlag));
    }
    state.counters["bodies"] = bodiesOnChart(p).has_value();
}

void BM_MotionStepWithoutBodies(benchmark::State& state) { motionStep(state, false); }
void BM_MotionStepWithBodies(benchmark::State& state) { motionStep(state, true); }
BENCHMARK(BM_MotionStepWithoutBodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotionStepWithBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
