// The display's heavy operations beside bare loops of the same work: a flood
// fill of the whole chart area against one pass that writes every pixel of it,
// and the horizon circle against the bare square roots of its samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

constexpr int kChartBottom = 334;

using testing::NullBackend;

void BM_FloodFillWholeChart(benchmark::State& state) {
    NullBackend backend;
    ScreenServices screen(backend);
    screen.setViewport(0, 0, kScreenWidth - 1, kChartBottom);
    int paint = 1;
    for (auto _ : state) {
        screen.floodFill(320, 167, paint, 10);
        paint = 3 - paint;
        benchmark::DoNotOptimize(screen.pagePixels(0));
    }
}
BENCHMARK(BM_FloodFillWholeChart);

// Baseline: the same pixels visited once, marked and painted, in one pass.
void BM_FloodFillBaseline(benchmark::State& state) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    std::uint8_t paint = 1;
    for (auto _ : state) {
        std::vector<std::uint8_t> visited(page.size(), 0);
        for (int y = 0; y <= kChartBottom; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int i = y * kScreenWidth + x;
                if (page[i] != 10 && !visited[i]) {
                    visited[i] = 1;
                    page[i] = paint;
                }
            }
        }
        paint = static_cast<std::uint8_t>(3 - paint);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_FloodFillBaseline);

void BM_DrawHorizonCircle(benchmark::State& state) {
    NullBackend backend;
    ScreenServices screen(backend);
    screen.setViewport(0, 0, kScreenWidth - 1, kChartBottom);
    for (auto _ : state) {
        screen.drawCircle(320, 167.5, 320, 10);
        benchmark::DoNotOptimize(screen.pagePixels(0));
    }
}
BENCHMARK(BM_DrawHorizonCircle);

// Baseline: the square roots of the same column and row samples.
void BM_HorizonCircleBaseline(benchmark::State& state) {
    const double rx = 320, ry = 320 * kCircleAspect;
    for (auto _ : state) {
        double sum = 0;
        for (int dx = -320; dx <= 319; ++dx)
            sum += std::nearbyint(ry * std::sqrt(1.0 - (dx / rx) * (dx / rx)));
        for (int dy = -167; dy <= 166; ++dy)
            sum += std::nearbyint(rx * std::sqrt(1.0 - (dy / ry) * (dy / ry)));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HorizonCircleBaseline);

}  // namespace
}  // namespace caelomap
