// Pieces the benchmarks share: the program started on the bundled catalogue,
// and the plain work of one chart with its grid (the baseline of the
// start-up).
#pragma once

#include <cmath>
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

// The first chart's own work around (raHours, decDeg) at `width` degrees
// in the plain loops of limit_loops.h: the plot with the stars' kept
// declination sines and cosines and its grid, drawn into a plain page.
// Returns a pixel so that nothing is optimised away.
inline float bareChartProjection(const StarTable& stars, float raHours, float decDeg, float width,
                                 float degToRad) {
    const LimitField field{raHours, decDeg, width, degToRad};
    PlainPage page = plainPage();
    std::vector<std::int16_t> xs(static_cast<std::size_t>(stars.starCount) + 1);
    std::vector<std::int16_t> ys(xs.size());
    LimitTable hourAngles, declinations;
    plotLimit(stars, field, kLimitMagCode, page, xs, ys);
    gridLimit(field, page, hourAngles, declinations);
    return page[kPageWidth * 168 + 320];
}

}  // namespace caelomap::bench
