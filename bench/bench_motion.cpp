// One step of automatic time motion on the bundled catalogue at the first
// chart's width with the grid on (the next page selected, the centre moved a
// quarter hour, the chart plotted with its grid), beside a bare loop of the
// same projection arithmetic: four sines and cosines and a division per star,
// one sine, one cosine and a division per grid point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "chart/star_plot.h"
#include "control/program.h"
#include "control/startup.h"
#include "platform/mouse_driver.h"
#include "platform/screen_services.h"
#include "print/printers.h"

namespace caelomap {
namespace {

class SilentBackend : public DisplayBackend {
public:
    KeyToken pollKey(const ScreenServices&) override { return {}; }
    void beep() override {}
    bool hasPointer() const override { return false; }
    void showPointer(bool) override {}
    void movePointer(int, int) override {}
    int buttonsDown() const override { return 0; }
    ButtonPresses takeLeftPresses() override { return {}; }
};

// The program after start-up on the bundled catalogue: the first chart,
// centred on Ursa Major, with the grid on.
struct StartedProgram {
    StartedProgram()
        : screen(backend), mouse(backend),
          printer(std::filesystem::temp_directory_path() / "caelomap-bench.prn"),
          p(screen, mouse, printer, std::filesystem::path(CAELOMAP_SOURCE_DIR) / "data") {
        startProgram(p);
    }
    SilentBackend backend;
    ScreenServices screen;
    MouseDriver mouse;
    FilePrinter printer;
    Program p;
};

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
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionStepWithGrid)->Unit(benchmark::kMicrosecond);

// Baseline: the projection arithmetic of the same step, nothing drawn.
void BM_MotionStepBaseline(benchmark::State& state) {
    StartedProgram started;
    const Program& p = started.p;
    const StarTable& stars = p.stars;
    const float width = p.state.fieldWidthDeg;
    const float degToRad = p.state.degToRad;
    const float step = width / 120.0f;
    float centreRa = p.state.centreRaHours;
    const float d0 = p.state.centreDecDeg * degToRad;
    const float sinD0 = std::sin(d0);
    const float cosD0 = std::cos(d0);
    const float scale = 45.0f * 640.0f / width;
    for (auto _ : state) {
        centreRa += kHoursPerStep;
        if (centreRa >= 24.0f) centreRa -= 24.0f;
        const float a0 = 0.261845f * centreRa;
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
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MotionStepBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
