// Automatic time motion: steps of a quarter hour drawn on the hidden page,
// the elapsed time, the Space bar polled after each shown step, and what the
// grid's own polls take from the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart_fixture.h"
#include "control/auto_motion.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

bool onCrosshair(int x, int y) {
    return (y == 168 && std::abs(x - 320) <= 5) || (x == 320 && std::abs(y - 168) <= 5);
}

TEST(AutoMotion, MThenSpaceCompletesExactlyOneStep) {
    const SkyFolder sky;
    const HeadlessRun start = sky.run("F4");  // grid off: the Space reaches the motion
    const HeadlessRun run = sky.run("F4 M Space");
    EXPECT_EQ(run.state.motionSteps, 1.0f);
    EXPECT_EQ(run.state.centreRaHours, start.state.centreRaHours + 0.25f);
    EXPECT_EQ(run.state.homeRaHours, start.state.homeRaHours);
    EXPECT_EQ(run.state.pageFlag, 1);
    EXPECT_EQ(run.state.visualPage, 1);
    EXPECT_EQ(run.shownPage, 1);
    EXPECT_EQ(run.activePage, 1);
    // Afterwards the slot row and the crosshair are back.
    EXPECT_EQ(textAt(run, 43, 1, 40), std::string(40, ' '));
    EXPECT_EQ(textAt(run, 43, 41, 4), "UMA ");
    EXPECT_EQ(coloursAt(run, 43, 41, 4), "EEE.");
    EXPECT_EQ(run.state.crossDrawn, 1);
    int cross = 0;
    for (int d = -5; d <= 5; ++d) {
        if (d == 0) continue;
        cross += run.pixelOnPage(1, 320 + d, 168) == 12;
        cross += run.pixelOnPage(1, 320, 168 + d) == 12;
    }
    EXPECT_EQ(cross, 20);
}

TEST(AutoMotion, TheStatusRowShowsTheElapsedTimeAfterEachStep) {
    const HeadlessRun run = SkyFolder().run("F4 M");  // the script ends at the first poll
    const std::string text = "Automatic Motion ... SPACE to stop  Elapsed time:  0.25 hours";
    EXPECT_EQ(textAt(run, 43, 1, 61), text);
    const std::string colours = marksFor("Automatic Motion ...", 3) +
                                marksFor(" SPACE to stop", 2) + marksFor("  Elapsed time: ", 3) +
                                marksFor(" 0.25 hours", 6);
    EXPECT_EQ(coloursAt(run, 43, 1, 61), colours);
    EXPECT_EQ(run.shownPage, 1);
}

TEST(AutoMotion, TheGridTakesASpacePendingBetweenItsCircles) {
    const SkyFolder sky;
    // Grid on: each step's grid takes the Space at its first poll and stops;
    // the motion's own poll drops the X and then stops at the last Space.
    const HeadlessRun withGrid = sky.run("M Space X Space Space");
    EXPECT_EQ(withGrid.state.motionSteps, 2.0f);
    EXPECT_EQ(withGrid.shownPage, 0);
    EXPECT_EQ(countPixels(withGrid, 0, 1, 0, 0, 639, 334), 0);  // step 2's grid drew no circle
    EXPECT_EQ(withGrid.state.gridOn, 1);

    const HeadlessRun withoutGrid = sky.run("F4 M Space X Space Space");
    EXPECT_EQ(withoutGrid.state.motionSteps, 1.0f);
}

TEST(AutoMotion, AStepPast24HoursWrapsTheCentre) {
    const HeadlessRun run = SkyFolder().run("F4 F5 23.9 Enter 50 Enter 90 Enter M Space");
    EXPECT_NEAR(run.state.centreRaHours, 0.15, 1e-5);
    EXPECT_NEAR(run.state.plottedRaHours, 0.15, 1e-5);
}

TEST(AutoMotion, After96StepsTheSkyIsBackAndTheClockReadsZero) {
    const SkyFolder sky;
    const HeadlessRun start = sky.run("F4 R");
    const HeadlessRun run = sky.run("F4 M idle 95");  // ends at the 96th step's poll
    EXPECT_EQ(run.state.motionSteps, 0.0f);
    EXPECT_EQ(textAt(run, 43, 51, 11), " 0.00 hours");
    EXPECT_EQ(run.shownPage, 0);
    EXPECT_NEAR(run.state.plottedRaHours, start.state.plottedRaHours, 1e-4);
    EXPECT_EQ(run.stars.starScreenX, start.stars.starScreenX);
    EXPECT_EQ(run.stars.starScreenY, start.stars.starScreenY);
    int differing = 0;
    for (int y = 0; y < 335; ++y)
        for (int x = 0; x < 640; ++x)
            differing +=
                !onCrosshair(x, y) && run.pixelOnPage(0, x, y) != start.pixelOnPage(0, x, y);
    EXPECT_EQ(differing, 0);
}

TEST(AutoMotion, APendingFigureIsDrawnByTheFirstStepOnly) {
    ChartProgram chart;
    Program& p = chart.p;
    const int alpha = chart.addStarAt(5.92f, 7.4f, 5);
    const int gamma = chart.addStarAt(5.42f, 6.35f, 16);
    const int beta = chart.addStarAt(5.24f, -8.2f, 1);
    p.stars.starId[alpha] = "ALPORI";
    p.stars.starId[gamma] = "GAMORI";
    p.stars.starId[beta] = "BETORI";
    p.stars.figureLines[1] = kBuiltInFigure;
    p.stars.figureLines[2] = "ORI:ALP-GAM-BET.";
    p.stars.figureCount = 3;
    p.state.selectedConst = "ORI";
    p.state.drawMode = 1;
    p.state.figurePending = 1;
    p.state.centreRaHours = 5.3f;
    p.state.centreDecDeg = 0;
    p.state.fieldWidthDeg = 60;

    chart.backend.queueKeys({"Q", " "});  // the Q is dropped by the motion
    chart.backend.endWhenEmpty = true;
    autoMotion(p);
    EXPECT_EQ(p.state.motionSteps, 2.0f);
    EXPECT_EQ(p.state.figurePending, 0);
    EXPECT_EQ(p.state.pageFlag, 0);
    EXPECT_EQ(p.state.visualPage, 0);
    // Step 1 drew on page 1, with the figure; step 2 on page 0, without.
    int firstStepLines = 0;
    int secondStepLines = 0;
    for (int y = 0; y < 335; ++y) {
        for (int x = 0; x < 640; ++x) {
            firstStepLines += chart.screen.pixelAt(1, x, y) == 8;
            secondStepLines += chart.screen.pixelAt(0, x, y) == 8;
        }
    }
    EXPECT_GT(firstStepLines, 20);
    EXPECT_EQ(secondStepLines, 0);
    EXPECT_FALSE(p.quitRequested);
}

}  // namespace
}  // namespace caelomap::testing
