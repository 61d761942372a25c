#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_harness.h"
#include "json_reader.h"
#include "png_reader.h"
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

// A run without a window never maps SDL2, not even to print: the window's
// module, which brings it, is loaded only to open a window, and the print
// module does not bring it. The dynamic loader's own account of the
// libraries it maps over the whole run is the witness.
TEST(HeadlessRun, MapsNoSdlEvenWhenItPrints) {
    testing::TempFolder folder;
    testing::writeCatalogue(folder, smallCatalogue());
    folder.write("keys", "idle 40 P\n");
    const testing::ProcessResult process = testing::runProgramProcess(
        "--headless --keys keys --print-to chart.pdf", folder.path(), "", "env LD_DEBUG=libs");
    ASSERT_EQ(process.exitStatus, 0) << process.err.substr(0, 2000);
    ASSERT_TRUE(testing::contains(process.err, "libpng")) << "no account of the libraries";
    ASSERT_TRUE(testing::contains(process.err, "libcaelomap_print")) << "the chart was not printed";
    EXPECT_FALSE(testing::contains(process.err, "libSDL2")) << process.err.substr(0, 4000);
    EXPECT_FALSE(testing::contains(process.err, "libcaelomap_window"))
        << process.err.substr(0, 4000);
}

// Ctrl-F5 in a key script saves what the window would save: one PNG of
// 1280 x 960 in the current folder, which shows the headless screenshot of
// the same moment in the middle of every emulated pixel.
TEST(HeadlessRun, TheScreenshotKeySavesTheWindowsPicture) {
    testing::TempFolder folder;
    testing::writeCatalogue(folder, smallCatalogue());
    folder.write("keys", "idle 50 Ctrl-F5 idle 50\n");
    const testing::ProcessResult process =
        testing::runProgramProcess("--headless --keys keys --screenshot shot.png", folder.path());
    ASSERT_EQ(process.exitStatus, 0) << process.err;
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("caelomap-", 0) == 0) saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved.front().filename().string();
    EXPECT_TRUE(testing::contains(process.err, "caelomap: Saved " + name)) << process.err;
    EXPECT_EQ(name.size(), std::string("caelomap-YYYYMMDD-HHMMSS.png").size()) << name;

    const testing::RgbImage big = testing::readPngImage(saved.front());
    const testing::RgbImage shot = testing::readPngImage(folder.path() / "shot.png");
    ASSERT_EQ(big.width, 1280);
    ASSERT_EQ(big.height, 960);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 350);
    int differing = 0;
    int lit = 0;
    std::string firstDifference;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t want = shot.at(x, y);
            const std::uint32_t got = big.at(2 * x + 1, (2 * y + 1) * 960 / 700);
            if (want != 0) ++lit;
            if (got == want) continue;
            if (differing++ == 0)
                firstDifference = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                                  std::to_string(got) + " for " + std::to_string(want);
        }
    }
    EXPECT_EQ(differing, 0) << firstDifference;
    EXPECT_GT(lit, 100) << "the picture has the chart on it";
}

}  // namespace
}  // namespace caelomap
