// The overhead chart's layers: the zenith field over Berlin replotted with
// the figures, the standing horizon and the names, beside the same replot
// with those three layers switched off (the stars, the grid and the bodies
// alike in both), so that the ratio of the two is the layers' cost.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "sky/place_and_time.h"

namespace caelomap {
namespace {

struct OverheadProgram : testing::ProgramRig<testing::NullBackend> {
    OverheadProgram() : ProgramRig(bench::kBundledData, bench::kBenchPrinterFile) {
        Observer observer;
        observer.place = {52.5, 13.37};
        observer.setTime = readMoment("2027-01-02T21:00Z").value();
        observer.clockStands = true;
        observer.zone = "Europe/Berlin";
        p.observer = observer;
        startProgram(p);
    }
};

void replotOverhead(benchmark::State& state, bool withLayers) {
    OverheadProgram started;
    Program& p = started.p;
    if (!withLayers) {
        for (const LayerId id : {LayerId::Figures, LayerId::Horizon, LayerId::Names})
            p.layers.find(id)->switchOver();
    }
    for (auto _ : state) {
        plotChart(p);
        benchmark::DoNotOptimize(p.screen.pagePixels(p.screen.activePage()));
    }
}

void BM_OverheadReplotWithoutItsLayers(benchmark::State& state) { replotOverhead(state, false); }
void BM_OverheadReplotWithFiguresHorizonAndNames(benchmark::State& state) {
    replotOverhead(state, true);
}
BENCHMARK(BM_OverheadReplotWithoutItsLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverheadReplotWithFiguresHorizonAndNames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
