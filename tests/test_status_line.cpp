// The status row: the coordinate readout (whole hours and degrees with the
// value's sign, the minutes of its magnitude), the mode fields in columns
// 65-80, the colour slots, and what clearStatusLine blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "furniture/status_line.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// Joins the expected colour marks of consecutive pieces of text. The result is compared with a
// whole stretch of the row, so the pieces must add up to its width in cells; the ones for F3 below
// make 20 + 4 + 2 + 1 + 2 + 6 + 3 + 1 + 2 + 1 = 42.
std::string marks(const std::vector<std::pair<std::string, int>>& pieces) {
    std::string out;
    for (const auto& [text, colour] : pieces) out += marksFor(text, colour);
    return out;
}

TEST(StatusLine, F3ShowsTheFieldCentreInItsColumnsAndColours) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run(kGridOff + "Home F3");
    const std::string expected = "Current coordinates: RA=11h 9' DEC= 50\u00b041'";
    EXPECT_EQ(textAt(run, 43, 1, 42), expected);
    EXPECT_EQ(coloursAt(run, 43, 1, 42), marks({{"Current coordinates:", 6},
                                                {" RA=", 6},
                                                {"11", 14},
                                                {"h", 6},
                                                {" 9", 14},
                                                {"' DEC=", 6},
                                                {" 50", 14},
                                                {"\u00b0", 6},
                                                {"41", 14},
                                                {"'", 6}}));
    // Columns 43 to 62 must be blank again, as the first chart shows its version text there from
    // column 50.
    EXPECT_EQ(textAt(run, 43, 43, 20), std::string(20, ' '));
}

TEST(StatusLine, ReadoutShowsTheSignAndTheMagnitude) {
    // The degrees take three cells including the sign, the minutes two. For -8.2 the magnitude 8.2
    // gives 8 and 0.2 * 60 = 12, and the sign stands directly before the 8. A value of -0.25 keeps
    // its sign although its whole part is 0, while -0.0 shows none. A value too large to show
    // fills both fields with asterisks.
    const struct {
        float value;
        const char *whole, *minutes;
    } declinations[] = {
        {50.68f, " 50", "41"},    {10.375f, " 10", "23"},  // 22.5 minutes round up, never to even
        {-20.5f, "-20", "30"},    {-8.2f, " -8", "12"},    // Rigel
        {-0.25f, " -0", "15"},    {0.99f, "  0", "59"},    // just under a whole degree
        {-0.99f, " -0", "59"},                             // and on the southern side
        {0.9999f, "  1", " 0"},                            // 59.994 minutes carry into the degree
        {-0.9999f, " -1", " 0"},                           // on either side
        {89.99f, " 89", "59"},    {89.9999f, " 90", " 0"}, {-90.0f, "-90", " 0"},
        {-89.9999f, "-90", " 0"}, {0.0f, "  0", " 0"},     {-0.0f, "  0", " 0"},
        {-1e38f, "***", "**"},
    };
    for (const auto& c : declinations) {
        const CoordinateText text = declinationText(c.value);
        EXPECT_EQ(text.whole, c.whole) << c.value;
        EXPECT_EQ(text.minutes, c.minutes) << c.value;
    }
    // Hours have no sign and take two cells. 5.9999 has 59.994 minutes, which round to 60 and
    // carry to 6h 0'; the same carry from 23.9999 reaches 24 and wraps to 0h.
    const struct {
        float value;
        const char *whole, *minutes;
    } rightAscensions[] = {
        {11.15f, "11", " 9"},   {0.375f, " 0", "23"},  {23.5f, "23", "30"},
        {23.99f, "23", "59"},   {5.9999f, " 6", " 0"},  // minutes carrying at the hour
        {23.9999f, " 0", " 0"},                         // and at 24 h
        {0.0f, " 0", " 0"},     {1e38f, "**", "**"},
    };
    for (const auto& c : rightAscensions) {
        const CoordinateText text = rightAscensionText(c.value);
        EXPECT_EQ(text.whole, c.whole) << c.value;
        EXPECT_EQ(text.minutes, c.minutes) << c.value;
    }
}

