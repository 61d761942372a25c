// Start-up to the first chart and nearest-star identification, each beside a
// bare baseline. Start-up runs the program as the headless command line does
// with an empty key script: the four files read, the first chart with its grid
// and finishing touches drawn, and the run ended at the command loop's first
// poll; its baseline is the loading and the chart's plot and grid in plain
// code (the rest of the first chart, the constellation's colour, the figure,
// the text and the crosshair, is left out, so the ratio is an upper bound).
// Identification searches the 1600 stars of the bundled catalogue from the
// chart centre and shows the star it finds; its baseline is the search
// alone, the same squared-distance scan over the same stored positions,
// checked to find the same star.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/session.h"
#include "bare_loader.h"
#include "bench_support.h"
#include "core/program.h"
#include "lookup/identify.h"
#include "platform/backends/headless_backend.h"
#include "program_rig.h"

namespace caelomap {
namespace {

using bench::kBundledData;
using bench::StartedProgram;

// --- Start-up ----------------------------------------------------------

void BM_StartupToFirstChart(benchmark::State& state) {
    int status = 0;
    for (auto _ : state) {
        testing::ProgramRig<HeadlessBackend> rig(kBundledData, bench::kBenchPrinterFile,
                                                 KeyScript{}, false);
        std::ostringstream errors;
        status |= runProgram(rig.p, errors);
        benchmark::DoNotOptimize(rig.screen.pagePixels(rig.screen.shownPage()));
    }
    if (status != 0) state.SkipWithError("the first chart did not start");
}
BENCHMARK(BM_StartupToFirstChart)->Unit(benchmark::kMicrosecond);

// Baseline: the loading and the chart in plain code from fresh memory, as a
// run starts: the tables allocated, the catalogue loaded by the bare loader
// with its messages on one page, and the first chart's stars and grid
// projected and painted on another.
void BM_StartupBaseline(benchmark::State& state) {
    StartedProgram started;  // for the first chart's field
    const ChartState& s = started.p.state;
    for (auto _ : state) {
        StarTable t;
        t.allocate();
        bench::PlainPage messages = bench::plainPage();
        std::string text;
        bench::loadCatalogueBare(kBundledData, t, messages, text, s.degToRad);
        benchmark::DoNotOptimize(messages.data());
        benchmark::DoNotOptimize(bench::bareChartProjection(t, s.centreRaHours, s.centreDecDeg,
                                                            s.fieldWidthDeg, s.degToRad));
    }
}
BENCHMARK(BM_StartupBaseline)->Unit(benchmark::kMicrosecond);

// --- Nearest-star identification ---------------------------------------

void BM_IdentifyNearestStar(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.p;
    p.state.drawMode = -1;  // no line to the star identified before
    const Integer centreX = p.state.crossHomeX, centreY = p.state.crossHomeY;
    for (auto _ : state) {
        p.state.crossX = centreX;
        p.state.crossY = centreY;
        identifyNearestObject(p);
        benchmark::DoNotOptimize(p.state.identifiedStar);
    }
    state.counters["onChart"] = p.state.starsPlotted;
    if (p.state.identifiedStar == 0) state.SkipWithError("no star found near the centre");
}
BENCHMARK(BM_IdentifyNearestStar);

// Baseline: the search alone, the same squared-distance scan over the same
// stored positions.
void BM_IdentifyNearestStarBaseline(benchmark::State& state) {
    StartedProgram started;
    const StarTable& stars = started.p.stars;
    const int crossX = started.p.state.crossHomeX, crossY = started.p.state.crossHomeY;
    int winner = 0;
    for (auto _ : state) {
        float best = 99999.0f;
        winner = 0;
        for (int k = 1; k <= stars.starCount; ++k) {
            if (stars.starScreenX[k] < 0) continue;
            const int dx = crossX - stars.starScreenX[k], dy = crossY - stars.starScreenY[k];
            const auto d = static_cast<float>(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                winner = k;
            }
        }
        benchmark::DoNotOptimize(winner);
    }
    started.p.state.drawMode = -1;
    identifyNearestObject(started.p);
    if (winner != started.p.state.identifiedStar)
        state.SkipWithError("the scan finds another star than the identification");
}
BENCHMARK(BM_IdentifyNearestStarBaseline);

}  // namespace
}  // namespace caelomap
