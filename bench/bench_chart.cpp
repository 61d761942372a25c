// The chart's drawing routines beside plain loops of the same arithmetic and
// pixel traffic: the plot of 1600 stars and the grid at 120 and 1 degrees
// against their limits (bench/limit_loops.h; each checks that it draws the
// program's pixels), the grid also against a tight scalar loop through
// placeGridPoint, the repaint against the same glyph writes into a plain
// array, and the line primitive against the same interpolation into a plain
// array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "../tests/chart_fixture.h"
#include "chart/chart_internal.h"
#include "chart/figures.h"
#include "chart/grid.h"
#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "core/program.h"
#include "limit_loops.h"
#include "platform/machine/rounding.h"
#include "print/printers.h"

namespace caelomap {
namespace {

constexpr int kStars = 1600;
constexpr float kHomeRa = 11.15f;
constexpr float kHomeDec = 50.68f;
constexpr int kPixels = kScreenWidth * kScreenHeight;

// The chart routines' test program (start-up's geometry on a backend whose
// polls find no key) with a full catalogue spread evenly over the sky.
struct BenchProgram : testing::ChartProgram {
    BenchProgram() {
        ChartState& s = p.state;
        s.plottedRaHours = kHomeRa;
        s.plottedDecDeg = kHomeDec;
        // Golden-angle spiral: even coverage of the sphere, magnitudes cycling 0.0 to 6.9.
        for (int i = 1; i <= kStars; ++i) {
            const double z = 1.0 - (2.0 * i - 1.0) / kStars;
            const double ra = std::fmod(i * 2.399963229728653, 2 * 3.14159265358979);
            p.stars.starRa[i] = static_cast<float>(ra / 0.2617994 * 0.261845);
            p.stars.setDeclination(i, static_cast<float>(std::asin(z)));
            p.stars.starMagCode[i] = static_cast<std::int16_t>((i * 37) % 70);
            p.stars.starColour[i] = 15;
        }
        p.stars.starCount = kStars;
    }
};

// --- The plot ----------------------------------------------------------

void BM_PlotChart(benchmark::State& state) {
    BenchProgram b;
    for (auto _ : state) {
        plotChart(b.p);
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
    state.counters["onChart"] = b.p.state.starsPlotted;
}
BENCHMARK(BM_PlotChart);

// True when the chart area (rows 0 to 334) of the screen's active page is
// the plain page's: a limit that gave other pixels would be no limit.
bool sameChartArea(const ScreenServices& screen, const bench::PlainPage& page) {
    const std::uint8_t* shown = screen.pagePixels(screen.activePage());
    return std::equal(page.begin(), page.begin() + 335 * kScreenWidth, shown);
}

// Limit: the plot's own work in plain loops (bench/limit_loops.h): the page
// cleared, the border, per star one sine and one cosine, one division, the
// bounds, the stored position and the glyph; no status row.
void BM_PlotChartLimit(benchmark::State& state) {
    BenchProgram b;
    plotChart(b.p);
    const ChartState& s = b.p.state;
    const bench::LimitField field{s.centreRaHours, s.centreDecDeg, s.fieldWidthDeg, s.degToRad};
    bench::PlainPage page = bench::plainPage();
    std::vector<std::int16_t> xs(kStars + 1), ys(kStars + 1);
    int onChart = 0;
    for (auto _ : state) {
        onChart = bench::plotLimit(b.p.stars, field, s.magLimitCode, page, xs, ys);
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["onChart"] = onChart;
    if (!sameChartArea(b.screen, page) || onChart != s.starsPlotted)
        state.SkipWithError("the limit draws another chart");
}
BENCHMARK(BM_PlotChartLimit);

// --- The repaints ------------------------------------------------------

void BM_RepaintStars(benchmark::State& state) {
    BenchProgram b;
    plotChart(b.p);
    for (auto _ : state) {
        repaintStars(b.p);
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
}
BENCHMARK(BM_RepaintStars);

void BM_RepaintInPlace(benchmark::State& state) {
    BenchProgram b;
    plotChart(b.p);
    for (auto _ : state) {
        repaintInPlace(b.p);
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
}
BENCHMARK(BM_RepaintInPlace);

// Baseline: the same glyph pixels, colours and thresholds written into a
// plain page with a bounds test per pixel.
void BM_RepaintBaseline(benchmark::State& state) {
    BenchProgram b;
    plotChart(b.p);
    const StarTable& stars = b.p.stars;
    const int limit = b.p.state.magLimitCode;
    std::vector<std::uint8_t> page(kPixels, 0);
    auto put = [&](int x, int y, int colour) {
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
            page[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 15);
        }
    };
    for (auto _ : state) {
        for (int i = 1; i <= kStars; ++i) {
            if (stars.starScreenX[i] < 0) continue;
            const int m = stars.starMagCode[i], x = stars.starScreenX[i], y = stars.starScreenY[i];
            int colour = m >= 50 ? stars.starColour[i] - 8 : stars.starColour[i];
            if (limit < m) colour = 0;
            put(x, y, colour);
            if (m >= 40) continue;
            put(x + 1, y, colour);
            if (m >= 30) continue;
            put(x - 1, y, colour);
            if (m >= 23) continue;
            put(x, y + 1, colour);
            put(x, y - 1, colour);
            if (m >= 15) continue;
            put(x + 1, y + 1, colour);
            put(x - 1, y - 1, colour);
            put(x - 1, y + 1, colour);
            put(x + 1, y - 1, colour);
            if (m >= 5) continue;
            put(x - 2, y, colour);
            put(x + 2, y, colour);
        }
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_RepaintBaseline);

// --- The grid ----------------------------------------------------------

// The candidate points of a grid at this width, counted by the same
// accumulated steps the grid takes.
double gridCandidates(float width) {
    const float s = width / 120.0f;
    double n = 0;
    for (float u = 0; u <= 240.0f - s; u += s) n += 11;
    for (float v = 75; v >= -75; v -= s) n += 24;
    return n;
}

void setPerPointCounter(benchmark::State& state, double points) {
    state.counters["perPoint"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlotGrid(benchmark::State& state) {
    BenchProgram b;
    const auto width = static_cast<float>(state.range(0));
    b.p.state.fieldWidthDeg = width;
    for (auto _ : state) {
        state.PauseTiming();
        b.screen.clearScreen();
        state.ResumeTiming();
        plotGrid(b.p);
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
    setPerPointCounter(state, gridCandidates(width));
}
BENCHMARK(BM_PlotGrid)->Arg(120)->Arg(1)->Unit(benchmark::kMicrosecond);

// Limit: the grid's own work in plain loops (bench/limit_loops.h): a sine
// and a cosine per table entry, the circles projected sixteen points at a
// time into a plain page; no status row, no key polls.
void BM_PlotGridLimit(benchmark::State& state) {
    const auto width = static_cast<float>(state.range(0));
    BenchProgram b;
    b.p.state.fieldWidthDeg = width;
    b.screen.clearScreen();
    plotGrid(b.p);
    const bench::LimitField field{kHomeRa, kHomeDec, width, b.p.state.degToRad};
    bench::PlainPage page = bench::plainPage();
    bench::LimitTable hourAngles, declinations;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(page.begin(), page.end(), std::uint8_t{0});
        state.ResumeTiming();
        bench::gridLimit(field, page, hourAngles, declinations);
        benchmark::DoNotOptimize(page.data());
    }
    setPerPointCounter(state, gridCandidates(width));
    if (!sameChartArea(b.screen, page)) state.SkipWithError("the limit draws another grid");
}
BENCHMARK(BM_PlotGridLimit)->Arg(120)->Arg(1)->Unit(benchmark::kMicrosecond);

// Baseline, a tight scalar loop: the whole projection of every candidate
// point one at a time (the same division, bounds and rounding through the
// same placeGridPoint, and the same sines and cosines, each computed once per
// grid as the grid does), each placed dot tested for background and painted
// in a plain page.
void BM_PlotGridPlainPageBaseline(benchmark::State& state) {
    const auto width = static_cast<float>(state.range(0));
    const float degToRad = static_cast<float>(3.1415927f / 180);
    const float s = width / 120.0f;
    const float ra0 = kHomeRa * kRadiansPerHour, dec0 = kHomeDec * degToRad;
    const GridFrame frame{
        2.0f * 28800.0f / width, std::sin(dec0), std::cos(dec0), 0.73f, 320.0f, 167.5f, 334.0f};
    std::vector<std::uint8_t> page(kPixels, 0);
    auto paint = [&](float sinD, float cosD, float sinDa, float cosDa, std::uint8_t colour) {
        int x = 0, y = 0;
        if (!placeGridPoint(frame, sinD, cosD, sinDa, cosDa, x, y)) return;
        if (x >= kScreenWidth) return;  // admitted by the bounds, off the screen
        std::uint8_t& px = page[y * kScreenWidth + x];
        if (px == 0) px = colour;
    };
    struct SinCos {
        float sin, cos;
    };
    std::vector<SinCos> hourAngles, declinations;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(page.begin(), page.end(), std::uint8_t{0});
        hourAngles.clear();
        declinations.clear();
        state.ResumeTiming();
        for (float u = 0; u <= 240.0f - s; u += s) {
            const float da = shortWayRound(u * 0.0261845f - ra0);
            hourAngles.push_back({std::sin(da), std::cos(da)});
        }
        for (int d = 75; d >= -75; d -= 15) {
            const float dr = static_cast<float>(d) * degToRad;
            const float sd = std::sin(dr), cd = std::cos(dr);
            for (const SinCos& a : hourAngles) paint(sd, cd, a.sin, a.cos, d == 0 ? 9 : 1);
        }
        for (float v = 75; v >= -75; v -= s) {
            const float dr = v * degToRad;
            declinations.push_back({std::sin(dr), std::cos(dr)});
        }
        for (int h = 0; h < 24; ++h) {
            const float da = shortWayRound(static_cast<float>(h) * kRadiansPerHour - ra0);
            const float sda = std::sin(da), cda = std::cos(da);
            for (const SinCos& d : declinations) paint(d.sin, d.cos, sda, cda, h == 0 ? 9 : 1);
        }
        benchmark::DoNotOptimize(page.data());
    }
    setPerPointCounter(state, gridCandidates(width));
    BenchProgram b;
    b.p.state.fieldWidthDeg = width;
    b.screen.clearScreen();
    plotGrid(b.p);
    if (!sameChartArea(b.screen, page)) state.SkipWithError("the baseline draws another grid");
}
BENCHMARK(BM_PlotGridPlainPageBaseline)->Arg(120)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- The line primitive ------------------------------------------------

// A fan of 64 segments from the chart centre to points round its border.
struct Segment {
    int x0, y0, x1, y1;
};
std::vector<Segment> segmentFan() {
    std::vector<Segment> fan;
    for (int i = 0; i < 64; ++i) {
        const double a = i * 2 * 3.14159265358979 / 64;
        fan.push_back({320, 167, 320 + static_cast<int>(300 * std::cos(a)),
                       167 + static_cast<int>(160 * std::sin(a))});
    }
    return fan;
}

double fanPixels(const std::vector<Segment>& fan) {
    double n = 0;
    for (const Segment& g : fan) n += std::max(std::abs(g.x1 - g.x0), std::abs(g.y1 - g.y0)) + 1;
    return n;
}

void BM_DrawSegment(benchmark::State& state) {
    BenchProgram b;
    const std::vector<Segment> fan = segmentFan();
    for (auto _ : state) {
        state.PauseTiming();
        b.screen.clearScreen();
        state.ResumeTiming();
        for (const Segment& g : fan) {
            b.p.state.lineStartX = static_cast<Integer>(g.x0);
            b.p.state.lineStartY = static_cast<Integer>(g.y0);
            b.p.state.lineEndX = static_cast<Integer>(g.x1);
            b.p.state.lineEndY = static_cast<Integer>(g.y1);
            drawSegment(b.p);
        }
        benchmark::DoNotOptimize(b.screen.pagePixels(0));
    }
    setPerPointCounter(state, fanPixels(fan));
}
BENCHMARK(BM_DrawSegment);

// Baseline: the same per-pixel interpolation, one read and at most one write
// per pixel of a plain page.
void BM_DrawSegmentBaseline(benchmark::State& state) {
    const std::vector<Segment> fan = segmentFan();
    std::vector<std::uint8_t> page(kPixels, 0);
    auto paint = [&](int x, int y) {
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
        std::uint8_t& px = page[y * kScreenWidth + x];
        if (px == 0) px = 8;
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(page.begin(), page.end(), std::uint8_t{0});
        state.ResumeTiming();
        for (const Segment& g : fan) {
            const float dx = static_cast<float>(g.x1 - g.x0), dy = static_cast<float>(g.y1 - g.y0);
            if (std::fabs(dx) >= std::fabs(dy)) {
                const int step = g.x0 < g.x1 ? 1 : -1;
                const float slope = dy != 0 ? dy / dx : 0;
                for (int x = g.x0;; x += step) {
                    paint(x, roundToInt(static_cast<float>(g.y0) +
                                        static_cast<float>(x - g.x0) * slope));
                    if (x == g.x1) break;
                }
            } else {
                const int step = g.y0 < g.y1 ? 1 : -1;
                const float slope = dx != 0 ? dx / dy : 0;
                for (int y = g.y0;; y += step) {
                    paint(
                        roundToInt(static_cast<float>(g.x0) + static_cast<float>(y - g.y0) * slope),
                        y);
                    if (y == g.y1) break;
                }
            }
        }
        benchmark::DoNotOptimize(page.data());
    }
    setPerPointCounter(state, fanPixels(fan));
}
BENCHMARK(BM_DrawSegmentBaseline);

}  // namespace
}  // namespace caelomap
