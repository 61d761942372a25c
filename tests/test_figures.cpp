// Constellation figures between stored star positions, and the line primitive.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart/figures.h"
#include "chart_fixture.h"

namespace caelomap::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

// Keeps positions only, in a set, so the order of painting does not matter and a comparison with
// the wanted points fails on a missing pixel as well as on an extra one.
Points pixelsOf(const ChartProgram& t, int colour) {
    Points out;
    for (const auto& px : t.paintedPixels()) {
        if (px.colour == colour) out.insert({px.x, px.y});
    }
    return out;
}

// drawSegment takes no coordinates: both ends travel through the line fields of the program's
// state, so they have to be filled before the call.
void segment(ChartProgram& t, int x0, int y0, int x1, int y1) {
    t.p.state.lineStartX = static_cast<Integer>(x0);
    t.p.state.lineStartY = static_cast<Integer>(y0);
    t.p.state.lineEndX = static_cast<Integer>(x1);
    t.p.state.lineEndY = static_cast<Integer>(y1);
    drawSegment(t.p);
}

TEST(DrawSegment, InterpolatesAlongTheMajorAxis) {
    const struct {
        int x0, y0, x1, y1;
        Points want;
    } cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},  // halves to even
        {100,
         50,
         90,
         50,
         {{90, 50},
          {91, 50},
          {92, 50},
          {93, 50},
          {94, 50},
          {95, 50},
          {96, 50},
          {97, 50},
          {98, 50},
          {99, 50},
          {100, 50}}},
        {10,
         10,
         12,
         20,
         {{10, 10},
          {10, 11},
          {10, 12},
          {11, 13},
          {11, 14},
          {11, 15},
          {11, 16},
          {11, 17},
          {12, 18},
          {12, 19},
          {12, 20}}},
        {30, 40, 27, 37, {{30, 40}, {29, 39}, {28, 38}, {27, 37}}},
        {7, 7, 7, 7, {{7, 7}}},
    };
    for (const auto& c : cases) {
        // A new program for each case, since pixels left by an earlier segment would otherwise be
        // counted in the set.
        ChartProgram t;
        segment(t, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(pixelsOf(t, 8), c.want) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(t.p.state.lineStartX, c.x0) << "the pen fields are left alone";
        EXPECT_EQ(t.p.state.lineEndY, c.y1);
    }
}

TEST(DrawSegment, NeverCoversAnythingAndSwitchesTheLineColour) {
    ChartProgram t;
    ASSERT_EQ(t.screen.paletteEntry(8), 37);
    t.screen.plotPixel(100, 60, 15);  // the stars at both ends
    t.screen.plotPixel(120, 60, 15);
    t.screen.plotPixel(110, 60, 1);  // a grid dot on the way
    segment(t, 100, 60, 120, 60);
    EXPECT_EQ(t.pixel(100, 60), 15);
    EXPECT_EQ(t.pixel(120, 60), 15);
    EXPECT_EQ(t.pixel(110, 60), 1);
    // x runs from 100 to 120, which is 21 positions; the two stars and the grid dot keep theirs,
    // leaving 18.
    EXPECT_EQ(pixelsOf(t, 8).size(), 18u);
    EXPECT_EQ(t.screen.paletteEntry(8), 52);
}

// A catalogue of placed stars and one figure entry for "AAA".
struct FigureScene {
    ChartProgram t;
    explicit FigureScene(const std::string& entry) {
        // The file's entry goes into slot 2, behind the built-in figure in slot 1, so a search has
        // to pass the built-in one to reach it.
        t.p.stars.figureLines[1] = kBuiltInFigure;
        t.p.stars.figureLines[2] = entry;
        t.p.stars.figureCount = 3;
        t.p.state.selectedConst = entry.substr(0, 3);
        t.p.state.drawMode = 1;
    }
    void draw() {
        // The pen position outlives a draw, so it is reset here; a scene drawn twice would
        // otherwise begin its second figure with the end of the first.
        t.p.state.lineStartX = -1;
        drawConstellationFigure(t.p);
    }
    // Samples a single pixel, the midpoint, for the line colour 8. The result means something only
    // while no star, crosshair or other segment covers that point, so choose positions whose
    // midpoints differ.
    bool joined(std::pair<int, int> a, std::pair<int, int> b) const {
        return t.pixel((a.first + b.first) / 2, (a.second + b.second) / 2) == 8;
    }
};

