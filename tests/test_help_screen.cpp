// The help screen, read back from the page it is drawn on: both variants'
// texts in their rows, columns and colours, the boxes, the sample glyphs,
// the blinking prompt, and the return to the untouched chart.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// Row, column, colour and text, with rows and columns counted from 1. A line is split where its
// colour changes, so HELP in columns 1 to 4 is followed by an entry at column 5. Columns count
// characters, not bytes: the cross in row 4 takes one column although it is several bytes in
// UTF-8. Row 3 leaves columns 19 and 20, and those from 23 on, to the two lists below.
const std::vector<PlacedText> kCommon{
    {3, 1, 8, "HELP"},
    {3, 5, 7, "---------"},
    {3, 14, 6, "F1   "},
    {3, 21, 7, "--"},
    {4, 1, 12, "┼"},
    {4, 2, 7, " Coords-----"},
    {4, 14, 6, "F3   F4"},
    {4, 21, 7, "--"},
    {4, 23, 9, "GRID"},
    {4, 27, 7, " on/off"},
    {5, 1, 7, "New Coords---"},
    {5, 14, 6, "F5   F6"},
    {5, 21, 7, "--"},
    {5, 23, 8, "DRAW "},
    {5, 28, 8, "↕"},
    {5, 29, 7, " on/off"},
    {6, 1, 7, "Color Const--"},
    {6, 14, 6, "F7   F8"},
    {6, 21, 7, "--Locate "},
    {6, 30, 2, "STAR"},
    {7, 1, 7, "Add'l Const--"},
    {7, 14, 6, "F9  F10"},
    {7, 21, 7, "--Plot Const"},
    {7, 40, 7, "In"},
    {7, 43, 6, "PAN"},
    {7, 47, 7, "mode, the arrow keys move the"},
    {8, 40, 7, "field of stars in the direction of"},
    {9, 1, 6, "     Fn"},
    {9, 8, 7, " = Normal Function Key"},
    {9, 40, 7, "the key. PgUp zooms IN, PgDn zooms"},
    {10, 40, 7, "OUT. The screen is always redrawn."},
    {12, 1, 6, "F7    "},
    {12, 7, 7, "Add "},
    {12, 11, 5, "next"},
    {12, 15, 7, " color to requested constellation, repaint the screen."},
    {13, 1, 6, "F8    "},
    {13, 7, 7, "Locate a "},
    {13, 16, 2, "STAR "},
    {13, 21, 7, "by 6-letter name, color it "},
    {13, 48, 2, "GREEN"},
    {13, 53, 7, ", and redraw screen."},
    {14, 1, 6, "F9    "},
    {14, 7, 7, "Add "},
    {14, 11, 5, "next"},
    {14, 15, 7, " color to requested constellation, redraw screen."},
    {15, 1, 6, "F10   "},
    {15, 7, 7, "Clear all colors and plot requested constellation in "},
    {15, 60, 6, "YELLOW"},
    {15, 66, 7, "."},
    {16, 1, 6, "ESC   "},
    {16, 7, 7, "Cancel STAR or CONSTALLATION lookup "},
    {16, 43, 4, "(F7-F8-F9-F10)"},
    {18, 1, 6, "Enter "},
    {18, 7, 7, "Repaint the screen (and the coordinate "},
    {18, 46, 9, "GRID"},
    {18, 50, 7, ", if enabled)."},
    {20, 1, 6, "Del   "},
    {20, 7, 7, "Change minimum magnitude stars displayed. "},
    {20, 49, 2, "(>5,>4,>3,>5...)"},
    {22, 1, 2, "      Sample star magnitudes displayed:"},
    // Row 24, the labels; the glyphs stand in the blanks between them.
    {24, 8, 2, ">6.0"},
    {24, 16, 2, ">5.0"},
    {24, 24, 2, ">4.0"},
    {24, 32, 2, ">3.0"},
    {24, 40, 2, ">2.3"},
    {24, 48, 2, ">1.5"},
    {24, 56, 2, ">0.5"},
    {26, 1, 6, "M     "},
    {26, 7, 7, "Automatic time motion, 15 minute intervals. SPACE BAR"},
    {26, 60, 7, " cancels."},
    {28, 1, 6, "S     "},
    {28, 7, 7, "Identify the "},
    {28, 20, 2, "STAR "},
    {28, 25, 7, "nearest to the crosshair and color it "},
    {28, 63, 2, "GREEN"},
    {28, 68, 7, ". In the"},
    {29, 1, 8, "      DRAW "},
    {29, 12, 8, "↕"},
    {29, 13, 7, " mode, also marks line segment end point."},
    {29, 54, 2, " (Same as LEFT MOUSE"},
    {30, 1, 2, "      BUTTON if mouse is enabled.)"},
    {32, 1, 6, "R     "},
    {32, 7, 7, "Replot the screen using the last star coordinates."},
    {34, 1, 6, "Z     "},
    {34, 7, 7, "Clear all star colors.           "},
    {34, 40, 6, "H     "},
    {34, 46, 7, "Show visual horizon "},
    {34, 66, 4, "(if W>=180°)"},
    {36, 1, 12, "Q     Quit "},
    {36, 12, 7, "program CAELOMAP.           "},
    {36, 40, 6, "W     "},
    {36, 46, 7, "Set new field width."},
    // Further keys below the lower block.
    {38, 40, 6, "/     "},
    {38, 46, 7, "Find a "},
    {38, 53, 2, "STAR "},
    {38, 58, 7, "by name: Vega, alp Lyr"},
};

