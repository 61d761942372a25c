// The keyboard crosshair leaves the chart exactly as it found it, keeps the
// centre pixel visible, and stays out of the chart when the mouse pointer
// stands in for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "furniture/crosshair.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// A chart-like picture: a few stars and a grid line crossing the arms.
void paintScene(ChartProgram& c) {
    for (int x = 0; x < 640; ++x) c.screen.plotPixel(x, 170, 1);
    c.screen.plotPixel(320, 168, 15);  // under the centre
    c.screen.plotPixel(323, 168, 14);  // under the right arm
    c.screen.plotPixel(320, 164, 7);   // under the upper arm
    c.screen.plotPixel(326, 168, 9);   // just past the arm's end
}

TEST(Crosshair, ShowTwiceHideOnceRestoresThePictureExactly) {
    ChartProgram c;
    paintScene(c);
    const auto before = c.paintedPixels();
    showCrosshair(c.p);
    showCrosshair(c.p);  // already drawn: must not save the red pixels
    EXPECT_EQ(c.p.state.crossDrawn, 1);
    hideCrosshair(c.p);
    EXPECT_EQ(c.p.state.crossDrawn, 0);
    EXPECT_EQ(c.paintedPixels(), before);
    EXPECT_EQ(c.countPixels(12), 0);
    hideCrosshair(c.p);  // nothing drawn: paints nothing
    EXPECT_EQ(c.paintedPixels(), before);
}

TEST(Crosshair, TwentyRedPixelsAroundAnUnpaintedCentre) {
    ChartProgram c;
    paintScene(c);
    showCrosshair(c.p);
    EXPECT_EQ(c.countPixels(12), 20);
    EXPECT_EQ(c.pixel(320, 168), 15);  // the star at the centre stays visible
    EXPECT_EQ(c.pixel(323, 168), 12);
    EXPECT_EQ(c.pixel(320, 164), 12);
    EXPECT_EQ(c.pixel(326, 168), 9);
    for (int d = -5; d <= 5; ++d) {
        if (d == 0) continue;
        EXPECT_EQ(c.pixel(320 + d, 168), 12) << d;
        EXPECT_EQ(c.pixel(320, 168 + d), 12) << d;
    }
    // Entries 1-11 the horizontal arm, 12-22 the vertical, 6 and 17 the centre.
    const auto& saved = c.p.state.crossSave;
    EXPECT_EQ(saved[6], 15);
    EXPECT_EQ(saved[17], 15);
    EXPECT_EQ(saved[9], 14);      // x + 3
    EXPECT_EQ(saved[12], 0);      // y - 5
    EXPECT_EQ(saved[12 + 1], 7);  // y - 4
    EXPECT_EQ(saved[19], 1);      // y + 2: the grid line
}

TEST(Crosshair, ACrossAtTheCornerPaintsAndRestoresOnlyInsideTheScreen) {
    ChartProgram c;
    c.p.state.crossX = 0;
    c.p.state.crossY = 0;
    c.screen.plotPixel(2, 0, 11);
    const auto before = c.paintedPixels();
    showCrosshair(c.p);
    EXPECT_EQ(c.countPixels(12), 10);
    EXPECT_EQ(c.p.state.crossSave[1], -1);  // (-5, 0) lies outside
    EXPECT_EQ(c.p.state.crossSave[12], -1);
    hideCrosshair(c.p);
    EXPECT_EQ(c.paintedPixels(), before);
}

TEST(Crosshair, ALowerArmOutsideTheViewportIsNeitherDrawnNorSaved) {
    ChartProgram c;
    c.screen.plotPixel(320, 336, 5);
    c.screen.setViewport(0, 0, 639, 334);  // as the horizon mask leaves it
    c.p.state.crossY = 334;
    showCrosshair(c.p);
    EXPECT_EQ(c.pixel(320, 336), 5);
    EXPECT_EQ(c.p.state.crossSave[17 + 2], -1);
    EXPECT_EQ(c.countPixels(12), 15);
    hideCrosshair(c.p);
    EXPECT_EQ(c.pixel(320, 336), 5);
    EXPECT_EQ(c.countPixels(12), 0);
}

