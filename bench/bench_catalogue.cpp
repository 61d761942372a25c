// Loading the bundled catalogue (four files, 1600 star records, the progress
// messages on the emulated screen) beside its bare baseline, the same work
// in plain code (bare_loader.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bare_loader.h"
#include "bench_support.h"
#include "catalogue/catalogue_loader.h"
#include "control/startup.h"
#include "core/program.h"

namespace caelomap {
namespace {

// A program ready to load the bundled files.
struct LoaderRig : testing::ProgramRig<testing::NullBackend> {
    LoaderRig() : ProgramRig(bench::kBundledData, bench::kBenchPrinterFile) {
        p.state.starFileName = "CAELOMAP.DAT";
        p.state.nameFileName = "CAELOMAP.NAM";
        p.state.constFileName = "CAELOMAP.CON";
        p.state.figureFileName = "CAELOMAP.LIN";
        setAngleUnits(p.state);
        p.stars.allocate();
    }
};

void BM_LoadBundledCatalogue(benchmark::State& state) {
    LoaderRig rig;
    for (auto _ : state) {
        loadCatalogue(rig.p);
        benchmark::DoNotOptimize(rig.p.stars.starRa.data());
    }
    if (rig.p.stars.starCount != 1600) state.SkipWithError("the bundled catalogue did not load");
}
BENCHMARK(BM_LoadBundledCatalogue);

void BM_LoadCatalogueBare(benchmark::State& state) {
    StarTable t;
    t.allocate();
    bench::PlainPage page = bench::plainPage();
    ChartState units;
    setAngleUnits(units);
    std::string text;
    for (auto _ : state) {
        bench::loadCatalogueBare(bench::kBundledData, t, page, text, units.degToRad);
        benchmark::DoNotOptimize(t.starRa.data());
        benchmark::DoNotOptimize(page.data());
    }
    // The same work gives the same tables.
    LoaderRig rig;
    loadCatalogue(rig.p);
    const StarTable& loaded = rig.p.stars;
    if (t.starCount != loaded.starCount || t.starRa != loaded.starRa ||
        t.starDec != loaded.starDec || t.starSinDec != loaded.starSinDec ||
        t.starCosDec != loaded.starCosDec || t.starMagCode != loaded.starMagCode ||
        t.starId != loaded.starId || t.properNames != loaded.properNames ||
        t.constellationNames != loaded.constellationNames || t.figureLines != loaded.figureLines) {
        state.SkipWithError("the bare baseline's tables differ from the loader's");
    }
}
BENCHMARK(BM_LoadCatalogueBare);

}  // namespace
}  // namespace caelomap