// Fills the places kCommon leaves open when no mouse is active. Row 10 has no entry in columns 1
// to 38 here, and expectBoxesAndBlankRows checks that it is blank.
const std::vector<PlacedText> kWithoutMouse{
    {2, 40, 7, "In "},
    {2, 43, 2, "CURSOR "},
    {2, 50, 7, "mode, the arrow keys move"},
    {3, 19, 6, "F2"},
    {3, 23, 2, "CURSOR"},
    {3, 29, 7, "/"},
    {3, 30, 6, "PAN"},
    {3, 40, 7, "the crosshair around the screen and"},
    {4, 40, 7, "the HOME key returns the crosshair"},
    {5, 40, 7, "to its original position."},
};

// The same places with the mouse active. F2 changes its colour from 6 to 2 as well as its label,
// and row 10 gains a second function key legend, so it is not among the blank rows in this case.
const std::vector<PlacedText> kWithMouse{
    {2, 40, 7, "When a "},
    {2, 47, 2, "MOUSE"},
    {2, 52, 7, " is installed, the mouse"},
    {3, 19, 2, "F2"},
    {3, 23, 2, "MOUSE"},
    {3, 28, 7, " off"},
    {3, 40, 7, "cursor may be freely moved about the"},
    {4, 40, 7, "screen. The "},
    {4, 52, 2, "LEFT"},
    {4, 56, 7, " button is used to"},
    {5, 40, 7, "invoke the FINDSTAR function."},
    {10, 1, 2, "     Fn"},
    {10, 8, 7, " = "},
    {10, 11, 2, "ALT"},
    {10, 14, 7, " + Function Key"},
};

void expectPlaced(const HeadlessRun& run, const std::vector<PlacedText>& texts) {
    for (const PlacedText& t : texts) expectPlaced(run, t);
}

// Both columns are inclusive, so 1 to 38 compares 38 characters. This catches stray text, which
// checking the placed texts alone would miss.
void expectBlank(const HeadlessRun& run, int row, int firstColumn, int lastColumn) {
    const int length = lastColumn - firstColumn + 1;
    EXPECT_EQ(textAt(run, row, firstColumn, length), std::string(length, ' ')) << "row " << row;
}

void expectBoxesAndBlankRows(const HeadlessRun& run, bool mouse) {
    for (int row : {17, 19, 21, 23, 27, 31, 33, 35}) expectBlank(run, row, 1, 80);
    // Stops at column 38 because the boxes begin at x = 305, inside column 39 (x = 304 to 311),
    // and their texts at column 40.
    for (int row : {1, 2, 8, 11}) expectBlank(run, row, 1, 38);
    if (!mouse) expectBlank(run, 10, 1, 38);
    // Two opposite corners and a point on one edge of each box: the upper spans (305, 4) to (606,
    // 42) in colour 2, the lower (305, 45) to (606, 82) in colour 6.
    EXPECT_EQ(run.pixelOnPage(1, 305, 4), 2);
    EXPECT_EQ(run.pixelOnPage(1, 606, 42), 2);
    EXPECT_EQ(run.pixelOnPage(1, 450, 4), 2);
    EXPECT_EQ(run.pixelOnPage(1, 305, 45), 6);
    EXPECT_EQ(run.pixelOnPage(1, 606, 82), 6);
    EXPECT_EQ(run.pixelOnPage(1, 450, 82), 6);
}

// Glyphs of codes 51, 41, 31, 24, 16, 6, 1 at x = 94 + 64 i, y = 187.
void expectSampleGlyphs(const HeadlessRun& run, int page, const std::vector<int>& pixelCounts) {
    for (int i = 0; i < 7; ++i) {
        const int x = 94 + 64 * i;
        const int colour = i == 0 ? 7 : 15;
        int lit = 0;
        // The window is the height of text row 24 and nine pixels wide. For the first glyph it
        // spans x = 90 to 98, between the label ending at x = 87 and the next starting at x = 120,
        // so label pixels are not counted.
        for (int y = 184; y <= 191; ++y)
            for (int dx = -4; dx <= 4; ++dx) lit += run.pixelOnPage(page, x + dx, y) != 0;
        EXPECT_EQ(lit, pixelCounts[i]) << "glyph " << i;
        // The second count, by colour and in a smaller box, must equal the first: together they
        // show that the lit pixels have the right colour and none lies outside that box.
        if (pixelCounts[i] > 0) {
            EXPECT_EQ(countPixels(run, page, colour, x - 2, 186, x + 2, 188), pixelCounts[i]) << i;
        }
    }
}

