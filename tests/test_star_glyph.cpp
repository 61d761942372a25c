// Star glyphs by magnitude code, their dimming, and the two repaints.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "chart/star_glyph.h"
#include "chart_fixture.h"

namespace caelomap::testing {
namespace {

// Checks the pixels that star drawing leaves on a test screen. The helper here writes position,
// magnitude code and colour into the program state, where drawStarGlyph reads its input, and the
// first tests draw single glyphs through it. The repaint tests instead store stars with ready
// screen positions, so no projection runs, and then call repaintInPlace or repaintChart. Each case
// builds its own ChartProgram, so pixels and state do not carry over.
void drawGlyph(ChartProgram& t, int x, int y, int magCode, int colour) {
    t.p.state.glyphX = static_cast<Integer>(x);
    t.p.state.glyphY = static_cast<Integer>(y);
    t.p.state.glyphMagCode = static_cast<Integer>(magCode);
    t.p.state.glyphColour = static_cast<Integer>(colour);
    drawStarGlyph(t.p);
}

TEST(StarGlyph, PixelCountGrowsWithBrightnessAtEachThreshold) {
    // A lower code is a brighter star. The first five codes sit on the bright side of a threshold,
    // and 40, 30, 23, 15 and 5 on the dim side: 39 gives two pixels, 40 gives one.
    const std::pair<int, int> cases[] = {{39, 2}, {29, 3}, {22, 5}, {14, 9}, {4, 11},  {40, 1},
                                         {30, 2}, {23, 3}, {15, 5}, {5, 9},  {-15, 11}};
    for (const auto& [code, pixels] : cases) {
        ChartProgram t;
        drawGlyph(t, 100, 100, code, 15);
        EXPECT_EQ(t.countPixels(15), pixels) << "code " << code;
        // Counting the painted pixels of every colour as well catches strays that the count of
        // colour 15 would miss.
        EXPECT_EQ(t.paintedPixels().size(), static_cast<std::size_t>(pixels)) << "code " << code;
    }
}

TEST(StarGlyph, BrightestGlyphIsTheCrossWithWings) {
    ChartProgram t;
    drawGlyph(t, 100, 100, 4, 14);
    std::set<std::pair<int, int>> got;
    for (const auto& px : t.paintedPixels()) got.insert({px.x - 100, px.y - 100});
    // A 3 by 3 block of nine pixels, plus one pixel two columns out on either side, makes the
    // eleven counted for code 4.
    const std::set<std::pair<int, int>> want = {{0, 0},  {1, 0},  {-1, 0},  {0, 1},
                                                {0, -1}, {1, 1},  {-1, -1}, {-1, 1},
                                                {1, -1}, {-2, 0}, {2, 0}};
    EXPECT_EQ(got, want);
}

TEST(StarGlyph, FaintStarsAreDimmedByEight) {
    // Dimming starts at code 50: colour 15 becomes 15 - 8 = 7 there, while code 49 keeps 15.
    const struct {
        int code, colour, shown;
    } cases[] = {{50, 15, 7}, {49, 15, 15}, {55, 14, 6}, {60, 10, 2}, {50, 13, 5}};
    for (const auto& c : cases) {
        ChartProgram t;
        drawGlyph(t, 200, 100, c.code, c.colour);
        ASSERT_EQ(t.paintedPixels().size(), 1u) << "code " << c.code;
        EXPECT_EQ(t.pixel(200, 100), c.shown) << "code " << c.code;
        EXPECT_EQ(t.p.state.glyphColour, c.colour) << "the input colour is left as it was";
    }
}

TEST(StarGlyph, LimitIsInclusive) {
    ChartProgram t;
    t.p.state.magLimitCode = 45;
    drawGlyph(t, 50, 50, 45, 15);
    drawGlyph(t, 60, 50, 46, 15);
    EXPECT_EQ(t.pixel(50, 50), 15);
    EXPECT_EQ(t.pixel(60, 50), 0);
}

// A chart as a plot leaves it: stored positions, some pixels on the screen.
struct RepaintScene {
    ChartProgram t;
    int bright, faint, tooFaint, offChart;
    RepaintScene() {
        // Puts the star with code 50 exactly on the limit and the one with code 51 just past it.
        t.p.state.magLimitCode = 50;
        bright = t.addPlacedStar("ALPAAA", 100, 100, 4, 14);
        faint = t.addPlacedStar("BETAAA", 200, 100, 50, 15);
        tooFaint = t.addPlacedStar("GAMAAA", 300, 100, 51, 15);
        // Off the chart: x is -1, the stale y must not matter.
        offChart = t.addPlacedStar("DELAAA", -1, 50, 4, 14);
        t.p.stars.starScreenY[offChart] = 50;
        // What lies under the too-faint star, and an unrelated mark.
        t.screen.plotPixel(300, 100, 3);
        t.screen.plotPixel(301, 100, 3);
        t.screen.plotPixel(400, 200, 5);
    }
};

TEST(Repaint, InPlaceErasesTooFaintStarsAndKeepsThePicture) {
    RepaintScene scene;
    ChartProgram& t = scene.t;
    repaintInPlace(t.p);
    EXPECT_EQ(t.pixel(300, 100), 0) << "fainter than the limit: drawn in colour 0";
    EXPECT_EQ(t.pixel(301, 100), 3) << "a one-pixel glyph erases one pixel";
    EXPECT_EQ(t.pixel(200, 100), 7) << "magnitude 5.0 drawn dimmed";
    EXPECT_EQ(t.pixel(98, 100), 14);
    EXPECT_EQ(t.pixel(102, 100), 14);
    EXPECT_EQ(t.pixel(400, 200), 5) << "the in-place repaint does not clear";
    // A code 4 glyph centred on x = -1 would reach x = -1 + 2 = 1 with its wing, the first column
    // inside the border.
    EXPECT_EQ(t.pixel(1, 50), 0) << "a star stored at -1 is never drawn";
    EXPECT_EQ(t.countPixels(14), 11) << "only the bright star is yellow";
    EXPECT_EQ(t.pixel(0, 0), 15) << "the repaint's border is white";
    EXPECT_EQ(t.pixel(639, 334), 15);
    EXPECT_EQ(t.p.state.gridSuppressed, 1);
}

TEST(Repaint, FullRepaintClearsAndDrawsTheGrid) {
    RepaintScene scene;
    ChartProgram& t = scene.t;
    t.p.state.gridOn = 1;
    // A plot stores its centre in these two fields; no plot runs here, so the test fills them in.
    t.p.state.plottedRaHours = 11.15f;
    t.p.state.plottedDecDeg = 50.68f;
    repaintInPlace(t.p);
    EXPECT_EQ(t.countPixels(1), 0) << "no grid in place";
    repaintChart(t.p);
    EXPECT_EQ(t.pixel(400, 200), 0) << "cleared";
    EXPECT_GT(t.countPixels(1), 1000) << "the grid is drawn";
    EXPECT_EQ(t.pixel(98, 100), 14);
    EXPECT_EQ(t.p.state.gridSuppressed, 0);
}

TEST(Repaint, DrawsThePendingFigureWithThePenLifted) {
    ChartProgram t;
    t.addPlacedStar("ALPAAA", 100, 100);
    t.addPlacedStar("BETAAA", 140, 100);
    // The constellation stands before the colon and the star prefixes to join after it, so ALP
    // means the star ALPAAA. The entry is in slot 1 and figureCount is one past it.
    t.p.stars.figureLines[1] = "AAA:ALP-BET.";
    t.p.stars.figureCount = 2;
    t.p.state.selectedConst = "AAA";
    t.p.state.drawMode = 1;
    t.p.state.figurePending = 1;
    t.p.state.lineStartX = 10;  // an open DRAW-mode line must not be joined
    t.p.state.lineStartY = 10;
    repaintChart(t.p);
    EXPECT_EQ(t.pixel(120, 100), 8);
    // A line from (10, 10) to the star at (100, 100) would run down the diagonal through this
    // pixel.
    EXPECT_EQ(t.pixel(50, 50), 0) << "no line from the DRAW-mode start";
    EXPECT_EQ(t.p.state.figurePending, 0);
    EXPECT_EQ(t.p.state.lineStartX, -1);
}

}  // namespace
}  // namespace caelomap::testing
