// Pieces the benchmarks share: the program started on the bundled catalogue, and the bare
// projection arithmetic of one chart with its grid (the baseline of the start-up and the motion
// step).
#pragma once

#include <cmath>
#include <filesystem>

#include "control/startup.h"
#include "core/program.h"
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

// The projection arithmetic of one chart and its grid around (raHours,
// decDeg) at `width` degrees, nothing drawn: four sines and cosines and a
// division per star, one sine, one cosine and a division per grid point.
// Returns a sum so that nothing is optimised away.
inline float bareChartProjection(const StarTable& stars, float raHours, float decDeg, float width,
                                 float degToRad) {
    const float step = width / 120.0f;
    const float d0 = decDeg * degToRad;
    const float sinD0 = std::sin(d0);
    const float cosD0 = std::cos(d0);
    const float scale = 45.0f * 640.0f / width;
    const float a0 = 0.261845f * raHours;
    float sum = 0;
    for (int i = 1; i <= stars.starCount; ++i) {
        const float d = stars.starDec[i];
        const float da = stars.starRa[i] - a0;
        const float c = std::cos(d) * std::cos(da);
        const float k = -2.0f * scale / (sinD0 * std::sin(d) + 1.0f + cosD0 * c);
        sum += k * std::cos(d) * std::sin(da);
    }
    for (int dec = 75; dec >= -75; dec -= 15) {
        const float delta = static_cast<float>(dec) * degToRad;
        const float sinD = std::sin(delta), cosD = std::cos(delta);
        for (float u = 0; u <= 240.0f - step; u += step) {
            const float da = u * 0.0261845f - a0;
            const float cosDa = std::cos(da);
            sum += 2.0f * scale / (sinD0 * sinD + 1.0f + cosD0 * cosD * cosDa) * std::sin(da);
        }
    }
    for (int h = 0; h < 24; ++h) {
        const float da = static_cast<float>(h) * 0.261845f - a0;
        const float cosDa = std::cos(da);
        for (float v = 75.0f; v >= -75.0f; v -= step) {
            const float delta = v * degToRad;
            const float cosD = std::cos(delta);
            sum += 2.0f * scale / (sinD0 * std::sin(delta) + 1.0f + cosD0 * cosD * cosDa);
        }
    }
    return sum;
}

}  // namespace caelomap::bench
