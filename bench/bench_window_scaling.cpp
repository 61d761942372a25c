// The window's frame: the shown page through the palette and sharply scaled
// to the window (at 960 x 720, 1280 x 960 and 1920 x 1440), beside a bare
// copy of as many pixels, the memory traffic any frame of that size costs;
// and the frame after a key that changed only the status row, which scales
// only the rows that show it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "platform/screen_services.h"
#include "platform/sharp_scaling.h"
#include "platform/visual_picture.h"

namespace caelomap {
namespace {

void BM_WindowFrameSharpScale(benchmark::State& state) {
    testing::NullBackend backend;
    ScreenServices screen(backend);
    for (int x = 0; x < kScreenWidth; x += 3) screen.plotPixel(x, x % kScreenHeight, 15);
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        const RgbPicture picture = pagePicture(screen, screen.shownPage());
        sharpScaleInto(picture, window.data(), width, height, width);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameSharpScale)->Arg(960)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

void BM_WindowFrameStatusRowChanged(benchmark::State& state) {
    testing::NullBackend backend;
    ScreenServices screen(backend);
    for (int x = 0; x < kScreenWidth; x += 3) screen.plotPixel(x, x % kScreenHeight, 15);
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
    RgbPicture shown = pagePicture(screen, screen.shownPage());
    int colour = 1;
    for (auto _ : state) {
        // The last text row, as a toggled mode field on it changes it.
        colour = colour % 14 + 1;
        screen.plotPixel(600, kScreenHeight - 4, colour);
        RgbPicture picture = pagePicture(screen, screen.shownPage());
        const RowSpan rows =
            scaledRowsShowing(picture.height, height, differingRows(shown, picture));
        sharpScaleInto(picture, window.data(), width, height, width, rows);
        shown = std::move(picture);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameStatusRowChanged)
    ->Arg(960)
    ->Arg(1280)
    ->Arg(1920)
    ->Unit(benchmark::kMicrosecond);

void BM_WindowFrameBareCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    std::vector<std::uint32_t> source(static_cast<std::size_t>(width) * height, 0x55AAFF);
    std::vector<std::uint32_t> window(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), window.begin());
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameBareCopy)->Arg(960)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caelomap
