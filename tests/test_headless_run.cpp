#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "headless_harness.h"
#include "json_reader.h"
#include "process_runner.h"

namespace caelomap {
namespace {

using testing::contains;

TEST(HeadlessRun, AMissingCatalogueIsAFatalErrorShownInColour12) {
    testing::TempFolder empty;
    const testing::HeadlessRun run = testing::runHeadless("", empty.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.errors, "File not found")) << run.errors;
    EXPECT_TRUE(contains(run.errors, "CAELOMAP.DAT")) << run.errors;
    // The message stands on a row of its own in colour 12 (hex C).
    bool shown = false;
    for (int row = 1; row <= 43 && !shown; ++row)
        shown =
            contains(run.textRow(row), "File not found") && contains(run.colourRow(row), "CCCC");
    EXPECT_TRUE(shown) << run.text;
}

TEST(HeadlessRun, TheFatalErrorWaitsForAKey) {
    testing::TempFolder empty;
    // The wait polls through the idle polls, takes the first key and the run
    // ends there, whatever the rest of the script holds.
    const testing::HeadlessRun run = testing::runHeadless("idle 5 x Q", empty.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.keyPolls, 6);
    const testing::HeadlessRun clicked = testing::runHeadless("click 1 1 idle 2", empty.path());
    EXPECT_EQ(clicked.exitStatus, 1);
    EXPECT_EQ(clicked.keyPolls, 3) << "a click is no key";
}

// Three stars of Ursa Major whose right-ascension and declination ranges have
// their middle at the third, and one star of Orion far outside the chart.
testing::CatalogueFiles smallCatalogue() {
    return {{testing::starRecord("ALPUMA", 10, 0, '+', 50, 0, 1.8),
             testing::starRecord("BETUMA", 12, 0, '+', 60, 0, 2.4),
             testing::starRecord("GAMUMA", 11, 0, '+', 55, 0, 3.1),
             testing::starRecord("ALPORI", 5, 352, '-', 5, 23, 0.5)},
            {"ALPUMA Dubhe"},
            {"UMAUrsa Major*", "ORIOrion*"},
            {}};
}

TEST(HeadlessRun, TheFirstChartIsCentredOnUrsaMajor) {
    testing::TempFolder folder;
    testing::writeCatalogue(folder, smallCatalogue());
    const testing::HeadlessRun run = testing::runHeadless("", folder.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const ChartState& s = run.state;
    EXPECT_EQ(run.stars.starCount, 4);
    EXPECT_EQ(s.firstPass, 0);
    EXPECT_EQ(s.drawMode, -1);
    EXPECT_GE(run.beeps, 1);

    // Ursa Major in slot 1, yellow; the rest white.
    EXPECT_EQ(s.colourSlotConst[1], "UMA");
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(s.colourSlotConst[k], "   ");
    EXPECT_EQ(s.colourSlot, 2);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(run.stars.starColour[i], 14) << i;
    EXPECT_EQ(run.stars.starColour[4], 15);

    // The field: the middle of the constellation, at least 90 degrees wide;
    // the home field stays the default one.
    EXPECT_NEAR(s.centreRaHours, 11.0, 1e-4);
    EXPECT_NEAR(s.centreDecDeg, 55.0, 1e-4);
    EXPECT_EQ(s.fieldWidthDeg, 120.0f);  // the default, already at least 90
    EXPECT_EQ(s.homeRaHours, 11.15f);
    EXPECT_EQ(s.homeDecDeg, 50.68f);
    EXPECT_EQ(s.homeWidthDeg, 120.0f);
    EXPECT_EQ(s.crossX, 320);
    EXPECT_EQ(s.crossY, 168);

    // The middle star near the centre of the chart; Orion off it.
    EXPECT_NEAR(run.stars.starScreenX[3], 320, 1);
    EXPECT_NEAR(run.stars.starScreenY[3], 168, 1);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GT(run.stars.starScreenX[i], 0) << i;
        EXPECT_GT(run.stars.starScreenY[i], 0) << i;
    }
    EXPECT_EQ(run.stars.starScreenX[4], -1);
    EXPECT_EQ(run.stars.starScreenY[4], -1);
    EXPECT_EQ(s.starsPlotted, 3);

    // The picture: the chart's border box in colour 7, the title over it.
    EXPECT_EQ(run.pixel(0, 200), 7);
    EXPECT_NE(run.text.find("CAELOMAP"), std::string::npos) << run.text;
}

// The built program on the command line runs the same program as the
// harness: its --state agrees with the in-process run.
TEST(HeadlessRun, TheCommandLineRunAgreesWithTheHarness) {
    testing::TempFolder folder;
    testing::writeCatalogue(folder, smallCatalogue());
    folder.write("keys", "F3 idle 2\n");
    const testing::HeadlessRun run = testing::runHeadless("F3 idle 2", folder.path());
    const testing::ProcessResult process =
        testing::runProgramProcess("--headless --keys keys --state state.json", folder.path());
    ASSERT_EQ(process.exitStatus, run.exitStatus) << process.err;
    const testing::JsonValue json =
        testing::parseJson(testing::readWholeFile(folder.path() / "state.json"));
    EXPECT_EQ(static_cast<float>(json["centreRaHours"].number), run.state.centreRaHours);
    EXPECT_EQ(static_cast<float>(json["centreDecDeg"].number), run.state.centreDecDeg);
    EXPECT_EQ(json["keyText"].string, run.state.keyText);
    EXPECT_EQ(json["beeps"].number, run.beeps);
    ASSERT_EQ(json["stars"].array.size(), static_cast<std::size_t>(run.stars.starCount));
    for (int i = 1; i <= run.stars.starCount; ++i) {
        const testing::JsonValue& star = json["stars"][static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(star["id"].string, run.stars.starId[i]);
        EXPECT_EQ(static_cast<float>(star["ra"].number), run.stars.starRa[i]);
        EXPECT_EQ(star["x"].number, run.stars.starScreenX[i]);
        EXPECT_EQ(star["y"].number, run.stars.starScreenY[i]);
    }
    for (int a = 0; a < 16; ++a) EXPECT_EQ(json["palette"][a].number, run.palette[a]);
}

}  // namespace
}  // namespace caelomap