// The pairs tested below have separate midpoints: B-C (150,100), C-D (200,150), D-E (250,200) and
// B-D (150,150). B-E would share its midpoint with C-D.
const std::pair<int, int> kB{100, 100}, kC{200, 100}, kD{200, 200}, kE{300, 200};

// A "=" does not break the line where it stands: the star after it is still joined, and the pen
// lifts there. In BBB-CCC=DDD-EEE the segment from CCC to DDD is drawn and the one from DDD to EEE
// is not. A star that is off the screen or not in the catalogue is passed over, so its neighbours
// are joined directly, and a "=" in front of a missing star lifts nothing.
TEST(Figures, SeparatorsJoinAndLiftThePen) {
    const struct {
        const char* entry;
        bool cOnScreen, cInCatalogue;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> drawn, notDrawn;
    } cases[] = {
        {"AAA:BBB-CCC=DDD-EEE.", true, true, {{kB, kC}, {kC, kD}}, {{kD, kE}, {kB, kD}}},
        {"AAA:BBB-CCC-DDD.", false, true, {{kB, kD}}, {{kB, kC}, {kC, kD}}},
        {"AAA:BBB=CCC-DDD.", true, false, {{kB, kD}}, {}},
        {"AAA:BBB-CCC-DDD", true, true, {{kB, kC}, {kC, kD}}, {}},  // no closing "."
    };
    for (const auto& c : cases) {
        FigureScene scene(c.entry);
        ChartProgram& t = scene.t;
        t.addPlacedStar("BBBAAA", kB.first, kB.second);
        const int cStar =
            t.addPlacedStar(c.cInCatalogue ? "CCCAAA" : "CCCZZZ", kC.first, kC.second);
        // The star stays in the catalogue but has no place on the screen, which -1 in both
        // coordinates marks.
        if (!c.cOnScreen) t.p.stars.starScreenX[cStar] = t.p.stars.starScreenY[cStar] = -1;
        t.addPlacedStar("DDDAAA", kD.first, kD.second);
        t.addPlacedStar("EEEAAA", kE.first, kE.second);
        scene.draw();
        for (const auto& [a, b] : c.drawn) EXPECT_TRUE(scene.joined(a, b)) << c.entry;
        for (const auto& [a, b] : c.notDrawn) EXPECT_FALSE(scene.joined(a, b)) << c.entry;
        if (std::string(c.entry) == "AAA:BBB-CCC=DDD-EEE.") {
            EXPECT_EQ(t.p.state.lineStartX, kE.first) << "a new polyline starts at EEE";
            EXPECT_EQ(t.p.state.lineStartY, kE.second);
        }
    }
}

// A figure's star is normally looked up as its three letters followed by the constellation's, so
// PEG in the PEG entry would give PEGPEG. These two entries lead to ALPAND and HR8485 instead.
TEST(Figures, PegasusAndLacertaReachStarsOfOtherNames) {
    const struct {
        const char* entry;
        const char* stand_in;
    } cases[] = {{"PEG:ALP-PEG.", "ALPAND"}, {"LAC:ALP-LAC.", "HR8485"}};
    for (const auto& c : cases) {
        FigureScene scene(c.entry);
        ChartProgram& t = scene.t;
        const std::string key = std::string(c.entry).substr(0, 3);
        t.addPlacedStar("ALP" + key, 100, 100);
        t.addPlacedStar(key + key, 100, 200);  // the composed name is never looked up
        t.addPlacedStar(c.stand_in, 300, 100);
        scene.draw();
        EXPECT_TRUE(scene.joined({100, 100}, {300, 100})) << c.entry;
        EXPECT_FALSE(scene.joined({100, 100}, {100, 200})) << c.entry;
    }
}

