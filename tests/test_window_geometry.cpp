/*
 * Checks the arithmetic that places a 4:3 picture in a window and the window on a screen, using
 * fixed sizes and no real window. An opening size is chosen from the usable area and the frame,
 * and that size then goes into the centring. The picture's box within a window area comes next,
 * and the last test uses such boxes to convert between window positions and the 640 x 350 emulated
 * pixels in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window_geometry.h"

namespace caelomap {
namespace {

// An area too small for 640 x 480 gets the largest 4:3 size instead: 600 x 400 is limited by its
// height, and 400 * 4 / 3 is cut to 533. At 1279 wide, one pixel is missing for the double size.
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

TEST(WindowGeometry, TheOpeningWindowAndItsFrameStayInTheUsableArea) {
    struct Case {
        PixelSize usable, frame, window;
        WindowFrame parts;
        PixelPoint position;
    };
    // clang-format off
    const Case cases[] = {
        // A 20-pixel title bar on a 2560 x 1440 work area that is the whole
        // screen: 1920 x 1440 would put the bottom under the screen's edge.
        {{2560, 1440}, {0, 20},  {1280, 960}, {0, 20, {0, 20}},  {640, 250}},
        {{2560, 1440}, {4, 24},  {1280, 960}, {2, 22, {4, 24}},  {640, 250}},
        {{1920, 1080}, {2, 30},  {1280, 960}, {1, 29, {2, 30}},  {320, 74}},
        {{1280, 960},  {0, 20},  {640, 480},  {0, 20, {0, 20}},  {320, 250}},
        {{2560, 1460}, {0, 20},  {1920, 1440}, {0, 20, {0, 20}}, {320, 20}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.width) + " x " + std::to_string(c.usable.height));
        const PixelSize got = openingWindowSize(c.usable, c.frame);
        EXPECT_EQ(got, c.window) << got.width << " x " << got.height;
        // The position is that of the contents, inside the frame. For 1920 x 1080 the framed
        // height is 960 + 30 = 990, which leaves (1080 - 990) / 2 = 45 above, and the top part of
        // 29 gives y = 74.
        const PixelPoint at = centredWindowPosition({0, 0}, c.usable, got, c.parts);
        EXPECT_EQ(at, c.position) << at.x << ", " << at.y;
        EXPECT_GE(at.y - c.parts.top, 0);
        EXPECT_LE(at.y + got.height + c.frame.height - c.parts.top, c.usable.height);
    }
}

// In 900 x 500 the height decides: 500 * 4 / 3 is cut to 666, and the bars are (900 - 666) / 2 =
// 117 wide.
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
        // The steps sample the grid to keep the test short.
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
    // The position left of the window is held to column 0, while the row is still scaled: 250 *
    // 350 / 500 = 175.
    EXPECT_EQ(emulatedPixelAt(bars, {-40, 250}), (PixelPoint{0, 175}));
}

}  // namespace
}  // namespace caelomap
