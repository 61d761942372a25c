// The title screen over the first chart and before the F5 prompts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// A credit line as a centred line: (80 - length) / 2, halves to even.
void expectCentred(const HeadlessRun& run, int row, const std::string& text) {
    ASSERT_FALSE(text.empty());
    ASSERT_LT(text.size(), 80u);
    const int column =
        static_cast<int>(std::nearbyint((80.0 - static_cast<double>(text.size())) / 2.0));
    expectPlaced(run, {row, column, 7, text});
}

const PlacedText kTitle{5, 21, 10, "CAELOMAP"};
const PlacedText kMachine{5, 29, 6, " for the Z-248/IBM-AT with EGA"};
// The crosshair at (320, 168) stands over columns 40 and 41 of the caption.
const PlacedText kCaption{22, 23, 6, "Constellation Urs"};
const PlacedText kCaptionEnd{22, 42, 6, "Major"};
const PlacedText kHelpHint{35, 33, 8, "Press F1 for HELP"};
const PlacedText kVersion{43, 50, 9, "Version 8911 "};
// clang-format off
const PlacedText kDescription[] = {
    {28, 18, 2, "CAELOMAP plots a stereographic map of the sky"},
    {29, 27, 2, "using an ASCII star database"},
    {30, 23, 2, "for the region and field you select."},
};
// clang-format on
const PlacedText kCoordinatesLabel{43, 1, 6, "Current coordinates:"};

TEST(TitleScreen, TheFirstChartCarriesTitleCaptionHintAndVersion) {
    const HeadlessRun run = SkyFolder().run("");
    for (const PlacedText& t :
         {kTitle, kMachine, kCaption, kCaptionEnd, kHelpHint, kVersion, kCoordinatesLabel})
        expectPlaced(run, t);
    for (const PlacedText& t : kDescription) expectPlaced(run, t);
    expectCentred(run, 7, run.state.creditLine2);
    expectCentred(run, 9, run.state.creditLine1);
    // The coordinates follow the label; the version is not overwritten.
    EXPECT_EQ(textAt(run, 43, 21, 4), " RA=");
    // The Big Dipper's lines turned attribute 8; the title turned it back.
    EXPECT_EQ(run.palette[8], 37);
    EXPECT_EQ(run.state.crossDrawn, 1);
}

TEST(TitleScreen, F5ShowsTheTitleWithoutCaptionHintOrVersion) {
    // Enter repaints the first chart away, then F5 writes the title and waits
    // at its first prompt when the script ends.
    const HeadlessRun run = SkyFolder().run("Enter (grid) F5");
    for (const PlacedText& t : {kTitle, kMachine, kCoordinatesLabel}) expectPlaced(run, t);
    for (const PlacedText& t : kDescription) expectPlaced(run, t);
    expectCentred(run, 7, run.state.creditLine2);
    expectCentred(run, 9, run.state.creditLine1);
    EXPECT_NE(textAt(run, 22, 23, 17), kCaption.text);
    EXPECT_NE(textAt(run, 35, 33, 17), kHelpHint.text);
    EXPECT_EQ(textAt(run, 43, 43, 20), std::string(20, ' '));
    EXPECT_EQ(textAt(run, 21, 10, 33), "Enter the RA of the field center:");
    EXPECT_EQ(run.state.crossDrawn, 0);  // hidden for the prompts
}

}  // namespace
}  // namespace caelomap::testing
