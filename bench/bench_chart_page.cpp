// The chart page of the first chart (120 degrees, the grid on, the bundled
// catalogue) with every layer there is and, for the horizon, an observer:
// the page's description, and the description drawn as a PDF by the print
// module, each beside the screen's own plot of the same field in the same
// run. The page should take well under 50 ms.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/session.h"
#include "chart/star_plot.h"
#include "chart_page/chart_page.h"
#include "core/program.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "print/print_module_client.h"
#include "program_rig.h"
#include "sky/place_and_time.h"

namespace caelomap {
namespace {

// The first chart, run to its end, then given Berlin on Christmas Eve so that
// the page has a horizon too, and Orion and Ursa Major in the colour slots.
struct FirstChart {
    FirstChart()
        : rig(testing::bundledCatalogue(), folder.path() / "printer.out",
              parseKeyScript(testing::withGridPolls("idle 40")).value(), false) {
        std::ostringstream errors;
        runProgram(rig.p, errors);
        moment = readMoment("2026-12-24T22:00Z").value();
        rig.p.observer = Observer{{52.52, 13.41}, moment, true, {}, "UTC"};
        rig.p.state.colourSlotConst[1] = "ORI";
        rig.p.state.colourSlotConst[2] = "UMA";
        request.moment = moment;
    }
    testing::TempFolder folder;
    testing::ProgramRig<HeadlessBackend> rig;
    UtcMoment moment{};
    ChartPageRequest request;
};

void BM_ChartPageDescription(benchmark::State& state) {
    FirstChart chart;
    std::size_t shapes = 0;
    for (auto _ : state) {
        const VectorPage page = makeChartPage(chart.rig.p, chart.request);
        shapes = page.shapes.size();
        benchmark::DoNotOptimize(page.shapes.data());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_ChartPageDescription)->Unit(benchmark::kMillisecond);

void BM_ChartPageAsPdf(benchmark::State& state) {
    FirstChart chart;
    PrintModuleClient module;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const VectorPage page = makeChartPage(chart.rig.p, chart.request);
        std::string error;
        const auto pdf = module.drawVectorPages({&page, 1}, PageFileFormat::Pdf, 1, error);
        if (!pdf) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = pdf->size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartPageAsPdf)->Unit(benchmark::kMillisecond);

// Baseline: the screen's plot of the same field, with its grid.
void BM_ChartPageBaselineScreenPlot(benchmark::State& state) {
    FirstChart chart;
    for (auto _ : state) {
        plotChart(chart.rig.p);
        benchmark::DoNotOptimize(chart.rig.screen.pagePixels(0));
    }
}
BENCHMARK(BM_ChartPageBaselineScreenPlot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caelomap