TEST(StatusLine, F3ShowsSignedReadoutsInTheSameColumns) {
    struct Case {
        // The coordinates stay text because they are typed into the key script exactly as written.
        std::string ra, dec, readout;
    };
    const std::vector<Case> cases{
        {"5.9999", "10", " RA= 6h 0' DEC= 10\u00b0 0'"},
        {"12", "-20.5", " RA=12h 0' DEC=-20\u00b030'"},
        {"0", "-0.25", " RA= 0h 0' DEC= -0\u00b015'"},
        {"23.5", "89.99", " RA=23h30' DEC= 89\u00b059'"},
        {"0.375", "10.375", " RA= 0h23' DEC= 10\u00b023'"},
        {"23.9999", "-90", " RA= 0h 0' DEC=-90\u00b0 0'"},
    };
    const SkyFolder sky;
    for (const Case& c : cases) {
        // F5 asks for the right ascension, the declination and a third value, here 90 throughout.
        // F3 then writes the readout of the new centre.
        const HeadlessRun run =
            sky.run(kGridOff + "F5 " + c.ra + " Enter " + c.dec + " Enter 90 Enter F3");
        // The readout starts at column 21, right after the 20 cells of the label, and fills 22
        // cells.
        EXPECT_EQ(textAt(run, 43, 21, 22), c.readout) << c.ra << " " << c.dec;
        // The fields of " RA=hhh'mm' DEC=ddd\u00b0mm'", byte by byte.
        const std::string& r = c.readout;
        // The degree sign is one cell but two bytes, at offsets 18 and 19. The minutes therefore
        // start at byte 20, and the string has 23 bytes for 22 cells.
        EXPECT_EQ(coloursAt(run, 43, 21, 22), marks({{r.substr(0, 4), 6},
                                                     {r.substr(4, 2), 14},
                                                     {r.substr(6, 1), 6},
                                                     {r.substr(7, 2), 14},
                                                     {r.substr(9, 6), 6},
                                                     {r.substr(15, 3), 14},
                                                     {r.substr(18, 2), 6},
                                                     {r.substr(20, 2), 14},
                                                     {r.substr(22, 1), 6}}))
            << c.ra << " " << c.dec;
    }
}

// Rigel, at -8 degrees 12 minutes, found by its identifier and then
// identified under the crosshair.
TEST(StatusLine, ASouthernStarReadsWithItsSign) {
    const SkyFolder sky;
    for (const std::string keys : {"F8 betori", "F8 betori S"}) {
        const HeadlessRun run = sky.run(kGridOff + keys);
        // The star is looked up by identifier in the run's own tables, so the test does not depend
        // on its position in the catalogue. If it was not found, the text checks below would mean
        // nothing.
        ASSERT_EQ(run.state.identifiedStar, starIndex(run, "BETORI")) << keys;
        // With a star shown, its identifier takes columns 1 to 9 and the coordinates start at
        // column 10. The minutes of right ascension, in columns 16 and 17, are not checked.
        EXPECT_EQ(textAt(run, 43, 1, 9), "BETORI   ") << keys;
        EXPECT_EQ(textAt(run, 43, 10, 6), "RA= 5h") << keys;
        EXPECT_EQ(textAt(run, 43, 18, 13), "' DEC= -8\u00b012'") << keys;
    }
}

TEST(StatusLine, AHugeCentreShowsStarsInsteadOfConvertingOutOfRange) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run(kGridOff + "F5 1e38 Enter -1e38 Enter 90 Enter F3");
    // The exit status counts as well: in C++, converting a float to an integer type that cannot
    // hold it is undefined and might end the run.
    EXPECT_EQ(run.exitStatus, 0);
    // The declination is clamped by the plot; the right ascension is not.
    EXPECT_EQ(textAt(run, 43, 21, 22), " RA=**h**' DEC=-90\u00b0 0'");
}

