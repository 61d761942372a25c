// The display's quick paths give exactly what the plain ones gave: every
// glyph of the font written through the row masks matches its bits, boxes
// drawn as row runs match their outline, and the inline pixel calls
// (painting on background among them) clip and count picture changes as
// before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

class FastScreen : public ::testing::Test {
protected:
    testing::FakeBackend backend;
    ScreenServices screen{backend};
};

TEST_F(FastScreen, EveryGlyphIsWrittenBitForBit) {
    // Cells 1-80 of rows 1-4 take the 256 codes (the last four cells of row 4
    // stay as they were); a colour with all four bits tests the mask.
    screen.setTextColour(13);
    std::string all;
    for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
    screen.moveCursor(1, 1, false);
    screen.writeText(all, false);
    for (int code = 0; code < 256; ++code) {
        const int x0 = (code % kTextColumns) * kCellSize;
        const int y0 = (code / kTextColumns) * kCellSize;
        for (int gy = 0; gy < kCellSize; ++gy) {
            for (int gx = 0; gx < kCellSize; ++gx) {
                const bool set = (kCp437Font[code][gy] >> (kCellSize - 1 - gx)) & 1;
                ASSERT_EQ(screen.pixelAt(0, x0 + gx, y0 + gy), set ? 13 : 0) << "code " << code;
            }
        }
    }
}

TEST_F(FastScreen, InlinePixelCallsClipAndMarkTheShownPicture) {
    screen.setViewport(10, 20, 30, 40);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {30, 40, true},  {9, 20, false},  {31, 40, false},
        {10, 19, false}, {30, 41, false}, {-1, -1, false}, {639, 349, false},
    };
    for (const auto& c : cases) {
        const auto before = screen.pictureVersion();
        screen.plotPixel(c.x, c.y, 0x1B);  // attributes keep their low four bits
        EXPECT_EQ(screen.readPixel(c.x, c.y), c.inside ? 0x0B : -1) << c.x << "," << c.y;
        EXPECT_EQ(screen.pictureVersion() > before, c.inside) << c.x << "," << c.y;
    }
    // Drawing on the hidden page leaves the shown picture's version alone.
    screen.setGraphicsPages(1, 0);
    const auto before = screen.pictureVersion();
    screen.plotPixel(15, 25, 4);
    EXPECT_EQ(screen.readPixel(15, 25), 4);
    EXPECT_EQ(screen.pixelAt(0, 15, 25), 0);
    EXPECT_EQ(screen.pictureVersion(), before);
}

TEST_F(FastScreen, BoxesPaintTheirOutlineInsideTheViewportOnly) {
    // Boxes inside, across each edge of, around, and outside the viewport,
    // and degenerate ones (a point, a row, a column), corners in any order.
    struct Box {
        int x1, y1, x2, y2;
    };
    // clang-format off
    const Box boxes[] = {
        {20, 30, 60, 70},  {5, 30, 60, 70},  {20, 5, 60, 70},   {20, 30, 95, 70}, {20, 30, 60, 95},
        {5, 5, 95, 95},    {0, 0, 9, 9},     {91, 91, 99, 99},  {40, 40, 40, 40}, {15, 50, 85, 50},
        {50, 15, 50, 85},  {60, 70, 20, 30}, {10, 10, 90, 90},  {9, 10, 91, 90},
    };
    // clang-format on
    const int vx1 = 10, vy1 = 10, vx2 = 90, vy2 = 90;
    for (const Box& b : boxes) {
        screen.setViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1);
        screen.clearScreen();
        screen.setViewport(vx1, vy1, vx2, vy2);
        const auto before = screen.pictureVersion();
        screen.drawBox(b.x1, b.y1, b.x2, b.y2, 0x1C);
        const int left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2);
        const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
        int expectedCount = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const bool onOutline = x >= left && x <= right && y >= top && y <= bottom &&
                                       (x == left || x == right || y == top || y == bottom);
                const bool shown = onOutline && x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2;
                expectedCount += shown;
                ASSERT_EQ(screen.pixelAt(0, x, y), shown ? 0x0C : 0)
                    << "box " << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2 << " at " << x
                    << "," << y;
            }
        }
        EXPECT_EQ(screen.pictureVersion() > before, expectedCount > 0) << b.x1 << "," << b.y1;
    }
}

TEST_F(FastScreen, PaintingOnBackgroundLeavesEverythingElse) {
    screen.setViewport(10, 20, 30, 40);
    screen.plotPixel(12, 22, 5);  // a star already there
    const struct {
        int x, y;
        int after;
        bool changed;
    } cases[] = {
        {11, 21, 0x09, true},  // background inside the viewport: painted, low four bits
        {12, 22, 5, false},    // not background: kept
        {9, 21, -1, false},    // outside the viewport: nothing
        {30, 41, -1, false},
    };
    for (const auto& c : cases) {
        const auto before = screen.pictureVersion();
        screen.plotPixelOnBackground(c.x, c.y, 0x19);
        EXPECT_EQ(screen.readPixel(c.x, c.y), c.after) << c.x << "," << c.y;
        EXPECT_EQ(screen.pictureVersion() > before, c.changed) << c.x << "," << c.y;
    }
    EXPECT_EQ(screen.pixelAt(0, 9, 21), 0);
    EXPECT_EQ(screen.pixelAt(0, 30, 41), 0);
}