// The red pixels a cross at (x, y) paints: both arms from -5 to +5 without
// the centre, on the screen and on the chart rows 0-334.
std::vector<ChartProgram::Pixel> expectedCross(int x, int y) {
    std::vector<ChartProgram::Pixel> red;
    for (int d = -5; d <= 5; ++d) {
        if (d == 0) continue;
        if (x + d >= 0 && x + d < 640 && y >= 0 && y <= 334) red.push_back({x + d, y, 12});
        if (y + d >= 0 && y + d <= 334) red.push_back({x, y + d, 12});
    }
    std::sort(red.begin(), red.end());
    return red;
}

TEST(Crosshair, ArmsCoverTheirElevenPixelsEverywhereOnTheChart) {
    const struct {
        int x, y;
    } positions[] = {{320, 168}, {0, 0},   {639, 334}, {100, 329},
                     {100, 330}, {5, 334}, {634, 1},   {400, 333}};
    for (const auto& at : positions) {
        ChartProgram c;
        c.p.state.crossX = static_cast<Integer>(at.x);
        c.p.state.crossY = static_cast<Integer>(at.y);
        showCrosshair(c.p);
        EXPECT_EQ(c.paintedPixels(), expectedCross(at.x, at.y)) << at.x << "," << at.y;
        hideCrosshair(c.p);
        EXPECT_TRUE(c.paintedPixels().empty()) << at.x << "," << at.y;
    }
}

// Text written on the status row while the cross stands on the last chart
// row survives the cross being hidden.
TEST(Crosshair, AtTheLowestRowTheStatusRowIsLeftAlone) {
    ChartProgram c;
    c.p.state.crossY = 334;
    showCrosshair(c.p);
    for (int y = 335; y < 350; ++y) EXPECT_EQ(c.pixel(320, y), 0) << y;
    EXPECT_EQ(c.p.state.crossSave[17 + 1], -1) << "row 335 was not saved";
    c.screen.moveCursor(43, 40, false);
    c.screen.setTextColour(14);
    c.screen.writeText("8888", false);  // column 41 covers x = 320
    const std::string text = c.textRow(43);
    std::vector<int> cell;
    for (int y = 336; y < 344; ++y) cell.push_back(c.pixel(320, y));
    hideCrosshair(c.p);
    EXPECT_EQ(c.textRow(43), text);
    for (int y = 336; y < 344; ++y) EXPECT_EQ(c.pixel(320, y), cell[y - 336]) << y;
}

TEST(Crosshair, WithTheMouseThePointerStandsInAndMovesOnlyWhenShown) {
    ChartProgram c(true);
    ChartState& s = c.p.state;
    detectMouse(c.p);
    ASSERT_EQ(s.mouseActive, 1);
    s.crossX = 100;
    s.crossY = 50;
    paintScene(c);
    const auto before = c.paintedPixels();

    showCrosshair(c.p);
    EXPECT_EQ(c.paintedPixels(), before);
    EXPECT_EQ(s.crossDrawn, 0);
    EXPECT_EQ(s.mouseCursorState, 1);
    EXPECT_TRUE(c.backend.pointerShown);
    EXPECT_EQ(c.backend.pointerX, 100);
    EXPECT_EQ(c.backend.pointerY, 50);
    const int moves = c.backend.pointerMoves;

    showCrosshair(c.p);  // already shown: the pointer is not moved again
    EXPECT_EQ(c.backend.pointerMoves, moves);

    hideCrosshair(c.p);
    EXPECT_EQ(s.mouseCursorState, 0);
    EXPECT_FALSE(c.backend.pointerShown);
    EXPECT_EQ(c.paintedPixels(), before);
}

// Down 200 times takes the cross to the last chart row; F3 writes the
// readout under its lower arm's old place, and Up hides the cross there.
TEST(Crosshair, ReadoutWrittenUnderTheLowestCrossSurvivesItsMove) {
    std::string downs;
    for (int i = 0; i < 200; ++i) downs += "Down ";
    const SkyFolder sky;
    const HeadlessRun shown = sky.run(kGridOff + downs + "F3");
    ASSERT_EQ(shown.state.crossY, 334);
    EXPECT_EQ(shown.textRow(43).substr(0, 20), "Current coordinates:");
    const HeadlessRun moved = sky.run(kGridOff + downs + "F3 Up");
    EXPECT_LT(moved.state.crossY, 334);
    EXPECT_EQ(moved.textRow(43), shown.textRow(43));
    EXPECT_EQ(moved.colourRow(43), shown.colourRow(43));
}

}  // namespace
}  // namespace caelomap::testing