TEST(StatusLine, ModeFieldsFollowDrawModeNavigationAndTheMouse) {
    const SkyFolder sky;
    // After F4 the repaint shows the star count of the first chart and its width.
    const HeadlessRun cursor = sky.run("F4");
    const int plotted = cursor.state.starsPlotted;
    // The count comes from the run's state, so the test holds for another catalogue too. Padded to
    // four cells it fills columns 65 to 68; the width follows in 69 to 73, and the mode starts at
    // 75.
    const std::string count = formatNumber("####", plotted);
    EXPECT_EQ(textAt(cursor, 43, 65, 16), count + " 120\u00b0 CURSOR");
    EXPECT_EQ(coloursAt(cursor, 43, 65, 16),
              marks({{count, 2}, {" 120\u00b0 ", 7}, {"CURSOR", 2}}));

    const HeadlessRun panDraw = sky.run(kGridOff + "F2 F6");
    // The arrow takes column 74, which is blank in the cursor run above, and the mode is padded to
    // column 80 so that nothing of a longer word remains.
    EXPECT_EQ(textAt(panDraw, 43, 69, 12), " 120\u00b0\u2195PAN   ");
    EXPECT_EQ(coloursAt(panDraw, 43, 69, 12),
              marks({{" 120\u00b0", 7}, {"\u2195", 8}, {"PAN   ", 6}}));

    const HeadlessRun mouse = sky.run(kGridOff + "F6", true);
    // The two pointers stand in columns 79 and 80, in place of the padding after PAN.
    EXPECT_EQ(textAt(mouse, 43, 74, 7), "\u2195PAN \u25ba\u25c4");
    EXPECT_EQ(coloursAt(mouse, 43, 74, 7),
              marks({{"\u2195", 8}, {"PAN", 6}, {" \u25ba\u25c4", 10}}));
}

TEST(StatusLine, AWidthIsShownRoundedThroughThreeDigits) {
    const SkyFolder sky;
    // The number is right-aligned in columns 70 to 72 with the degree sign in 73. 35.56 rounds to
    // 36 and leaves one blank in front, and 360 uses all three cells.
    EXPECT_EQ(textAt(sky.run(kGridOff + "W 35.56 Enter"), 43, 70, 4), " 36\u00b0");
    EXPECT_EQ(textAt(sky.run(kGridOff + "W 360 Enter"), 43, 70, 4), "360\u00b0");
}

TEST(StatusLine, ClearingBlanksColumnsOneTo62AndLeavesTheCursorAtColumnOne) {
    ChartProgram c;
    // The row is first filled with X in colour 13, so that both the extent of the clearing and the
    // change to colour 7 can be seen.
    c.screen.moveCursor(43, 1, false);
    c.screen.setTextColour(13);
    c.screen.writeText(std::string(80, 'X'), false);
    clearStatusLine(c.p);
    // The last 18 columns must survive, since the mode fields from column 65 on are not rewritten
    // by the clearing.
    EXPECT_EQ(c.textRow(43), std::string(62, ' ') + std::string(18, 'X'));
    EXPECT_EQ(c.screen.cursorRow(), 43);
    EXPECT_EQ(c.screen.cursorColumn(), 1);
    EXPECT_EQ(c.screen.textColour(), 7);
    EXPECT_FALSE(c.screen.cursorShown());
}

TEST(StatusLine, ColourSlotsStandInColumns41To64InTheirColours) {
    ChartProgram c;
    // The blank third slot shows that an empty slot keeps its place and does not pull the later
    // ones to the left.
    const std::vector<std::string> slots{"UMA", "ORI", "   ", "CAS", "LEO", "CYG"};
    for (int k = 1; k <= 6; ++k) c.p.state.colourSlotConst[k] = slots[k - 1];
    showColourSlots(c.p);
    // Offset 40 is column 41. A slot takes three letters and a space, so six of them fill 24 cells
    // up to column 64.
    EXPECT_EQ(c.textRow(43).substr(40, 24), "UMA ORI     CAS LEO CYG ");
    EXPECT_EQ(c.screen.textColour(), 9);
    // The slot colours, read from the glyph pixels of each slot's first cell.
    for (int k = 1; k <= 6; ++k) {
        // A blank slot lights no pixels, so there is no colour to read from it.
        if (slots[k - 1] == "   ") continue;
        // A cell is 8 pixels wide and a slot four cells, so slot 2 starts at (40 + 4) * 8 = 352.
        // Row 43 covers the pixel lines from 42 * 8 = 336 to 343. The search ends at the first lit
        // pixel.
        const int x0 = (40 + 4 * (k - 1)) * 8;
        int colour = 0;
        for (int y = 336; y < 344 && colour == 0; ++y)
            for (int x = x0; x < x0 + 8 && colour == 0; ++x) colour = c.pixel(x, y);
        // Slot 1 is drawn in 14 and slot 6 in 9, which is also the text colour left behind above.
        EXPECT_EQ(colour, 15 - k) << "slot " << k;
    }
}

}  // namespace
}  // namespace caelomap::testing