// A list painted on background in one call leaves the page and the picture
// version as painting its points one by one does: repeated points, points
// on a star, outside the viewport and the -1 of a skipped grid point.
TEST(PaintingAListOnBackground, MatchesOnePointAtATime) {
    const std::vector<std::int32_t> xs = {11, 11, 12, 9, -1, 30, 20, 25, 25, 31, 0};
    const std::vector<std::int32_t> ys = {21, 21, 22, 21, -1, 40, 30, 19, 35, 40, 0};
    for (const bool hidden : {false, true}) {
        testing::FakeBackend oneBackend, listBackend;
        ScreenServices one(oneBackend), list(listBackend);
        for (ScreenServices* screen : {&one, &list}) {
            if (hidden) screen->setGraphicsPages(1, 0);
            screen->setViewport(10, 20, 30, 40);
            screen->plotPixel(12, 22, 5);  // a star already there
        }
        const auto oneBefore = one.pictureVersion();
        const auto listBefore = list.pictureVersion();
        for (std::size_t i = 0; i < xs.size(); ++i) one.plotPixelOnBackground(xs[i], ys[i], 0x19);
        list.plotPixelsOnBackground(xs, ys, 0x19);
        const int page = hidden ? 1 : 0;
        EXPECT_TRUE(std::equal(one.pagePixels(page),
                               one.pagePixels(page) + kScreenWidth * kScreenHeight,
                               list.pagePixels(page)))
            << "hidden " << hidden;
        EXPECT_EQ(list.pictureVersion() - listBefore, one.pictureVersion() - oneBefore)
            << "hidden " << hidden;
        EXPECT_EQ(list.readPixel(11, 21), 9);
        EXPECT_EQ(list.readPixel(12, 22), 5);
    }
}

// Painting every non-background pixel and copying the plane in one pass
// gives the page, the plane and the count of picture changes that a
// plotPixel of each non-background pixel over the whole screen and then
// copyDisplayPlane give: on a page holding every attribute at every bit
// position of a plane byte, every pattern of eight pixels, with a narrow
// viewport, on the shown and on the hidden page, in an odd and an even colour.
TEST(PaintingNonBackground, MatchesPlotPixelThenCopyPlane) {
    auto fill = [](ScreenServices& screen, bool hidden) {
        const int active = hidden ? 1 : 0;
        // One lit pixel on the other page, which the painting must leave.
        screen.setGraphicsPages(1 - active, 0);
        screen.plotPixel(5, 5, 9);
        screen.setGraphicsPages(active, 0);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int group = (y * kScreenWidth + x) / 8;  // patterns 0-255 of eight pixels
                const bool lit = ((group % 256) >> (x % 8)) & 1;
                screen.plotPixel(x, y, lit ? 1 + (x + 3 * y) % 15 : 0);
            }
        }
        screen.setViewport(100, 50, 200, 60);
    };
    for (const bool hidden : {false, true}) {
        for (const int colour : {15, 6}) {
            testing::FakeBackend plainBackend, onePassBackend;
            ScreenServices plain(plainBackend), onePass(onePassBackend);
            fill(plain, hidden);
            fill(onePass, hidden);
            const auto plainBefore = plain.pictureVersion();
            const auto onePassBefore = onePass.pictureVersion();

            plain.setViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1);
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    if (plain.readPixel(x, y) > 0) plain.plotPixel(x, y, colour);
            plain.setViewport(100, 50, 200, 60);
            const std::vector<std::uint8_t> want = plain.copyDisplayPlane(plain.activePage());

            const std::vector<std::uint8_t> got = onePass.paintNonBackgroundAndCopyPlane(colour);
            SCOPED_TRACE(::testing::Message() << "hidden " << hidden << " colour " << colour);
            EXPECT_EQ(got, want);
            const int page = onePass.activePage();
            EXPECT_TRUE(std::equal(plain.pagePixels(page),
                                   plain.pagePixels(page) + kScreenWidth * kScreenHeight,
                                   onePass.pagePixels(page)));
            // The version grows when the shown page was painted, and only then.
            EXPECT_EQ(onePass.pictureVersion() > onePassBefore,
                      plain.pictureVersion() > plainBefore);
            EXPECT_EQ(onePass.viewport().x1, 100) << "the viewport stays";
            EXPECT_EQ(onePass.pixelAt(1 - page, 5, 5), 9) << "the other page stays";
        }
    }
}

}  // namespace
}  // namespace caelomap
