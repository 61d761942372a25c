// Pieces the benchmarks share: the program started on the bundled catalogue.
#pragma once

#include <filesystem>

#include "control/startup.h"
#include "core/program.h"
#include "limit_loops.h"
#include "program_rig.h"

namespace caelomap::bench {

const std::filesystem::path kBundledData = std::filesystem::path(CAELOMAP_SOURCE_DIR) / "data";
const std::filesystem::path kBenchPrinterFile =
    std::filesystem::temp_directory_path() / "caelomap-bench.prn";

// The program after start-up on the bundled catalogue: the first chart,
// centred on Ursa Major, with the grid on. Every poll finds no key.
struct StartedProgram : testing::ProgramRig<testing::NullBackend> {
    StartedProgram() : ProgramRig(kBundledData, kBenchPrinterFile) { startProgram(p); }
};

}  // namespace caelomap::bench