// Lit pixels per glyph, faintest first, at the starting magnitude limit. The first two samples are
// both one pixel and differ in colour alone, 7 against 15.
const std::vector<int> kAllGlyphs{1, 1, 2, 3, 5, 9, 11};

TEST(HelpScreen, WithoutTheMouseEveryTextStandsInItsPlace) {
    const HeadlessRun run = SkyFolder().run("F1");
    ASSERT_EQ(run.shownPage, 1);
    expectPlaced(run, kCommon);
    expectPlaced(run, kWithoutMouse);
    expectBoxesAndBlankRows(run, false);
    expectSampleGlyphs(run, 1, kAllGlyphs);
    EXPECT_EQ(run.palette[8], 37);
}

TEST(HelpScreen, WithTheMouseTheUpperRightBlockAndTheAltLegendChange) {
    const HeadlessRun run = SkyFolder().run("F1", true);
    // Without this stop, a mouse that failed to start would be reported as a long list of
    // misplaced texts.
    ASSERT_EQ(run.state.mouseActive, 1);
    ASSERT_EQ(run.shownPage, 1);
    expectPlaced(run, kCommon);
    expectPlaced(run, kWithMouse);
    expectBoxesAndBlankRows(run, true);
    expectSampleGlyphs(run, 1, kAllGlyphs);
}

// A sample is left out when its code is above the limit: at 40 the codes 51 and 41 vanish and 31
// stays.
TEST(HelpScreen, SampleGlyphsFollowTheMagnitudeLimitAndRepeatExactly) {
    const SkyFolder sky;
    // Del twice: limit 40 hides the two faintest samples.
    expectSampleGlyphs(sky.run("Del (grid) Del (grid) F1"), 1, {0, 0, 2, 3, 5, 9, 11});
    const HeadlessRun once = sky.run("F1");
    // The second F1 draws on a page that already holds the help, so equal pages show that nothing
    // piles up between showings.
    const HeadlessRun twice = sky.run("F1 Q F1");
    EXPECT_EQ(twice.pages[1], once.pages[1]);
}

TEST(HelpScreen, AnyKeyReturnsToTheUntouchedChartAndIsDropped) {
    const SkyFolder sky;
    const HeadlessRun chart = sky.run("");
    const HeadlessRun back = sky.run("F1 Q");
    EXPECT_EQ(back.shownPage, 0);
    EXPECT_EQ(back.activePage, 0);
    EXPECT_EQ(back.state.pageFlag, 0);
    // The help uses page 1, so page 0 must equal that of a run that never opened it.
    EXPECT_EQ(back.pages[0], chart.pages[0]);
    EXPECT_EQ(back.palette, chart.palette);
    EXPECT_EQ(back.state.crossDrawn, 1);

    // Q ended the help, not the program: F3 after it still writes the centre.
    const HeadlessRun stillRunning = sky.run("F1 Q F3");
    EXPECT_EQ(textAt(stillRunning, 43, 1, 20), "Current coordinates:");
}

// Idle N takes the wait to poll N + 1, so 2998 ends one poll before the first prompt and 2999 on
// it.
TEST(HelpScreen, ThePromptBlinksEvery3000Polls) {
    const SkyFolder sky;
    // The leading blank stands in column 1; the checks below drop it and compare the 25 characters
    // from column 2.
    const std::string prompt = " Press any key to continue";
    // The 3000th poll of the wait is preceded by the prompt.
    expectBlank(sky.run("F1 idle 2998"), 43, 1, 26);
    struct Case {
        int idle;
        int colour;
    };
    // Polls 3000, 6000 and 9000 show the prompt in colours 4, 12 and 4 again. The idle 3000 case
    // shows that the colour holds between changes.
    for (const Case c : {Case{2999, 4}, Case{3000, 4}, Case{5999, 12}, Case{8999, 4}}) {
        const HeadlessRun run = sky.run("F1 idle " + std::to_string(c.idle));
        ASSERT_EQ(run.shownPage, 1);
        EXPECT_EQ(coloursAt(run, 43, 2, 25), marksFor(prompt.substr(1), c.colour)) << c.idle;
        EXPECT_EQ(textAt(run, 43, 2, 25), prompt.substr(1)) << c.idle;
        // Its box (4, 334)-(208, 346) stays in colour 4.
        const std::pair<int, int> edges[] = {{100, 334}, {100, 346}, {4, 345}, {208, 340}};
        // The left edge at x = 4 runs through column 1, so its sample is taken at y = 345, below
        // the text row's 336 to 343.
        for (const auto& [x, y] : edges) EXPECT_EQ(run.pixelOnPage(1, x, y), 4) << x << "," << y;
    }
    // A key within the first 3000 polls leaves before any prompt.
    EXPECT_EQ(sky.run("F1 idle 100 Q").shownPage, 0);
}

}  // namespace
}  // namespace caelomap::testing
