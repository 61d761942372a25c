// Loading the bundled catalogue (four files, 1600 star records, the progress
// messages on the emulated screen) beside a bare read of the same files with
// a count of their lines: the same file and memory traffic without parsing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_support.h"
#include "catalogue/catalogue_loader.h"
#include "control/startup.h"
#include "core/program.h"

namespace caelomap {
namespace {

const char* const kFiles[] = {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN"};

void BM_LoadBundledCatalogue(benchmark::State& state) {
    testing::ProgramRig<testing::NullBackend> rig(bench::kBundledData, bench::kBenchPrinterFile);
    Program& p = rig.p;
    p.state.starFileName = kFiles[0];
    p.state.nameFileName = kFiles[1];
    p.state.constFileName = kFiles[2];
    p.state.figureFileName = kFiles[3];
    setAngleUnits(p.state);
    p.stars.allocate();
    for (auto _ : state) {
        loadCatalogue(p);
        benchmark::DoNotOptimize(p.stars.starRa.data());
    }
    if (p.stars.starCount != 1600) state.SkipWithError("the bundled catalogue did not load");
}
BENCHMARK(BM_LoadBundledCatalogue);

void BM_ReadCatalogueFilesBare(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        long lines = 0;
        for (const char* name : kFiles) {
            std::ifstream in(bench::kBundledData / name, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            lines += std::count(text.begin(), text.end(), '\n');
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadCatalogueFilesBare);

}  // namespace
}  // namespace caelomap
