#include <gtest/gtest.h>

#include "platform/window/window_geometry.h"

namespace caelomap {
namespace {

TEST(WindowGeometry, OpensAtTheLargestWholeMultipleOf640By480ThatFits) {
    struct Case {
        PixelSize usable, window;
    };
    // clang-format off
    const Case cases[] = {
        {{1600, 1000}, {1280, 960}},  {{1280, 1024}, {1280, 960}}, {{1920, 1080}, {1280, 960}},
        {{1024, 768},  {640, 480}},   {{1279, 2000}, {640, 480}},  {{2560, 1440}, {1920, 1440}},
        {{3840, 2160}, {2560, 1920}}, {{640, 480},   {640, 480}},
        {{600, 400},   {533, 400}},   {{400, 600},   {400, 300}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PixelSize got = openingWindowSize(c.usable);
        EXPECT_EQ(got, c.window) << c.usable.width << " x " << c.usable.height << " gave "
                                 << got.width << " x " << got.height;
    }
}

TEST(WindowGeometry, ThePictureIsTheLargestCentredFourByThreeBox) {
    struct Case {
        PixelSize area;
        PixelBox box;
    };
    // clang-format off
    const Case cases[] = {
        {{1280, 960}, {0, 0, 1280, 960}}, {{900, 500}, {117, 0, 666, 500}},
        {{1280, 1000}, {0, 20, 1280, 960}}, {{960, 720}, {0, 0, 960, 720}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.area), c.box) << c.area.width;
}

TEST(WindowGeometry, PixelCentresMapBackToTheirPixelAndBarsToTheEdge) {
    for (const PixelBox& box : {letterbox({1280, 960}), letterbox({900, 500}),
                                letterbox({640, 480}), letterbox({1333, 1000})}) {
        for (int y = 0; y < 350; y += 7) {
            for (int x = 0; x < 640; x += 3) {
                const PixelPoint centre = positionOfEmulatedPixel(box, {x, y});
                ASSERT_EQ(emulatedPixelAt(box, centre), (PixelPoint{x, y}))
                    << x << "," << y << " in a box " << box.width << " wide";
            }
        }
    }
    const PixelBox bars = letterbox({900, 500});
    EXPECT_EQ(emulatedPixelAt(bars, {0, 0}), (PixelPoint{0, 0}));
    EXPECT_EQ(emulatedPixelAt(bars, {899, 499}), (PixelPoint{639, 349}));
    EXPECT_EQ(emulatedPixelAt(bars, {-40, 250}), (PixelPoint{0, 175}));
}

}  // namespace
}  // namespace caelomap
