// F8, the lookup by identifier, through the real program: upper-casing and
// echo, the six-character entry, cancelling, an identifier that matches no
// star, the re-centred chart at least 90 degrees wide, and the name shown once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

TEST(LocateStarByName, LowerCaseFindsTheStarAndTheChartMovesOntoIt) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run(kGridOff + "F8 alpori");
    const int k = starIndex(run, "ALPORI");
    const ChartState& s = run.state;
    ASSERT_EQ(s.identifiedStar, k);
    EXPECT_EQ(run.stars.starColour[k], 10);
    // The scale here is 0.261843, while the nearest-star test uses 0.261845. The comparison is
    // exact, so the two constants cannot be swapped.
    EXPECT_EQ(s.centreRaHours, run.stars.starRa[k] / 0.261843f);
    EXPECT_EQ(s.centreDecDeg, run.stars.starDec[k] / s.degToRad);
    EXPECT_EQ(s.fieldWidthDeg, 120.0f) << "a field wider than 90 degrees keeps its width";
    // Orion lay outside the first chart; the new one has it at the centre,
    // where the plot put the crosshair.
    EXPECT_EQ(run.stars.starScreenX[k], 320);
    EXPECT_EQ(run.stars.starScreenY[k], 168);
    EXPECT_EQ(s.crossX, 320);
    EXPECT_EQ(s.crossY, 168);
    // The command loop showed the name once.
    EXPECT_EQ(s.showIdentifiedName, 0);
    EXPECT_EQ(textAt(run, 43, 1, 30), "ALPORI   RA= 5h55' DEC=  7\u00b024'");
}

TEST(LocateStarByName, TheEntryEchoesCapitalsInYellowAfterThePrompt) {
    const SkyFolder sky;
    // Backspace, Tab and Left neither edit the entry nor add to it, so only a, L and 1 are echoed.
    // The script ends with the entry still open, which leaves the prompt on the screen to be read.
    const HeadlessRun run = sky.run(kGridOff + "F8 aL Backspace Tab Left 1");
    EXPECT_EQ(textAt(run, 43, 1, 21), "Enter STAR NAME: AL1 ");
    EXPECT_EQ(coloursAt(run, 43, 1, 21), marksFor("Enter STAR NAME: ", 7) + "EEE.");
}

TEST(LocateStarByName, EscOrEnterBeforeTheSixthCharacterCancels) {
    const SkyFolder sky;
    const HeadlessRun before = sky.run(kGridOff);
    // Three, five and no characters typed: the entry completes itself on the sixth, so these keys
    // still find it open.
    for (const char* cancel : {"ALP Enter", "ALPOR Esc", "Esc"}) {
        const HeadlessRun run = sky.run(kGridOff + "F8 " + cancel);
        EXPECT_EQ(textAt(run, 43, 1, 14), "Cancelled ... ") << cancel;
        EXPECT_EQ(coloursAt(run, 43, 1, 13), marksFor("Cancelled ...", 12)) << cancel;
        EXPECT_EQ(run.state.identifiedStar, 0) << cancel;
        EXPECT_EQ(run.state.centreRaHours, before.state.centreRaHours) << cancel;
        EXPECT_EQ(run.stars.starColour, before.stars.starColour) << cancel;
        EXPECT_EQ(run.state.crossDrawn, 1) << cancel;
        EXPECT_EQ(run.beeps, before.beeps) << cancel;
    }
}

TEST(LocateStarByName, AnUnknownIdentifierSaysSoWithOneBeepAndChangesNothing) {
    const SkyFolder sky;
    // The same script without the lookup gives the baseline, so beeps and positions from starting
    // up do not affect the comparison.
    const HeadlessRun before = sky.run(kGridOff);
    const HeadlessRun run = sky.run(kGridOff + "F8 zzz123");
    EXPECT_EQ(textAt(run, 43, 1, 16), "No star: ZZZ123 ");
    EXPECT_EQ(coloursAt(run, 43, 1, 15), marksFor("No star: ZZZ123", 12));
    EXPECT_EQ(run.beeps, before.beeps + 1);
    EXPECT_EQ(run.state.identifiedStar, 0);
    EXPECT_EQ(run.state.centreRaHours, before.state.centreRaHours);
    EXPECT_EQ(run.stars.starScreenX, before.stars.starScreenX);
    EXPECT_EQ(run.state.crossDrawn, 1);
}

TEST(LocateStarByName, ANarrowFieldIsWidenedTo90Degrees) {
    const SkyFolder sky;
    // W first sets the field to 60 degrees, and the lookup must raise that to 90.
    const HeadlessRun run = sky.run(kGridOff + "W 60 Enter F8 ALPLYR");
    EXPECT_EQ(run.state.fieldWidthDeg, 90.0f);
    EXPECT_EQ(run.state.identifiedStar, starIndex(run, "ALPLYR"));
}

TEST(LocateStarByName, TheSeventhKeyBelongsToTheCommandLoop) {
    const SkyFolder sky;
    // The sixth letter completes the entry without Enter, so Z is read as a command.
    const HeadlessRun run = sky.run(kGridOff + "F8 ALPLYRZ");
    const int k = starIndex(run, "ALPLYR");
    EXPECT_EQ(run.state.identifiedStar, k);
    EXPECT_EQ(run.stars.starColour[k], 15) << "Z turned the found star white again";
    EXPECT_EQ(run.state.keyText, "Z");
}

TEST(LocateStarByName, TheFirstOfTwoEqualIdentifiersIsFoundEvenWhenTooFaintToDraw) {
    std::vector<std::string> stars = skyStars();
    stars.push_back(starRecord("FNTORI", 6, 0, '+', 10, 0, 6.5));
    stars.push_back(starRecord("FNTORI", 7, 0, '+', 20, 0, 2.0));
    const SkyFolder sky(skyConstellations(), stars);
    const HeadlessRun run = sky.run(kGridOff + "F8 FNTORI");
    // Star numbers start at 1 and two records were added, so the first of the pair is the last but
    // one: with 12 records it would be number 11.
    const int first = static_cast<int>(stars.size()) - 1;
    EXPECT_EQ(run.state.identifiedStar, first);
    EXPECT_EQ(run.stars.starScreenX[first], 320);
    // Magnitude 6.5 is beyond the limit: placed but not drawn.
    EXPECT_EQ(run.pixel(321, 168), 12);  // the crosshair's arm
    // The crosshair leaves its centre open, so black here means that no star was drawn.
    EXPECT_EQ(run.pixel(320, 168), 0);
    EXPECT_EQ(textAt(run, 43, 1, 6), "FNTORI");
}

}  // namespace
}  // namespace caelomap::testing
