// The window's frame: the shown page through the palette and sharply scaled
// to the window (at 960 x 720, 1280 x 960 and 1920 x 1440), beside a bare
// copy of as many pixels, the memory traffic any frame of that size costs;
// and the frame after a key that changed only the status row, which scales
// only the rows that show it, beside the page's conversion and a bare copy
// of those rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "platform/machine/screen_services.h"
#include "platform/pictures/sharp_scaling.h"
#include "platform/pictures/visual_picture.h"

namespace caelomap {
namespace {

// A shown page with a sparse picture on it and a window buffer of the
// benchmark's width, at 4:3.
struct WindowFrame {
    explicit WindowFrame(const benchmark::State& state)
        : width(static_cast<int>(state.range(0))),
          height(width * 3 / 4),
          window(static_cast<std::size_t>(width) * height) {
        for (int x = 0; x < kScreenWidth; x += 3) screen.plotPixel(x, x % kScreenHeight, 15);
    }
    testing::NullBackend backend;
    ScreenServices screen{backend};
    int width;
    int height;
    std::vector<std::uint32_t> window;
};

// The status row's last text row, as a toggled mode field on it changes it.
constexpr int kChangedY = kScreenHeight - 4;

void BM_WindowFrameSharpScale(benchmark::State& state) {
    WindowFrame f(state);
    for (auto _ : state) {
        const RgbPicture picture = pagePicture(f.screen, f.screen.shownPage());
        sharpScaleInto(picture, f.window.data(), f.width, f.height, f.width);
        benchmark::DoNotOptimize(f.window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameSharpScale)->Arg(960)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

void BM_WindowFrameStatusRowChanged(benchmark::State& state) {
    WindowFrame f(state);
    RgbPicture shown = pagePicture(f.screen, f.screen.shownPage());
    int colour = 1;
    for (auto _ : state) {
        colour = colour % 14 + 1;
        f.screen.plotPixel(600, kChangedY, colour);
        RgbPicture picture = pagePicture(f.screen, f.screen.shownPage());
        const RowSpan rows =
            scaledRowsShowing(picture.height, f.height, differingRows(shown, picture));
        sharpScaleInto(picture, f.window.data(), f.width, f.height, f.width, rows);
        shown = std::move(picture);
        benchmark::DoNotOptimize(f.window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameStatusRowChanged)
    ->Arg(960)
    ->Arg(1280)
    ->Arg(1920)
    ->Unit(benchmark::kMicrosecond);

// Baseline of the changed status row: the page through the palette once, and
// a bare copy of the window rows that show the changed row.
void BM_WindowFrameChangedRowsBareCopy(benchmark::State& state) {
    WindowFrame f(state);
    const RowSpan band =
        scaledRowsShowing(kScreenHeight, f.height, RowSpan{kChangedY, kChangedY + 1});
    const auto bandPixels = static_cast<std::size_t>(band.end - band.first) * f.width;
    std::vector<std::uint32_t> source(bandPixels, 0x55AAFF);
    for (auto _ : state) {
        const RgbPicture picture = pagePicture(f.screen, f.screen.shownPage());
        std::copy(source.begin(), source.end(),
                  f.window.begin() + static_cast<std::ptrdiff_t>(band.first) * f.width);
        benchmark::DoNotOptimize(picture.pixels.data());
        benchmark::DoNotOptimize(f.window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrameChangedRowsBareCopy)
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