TEST(Figures, DipperSelectsTheBuiltInEntryAndLeavesUrsaMajor) {
    FigureScene scene("UMA:ALP-ETA.");  // a file entry for UMA is not the one used
    ChartProgram& t = scene.t;
    // Replaces the UMA that the scene took from the entry; the draw itself turns DIP back into
    // UMA, as the last check shows.
    t.p.state.selectedConst = "DIP";
    const char* prefixes[] = {"ALP", "BET", "GAM", "DEL", "EPS", "ZET", "ETA"};
    // Matched with the prefixes by index, in the order in which the built-in figure joins the
    // stars. Neighbours have even coordinate sums, so each midpoint is a whole pixel.
    const std::vector<std::pair<int, int>> at = {{100, 100}, {100, 160}, {180, 170}, {190, 110},
                                                 {260, 100}, {330, 110}, {400, 140}};
    for (int i = 0; i < 7; ++i)
        t.addPlacedStar(std::string(prefixes[i]) + "UMA", at[i].first, at[i].second);
    scene.draw();
    for (int i = 0; i + 1 < 7; ++i) EXPECT_TRUE(scene.joined(at[i], at[i + 1])) << "segment " << i;
    EXPECT_FALSE(scene.joined(at[3], at[0])) << "no segment back from DELUMA to ALPUMA";
    EXPECT_FALSE(scene.joined(at[0], at[6])) << "the file's UMA entry is not drawn";
    EXPECT_EQ(t.p.state.selectedConst, "UMA");
}

TEST(Figures, SearchStopsAtTheFigureCount) {
    FigureScene scene("AAA:BBB-CCC.");
    ChartProgram& t = scene.t;
    t.p.stars.figureCount = 1;  // entry 2 lies beyond the loaded figures
    t.addPlacedStar("BBBAAA", kB.first, kB.second);
    t.addPlacedStar("CCCAAA", kC.first, kC.second);
    scene.draw();
    EXPECT_FALSE(scene.joined(kB, kC));
    t.p.stars.figureCount = 200;  // never past the table's last entry
    // The same scene is drawn again, so the check that nothing was joined has to come before this
    // call.
    scene.draw();
    EXPECT_TRUE(scene.joined(kB, kC));
}

TEST(Figures, DrawModeOffDrawsNothingAndLeavesTheCrosshair) {
    FigureScene scene("AAA:BBB-CCC.");
    ChartProgram& t = scene.t;
    t.addPlacedStar("BBBAAA", kB.first, kB.second);
    t.addPlacedStar("CCCAAA", kC.first, kC.second);
    t.p.state.drawMode = -1;
    // A crosshair marked as drawn, whose saved pixels differ from the screen:
    // hiding it would paint them.
    t.p.state.crossDrawn = 1;
    t.p.state.crossSave.fill(5);
    scene.draw();
    EXPECT_TRUE(t.paintedPixels().empty());
    EXPECT_EQ(t.p.state.crossDrawn, 1);
    // The palette switch from 37 to 52 comes with drawing a segment, so an unchanged entry shows
    // that none was started.
    EXPECT_EQ(t.screen.paletteEntry(8), 37);
}

TEST(Figures, FigureIsDrawnWithTheCrosshairHiddenAndShownAgain) {
    FigureScene scene("AAA:BBB-CCC.");
    ChartProgram& t = scene.t;
    t.addPlacedStar("BBBAAA", kB.first, kB.second);
    t.addPlacedStar("CCCAAA", kC.first, kC.second);
    // x = 150 is halfway between B and C, so the cross and the line must share pixels.
    t.p.state.crossX = 150;  // on the line's path
    t.p.state.crossY = 100;
    t.p.state.crossDrawn = 0;
    scene.draw();
    EXPECT_EQ(t.p.state.crossDrawn, 1);
    EXPECT_EQ(t.pixel(151, 100), 12) << "the cross is drawn over the line";
    // The order matters because a segment never paints over occupied pixels: a cross still on the
    // screen would leave a gap in the line, and the saved pixels would hold the background instead
    // of colour 8.
    EXPECT_EQ(t.p.state.crossSave[7], 8) << "what it covers is the line, drawn first";
}

}  // namespace
}  // namespace caelomap::testing
