#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/pictures/sharp_scaling.h"

namespace caelomap {
namespace {

RgbPicture randomPicture(int width, int height) {
    std::mt19937 random(width * 7919 + height);
    RgbPicture p{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (auto& pixel : p.pixels) pixel = random() & 0xFFFFFFu;
    return p;
}

TEST(SharpScaling, TheWholeStepIsTheLargestMultipleThatFits) {
    struct Case {
        int source, output, step;
    };
    // clang-format off
    const Case cases[] = {
        {640, 960, 1}, {640, 1279, 1}, {640, 1280, 2}, {640, 1919, 2}, {640, 1920, 3},
        {350, 720, 2}, {350, 960, 2},  {350, 1050, 3}, {350, 349, 1},  {350, 100, 1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(wholeScaleStep(c.source, c.output), c.step) << c.source << " to " << c.output;
}

TEST(SharpScaling, WholeMultiplesAreNearestNeighbourWithoutBlending) {
    for (const int step : {1, 2, 3, 4}) {
        const std::vector<ScaleTap> taps = sharpScaleTaps(350, 350 * step);
        ASSERT_EQ(taps.size(), std::size_t(350 * step));
        for (int y = 0; y < 350 * step; ++y) {
            EXPECT_EQ(taps[y], (ScaleTap{y / step, y / step, 0})) << "step " << step << " y " << y;
        }
    }
}

// At every size at least as large as the picture, each emulated pixel shows
// as a run of pure screen pixels, the runs differ in length by at most one,
// each blended pixel mixes two neighbours (at twice the size and more, only
// one stands between two runs), and each emulated pixel covers its share of
// the axis.
TEST(SharpScaling, EveryEmulatedPixelHasTheSameSizeWithinOneBlendedPixel) {
    struct Case {
        int source, output;
    };
    // clang-format off
    const Case cases[] = {
        {640, 640}, {640, 666}, {640, 960}, {640, 1000}, {640, 1280}, {640, 1333}, {640, 2560},
        {350, 360}, {350, 500}, {350, 720}, {350, 960},  {350, 1440}, {350, 2000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.output);
        const std::vector<ScaleTap> taps = sharpScaleTaps(c.source, c.output);
        const double share = double(c.output) / c.source;
        std::vector<int> pure(c.source, 0);
        std::vector<double> coverage(c.source, 0.0);
        int blendedInARow = 0;
        int previousFirst = 0;
        for (const ScaleTap& t : taps) {
            ASSERT_GE(t.first, previousFirst);
            ASSERT_LT(t.second, c.source);
            previousFirst = t.first;
            if (t.secondWeight == 0) {
                EXPECT_EQ(t.second, t.first);
                ++pure[t.first];
                coverage[t.first] += 1.0;
                blendedInARow = 0;
                continue;
            }
            EXPECT_EQ(t.second, t.first + 1);
            EXPECT_LT(t.secondWeight, kBlendUnit);
            coverage[t.first] += 1.0 - t.secondWeight / double(kBlendUnit);
            coverage[t.second] += t.secondWeight / double(kBlendUnit);
            // Each blended pixel holds one edge between emulated pixels; at
            // twice the size and more, those edges are pure pixels apart.
            if (share >= 2.0) {
                EXPECT_LE(++blendedInARow, 1);
            }
        }
        int fewest = c.output;
        int most = 0;
        for (int p = 0; p < c.source; ++p) {
            fewest = std::min(fewest, pure[p]);
            most = std::max(most, pure[p]);
            EXPECT_NEAR(coverage[p], share, 2.0 / kBlendUnit) << "pixel " << p;
        }
        EXPECT_LE(most - fewest, 1);
        if (share >= 2.0) {
            EXPECT_GE(fewest, 1);
        }
    }
}

TEST(SharpScaling, BlendedPixelsMixTheirTwoNeighboursByCoverage) {
    // Black and white columns at one and a half times: every second screen
    // pixel is half of each.
    RgbPicture stripes{4, 1, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}};
    const RgbPicture wide = sharpScale(stripes, 6, 1);
    const std::vector<std::uint32_t> expected = {0x000000, 0x808080, 0xFFFFFF,
                                                 0x000000, 0x808080, 0xFFFFFF};
    EXPECT_EQ(wide.pixels, expected);

    // Channels mix on their own.
    RgbPicture two{2, 1, {0xFF0000, 0x0000FF}};
    EXPECT_EQ(sharpScale(two, 3, 1).pixels,
              (std::vector<std::uint32_t>{0xFF0000, 0x800080, 0x0000FF}));
}

// The screenshot's size: sampled at the middle of each emulated pixel, the
// scaled picture is the picture itself.
TEST(SharpScaling, PixelCentresKeepTheirColourAtTwiceTheSizeAndMore) {
    const RgbPicture source = randomPicture(640, 350);
    for (const auto& [width, height] : {std::pair{1280, 960}, {1280, 700}, {1920, 1440}}) {
        const RgbPicture scaled = sharpScale(source, width, height);
        ASSERT_EQ(scaled.pixels.size(), std::size_t(width) * height);
        int wrong = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int sx = (2 * x + 1) * width / 1280;
                const int sy = (2 * y + 1) * height / 700;
                if (scaled.pixels[std::size_t(sy) * width + sx] != source.pixels[y * 640 + x])
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

// Into a buffer with a wider pitch, whole or only some rows: the rows drawn
// are the whole picture's, and every other pixel is left alone.
TEST(SharpScaling, DrawsIntoRowsOfAWiderBufferAndLeavesTheRestAlone) {
    const RgbPicture source = randomPicture(4, 3);
    constexpr std::uint32_t kUntouched = 0xDEAD;
    constexpr int kPitch = 11;
    const RgbPicture alone = sharpScale(source, 9, 7);
    for (const RowSpan rows : {RowSpan{0, 7}, RowSpan{2, 5}, RowSpan{6, 7}, RowSpan{3, 3}}) {
        SCOPED_TRACE(testing::Message() << "rows " << rows.first << " to " << rows.end);
        std::vector<std::uint32_t> buffer(kPitch * 7, kUntouched);
        if (rows == RowSpan{0, 7})
            sharpScaleInto(source, buffer.data(), 9, 7, kPitch);
        else
            sharpScaleInto(source, buffer.data(), 9, 7, kPitch, rows);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                const std::uint32_t got = buffer[y * kPitch + x];
                if (x < 9 && y >= rows.first && y < rows.end)
                    EXPECT_EQ(got, alone.pixels[y * 9 + x]) << x << "," << y;
                else
                    EXPECT_EQ(got, kUntouched) << x << "," << y;
            }
        }
    }
}

TEST(SharpScaling, DifferingRowsRunFromTheFirstChangedRowToTheLast) {
    struct Case {
        std::vector<std::pair<int, int>> changed;  // pixels (x, y)
        RowSpan rows;
    };
    const Case cases[] = {
        {{}, RowSpan{}},
        {{{3, 2}}, RowSpan{2, 3}},
        {{{0, 1}, {5, 4}}, RowSpan{1, 5}},
        {{{5, 0}, {0, 5}}, RowSpan{0, 6}},
    };
    const RgbPicture before = randomPicture(6, 6);
    for (const Case& c : cases) {
        RgbPicture after = before;
        for (const auto& [x, y] : c.changed) after.pixels[std::size_t(y) * 6 + x] ^= 1;
        const RowSpan rows = differingRows(before, after);
        EXPECT_EQ(rows, c.rows) << c.changed.size() << " changes: " << rows.first << " to "
                                << rows.end;
    }
}

// The window redraws only the rows that show changed picture rows: turning
// those rows from black to white must change exactly the scaled rows named,
// blended edges included, at whole, fractional and smaller sizes.
TEST(SharpScaling, TheScaledRowsShowingChangedRowsAreTheRowsThatChange) {
    const RowSpan spans[] = {{0, 1}, {42, 43}, {336, 344}, {349, 350}, {10, 200}, {5, 5}};
    for (const int height : {350, 700, 720, 960, 1000, 1400, 100}) {
        for (const RowSpan span : spans) {
            SCOPED_TRACE(testing::Message()
                         << "rows " << span.first << " to " << span.end << " at " << height);
            RgbPicture black{2, 350, std::vector<std::uint32_t>(2 * 350, 0)};
            RgbPicture changed = black;
            for (int y = span.first; y < span.end; ++y)
                std::fill_n(changed.pixels.begin() + y * 2, 2, 0xFFFFFFu);
            const RowSpan expected =
                differingRows(sharpScale(black, 3, height), sharpScale(changed, 3, height));
            EXPECT_EQ(scaledRowsShowing(350, height, span), expected);
        }
    }
}

}  // namespace
}  // namespace caelomap
