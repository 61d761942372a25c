#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/sharp_scaling.h"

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

TEST(SharpScaling, DrawsIntoRowsOfAWiderBufferAndLeavesTheRestAlone) {
    const RgbPicture source = randomPicture(4, 3);
    constexpr std::uint32_t kUntouched = 0xDEAD;
    constexpr int kPitch = 11;
    std::vector<std::uint32_t> buffer(kPitch * 7, kUntouched);
    sharpScaleInto(source, buffer.data(), 9, 7, kPitch);
    const RgbPicture alone = sharpScale(source, 9, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const std::uint32_t got = buffer[y * kPitch + x];
            if (x < 9)
                EXPECT_EQ(got, alone.pixels[y * 9 + x]) << x << "," << y;
            else
                EXPECT_EQ(got, kUntouched) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace caelomap
