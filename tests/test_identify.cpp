// Nearest-star identification: the search over stored positions (strictly
// nearer wins, ties to the lower index, nothing beyond about 316 pixels), what
// a found star gets (green, the field centre, the crosshair, the DRAW chain),
// the status row it leaves, and a mouse click through the real program.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chart_fixture.h"
#include "lookup/identify.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// A pixel position, used for crosshairs, stars and the points to probe; (-1, -1) stands for a star
// that is off the chart.
struct Placed {
    int x, y;
};

// Each case gets a fresh ChartProgram, so its stars are numbered from 1 in the order listed and
// expected is that index. In the second case star 1 is about 105 pixels off and stars 2 and 3 are
// both 10 off, so 2 wins. The off-chart case would pick star 1, just 1.4 pixels from (0, 0), if -1
// were taken as a real position. The limit is tested from both sides: 320 - 4 = 316 and 320 - 3 =
// 317.
TEST(IdentifyNearestStar, StrictlyNearerWinsTiesGoToTheLowerIndexAndOffChartStarsAreSkipped) {
    struct Case {
        const char* what;
        Placed cross;
        std::vector<Placed> stars;
        int expected;  // 0: nothing identified
    };
    const std::vector<Case> cases{
        {"tie: the lower index", {320, 168}, {{330, 168}, {310, 168}, {320, 178}}, 1},
        {"tie listed the other way", {320, 168}, {{400, 100}, {320, 158}, {330, 168}}, 2},
        {"a nearer later star", {320, 168}, {{330, 168}, {321, 169}}, 2},
        {"off-chart position skipped", {0, 0}, {{-1, -1}, {300, 0}}, 2},
        {"316 pixels qualify", {320, 168}, {{4, 168}}, 1},
        {"317 pixels do not", {320, 168}, {{3, 168}}, 0},
        {"a star under the crosshair", {50, 60}, {{51, 60}, {50, 60}}, 2},
    };
    for (const Case& c : cases) {
        ChartProgram chart;
        for (std::size_t i = 0; i < c.stars.size(); ++i)
            chart.addPlacedStar("STAR" + std::to_string(i + 1) + "X", c.stars[i].x, c.stars[i].y);
        chart.p.state.crossX = static_cast<Integer>(c.cross.x);
        chart.p.state.crossY = static_cast<Integer>(c.cross.y);
        // Cleared first because a search without a result leaves the old index in place; 0
        // afterwards then means that nothing was found.
        chart.p.state.identifiedStar = 0;
        identifyNearestObject(chart.p);
        EXPECT_EQ(chart.p.state.identifiedStar, c.expected) << c.what;
    }
}

TEST(IdentifyNearestStar, TheFoundStarTurnsGreenBecomesTheCentreAndTakesTheCrosshair) {
    ChartProgram c;
    // Entries start at index 1, and the count has to be raised along with them.
    c.p.stars.properNames[1] = "ALPUMA Dubhe";
    c.p.stars.properNameCount = 1;
    // Star 1 is the control: it lies about 125 pixels from the crosshair, against 14 for star 2,
    // and must keep its colour 15.
    c.addPlacedStar("BETUMA", 200, 100, 24);
    const int k = c.addPlacedStar("ALPUMA", 300, 150, 18);
    // The stored value divided by 0.261845 gives hours. 11.0625 hours are 11h and 0.0625 * 60 =
    // 3.75 minutes, shown as 4'; 61.75 degrees are 61 and 0.75 * 60 = 45'.
    c.p.stars.starRa[k] = 11.0625f * 0.261845f;
    c.p.stars.setDeclination(k, 61.75f * c.p.state.degToRad);
    c.p.state.crossX = 310;
    c.p.state.crossY = 160;
    identifyNearestObject(c.p);

    const ChartState& s = c.p.state;
    EXPECT_EQ(s.identifiedStar, k);
    EXPECT_EQ(c.p.stars.starColour[k], 10);
    EXPECT_EQ(c.p.stars.starColour[1], 15);
    // Compared exactly, without a tolerance: the centre has to be this very quotient, so a
    // conversion with another factor or precision would fail here.
    EXPECT_EQ(s.centreRaHours, c.p.stars.starRa[k] / 0.261845f);
    EXPECT_EQ(s.centreDecDeg, c.p.stars.starDec[k] / s.degToRad);
    // Redrawn green: magnitude 1.8 is five pixels; the crosshair leaves the centre.
    EXPECT_EQ(c.pixel(300, 150), 10);
    EXPECT_EQ(c.pixel(299, 150), 12);  // under the crosshair's arm now
    // The saved pixel is green only if the star is redrawn before the crosshair goes on top of it.
    EXPECT_EQ(s.crossSave[5], 10);     // ... which saved the green pixel
    EXPECT_EQ(s.crossX, 300);
    EXPECT_EQ(s.crossY, 150);
    EXPECT_EQ(s.crossDrawn, 1);
    EXPECT_EQ(c.countPixels(12), 20);

    const std::string expected = "ALPUMA Dubhe RA=11h 4' DEC= 61\u00b045'";
    EXPECT_EQ(c.textRow(43).substr(0, expected.size()), expected);
    EXPECT_EQ(c.colourRow(43).substr(0, 12), "AAAAAA.BBBBB");
}

TEST(IdentifyNearestStar, WithoutACandidateNothingChangesAndTheRowSaysSo) {
    ChartProgram c;
    // About 721 pixels from the crosshair at (0, 0), far beyond the limit, while the other star
    // has no chart position at all.
    const int far = c.addPlacedStar("ALPUMA", 639, 334);
    c.addPlacedStar("OFFUMA", -1, -1);
    ChartState& s = c.p.state;
    s.crossX = 0;
    s.crossY = 0;
    // DRAW is on, and the line start and the identified star hold arbitrary values, so that a
    // write by the unsuccessful search would show.
    s.drawMode = 1;
    s.lineStartX = 17;
    s.lineStartY = 18;
    s.identifiedStar = 2;
    // s refers to the live state, so the comparison needs a copy taken before the call.
    const ChartState before = s;
    identifyNearestObject(c.p);

    EXPECT_EQ(c.p.stars.starColour[far], 15);
    EXPECT_EQ(s.identifiedStar, before.identifiedStar);
    EXPECT_EQ(s.centreRaHours, before.centreRaHours);
    EXPECT_EQ(s.centreDecDeg, before.centreDecDeg);
    EXPECT_EQ(s.crossX, 0);
    EXPECT_EQ(s.crossY, 0);
    EXPECT_EQ(s.lineStartX, 17);
    EXPECT_EQ(s.lineStartY, 18);
    EXPECT_EQ(s.crossDrawn, 1);  // shown again
    const std::string message = "No star found near the cursor";
    // The message has 29 characters; the thirtieth cell must be blank.
    EXPECT_EQ(c.textRow(43).substr(0, 30), message + " ");
    EXPECT_EQ(c.colourRow(43).substr(0, 29), marksFor(message, 12));
}

// With DRAW on, each found star becomes the start of the next line. A start of -1 means that no
// segment is open, so star 1 only sets it to (100, 100); star 2 then gets a line from there to
// (200, 100) and becomes the new start.
TEST(IdentifyNearestStar, DrawModeChainsSuccessiveStarsWithLines) {
    ChartProgram c;
    ChartState& s = c.p.state;
    s.drawMode = 1;
    s.lineStartX = -1;
    const std::vector<Placed> stars{{100, 100}, {200, 100}, {200, 200}};
    for (const Placed& star : stars) c.addPlacedStar("LINSTR", star.x, star.y);
    // Indexed like stars: entry i is the middle of the line that ends at star i, so entry 0 is a
    // filler that is not looked at.
    const std::vector<Placed> midpoints{{0, 0}, {150, 100}, {200, 150}};

    for (std::size_t i = 0; i < stars.size(); ++i) {
        // The crosshair sits on the star itself, at distance 0, while the others are at least 100
        // pixels away.
        s.crossX = static_cast<Integer>(stars[i].x);
        s.crossY = static_cast<Integer>(stars[i].y);
        identifyNearestObject(c.p);
        EXPECT_EQ(s.identifiedStar, static_cast<int>(i) + 1);
        EXPECT_EQ(s.lineStartX, stars[i].x);
        EXPECT_EQ(s.lineStartY, stars[i].y);
        if (i == 0) {
            EXPECT_EQ(c.countPixels(8), 0) << "the first star only opens the chain";
        } else {
            EXPECT_EQ(c.pixel(midpoints[i].x, midpoints[i].y), 8) << i;
        }
    }
    // DRAW off: no line, no open segment.
    ChartProgram off;
    off.addPlacedStar("ONESTR", 50, 50);
    off.p.state.lineStartX = -1;
    identifyNearestObject(off.p);
    EXPECT_EQ(off.p.state.lineStartX, -1);
}

TEST(IdentifyNearestStar, AStarFainterThanTheLimitIsNamedButNotDrawn) {
    ChartProgram c;
    // The last argument is the magnitude times ten, so this star has 6.5.
    const int k = c.addPlacedStar("FNTSTR", 400, 200, 65);
    identifyNearestObject(c.p);
    EXPECT_EQ(c.p.state.identifiedStar, k);
    // The crosshair leaves its centre pixel alone, so a 0 here shows that the star itself was not
    // drawn.
    EXPECT_EQ(c.pixel(400, 200), 0);
    EXPECT_EQ(c.textRow(43).substr(0, 12), "FNTSTR   RA=");
}

// A names line is used when it starts with the star's identifier, and the first such line wins. It
// is shown whole with one blank before RA=. Without a match the identifier gets two blanks of its
// own, which makes three before RA=.
TEST(ShowStarName, TheNamesFileLineOrTheIdentifierAndTwoBlanks) {
    struct Case {
        std::vector<std::string> names;
        std::string text;
        std::string colours;
    };
    const std::vector<Case> cases{
        {{}, "ALPUMA   RA=", "AAAAAA...666"},
        {{"BETUMA Merak", "ALPUMA Dubhe"}, "ALPUMA Dubhe RA=", "AAAAAA.BBBBB.666"},
        {{"ALPUMA First", "ALPUMA Second"}, "ALPUMA First RA=", "AAAAAA.BBBBB.666"},
        {{"ALPUMA"}, "ALPUMA RA=", "AAAAAA.666"},            // shorter than seven characters
        {{"ALPUM"}, "ALPUMA   RA=", "AAAAAA...666"},         // shorter than the identifier
        {{"alpuma Dubhe"}, "ALPUMA   RA=", "AAAAAA...666"},  // case counts
    };
    for (const Case& kase : cases) {
        ChartProgram c;
        // The count is raised before it is used as the index, which keeps entry 0 free and the
        // count equal to the last entry.
        for (const std::string& line : kase.names)
            c.p.stars.properNames[++c.p.stars.properNameCount] = line;
        // Setting the index directly tests the row by itself, without a search.
        c.p.state.identifiedStar = static_cast<Integer>(c.addPlacedStar("ALPUMA", 10, 10));
        showStarName(c.p);
        EXPECT_EQ(c.textRow(43).substr(0, kase.text.size()), kase.text) << kase.text;
        EXPECT_EQ(c.colourRow(43).substr(0, kase.colours.size()), kase.colours) << kase.text;
    }
}

// Three stars of Ursa Major around the first chart's centre, one of Orion off it.
CatalogueFiles smallSky() {
    // Only ALPUMA has a line in the names file, so the status row can show a proper name for that
    // star alone.
    return {
        {starRecord("ALPUMA", 10, 0, '+', 50, 0, 1.8), starRecord("BETUMA", 12, 0, '+', 60, 0, 2.4),
         starRecord("GAMUMA", 11, 0, '+', 55, 0, 3.1),
         starRecord("ALPORI", 5, 352, '-', 5, 23, 0.5)},
        {"ALPUMA Dubhe"},
        {"UMA Ursa Major*", "ORI Orion*"},
        {}};
}

TEST(IdentifyNearestStar, AClickIdentifiesTheStarNearestToItAndTheCrosshairJumpsThere) {
    TempFolder folder;
    writeCatalogue(folder, smallSky());
    HeadlessOptions mouse;
    mouse.mouse = true;
    // The first run only finds out where the star lands on the screen; the second repeats the same
    // script and adds the click.
    const std::string afterFirstChart = withGridPolls("(grid) ");
    const HeadlessRun chart = runHeadless(afterFirstChart, folder.path(), mouse);
    const int alp = starIndex(chart, "ALPUMA");
    const int x = chart.stars.starScreenX[alp];
    const int y = chart.stars.starScreenY[alp];
    // An off-chart star has -1 here, which would make the click position below meaningless.
    ASSERT_GT(x, 0);

    // The click is 12 pixels right of the star and 7 above it, about 14 away, so a crosshair left
    // at the click could not pass for one moved to the star.
    const HeadlessRun run = runHeadless(
        afterFirstChart + "click " + std::to_string(x + 12) + " " + std::to_string(y - 7),
        folder.path(), mouse);
    EXPECT_EQ(run.state.identifiedStar, alp);
    EXPECT_EQ(run.stars.starColour[alp], 10);
    EXPECT_EQ(run.state.crossX, x);
    EXPECT_EQ(run.state.crossY, y);
    EXPECT_EQ(run.state.mouseCursorState, 1);
    EXPECT_EQ(run.state.crossDrawn, 0) << "the pointer stands in for the cross";
    EXPECT_EQ(textAt(run, 43, 1, 16), "ALPUMA Dubhe RA=");
    // The chart was not replotted: every star keeps its position.
    for (int i = 1; i <= run.stars.starCount; ++i)
        EXPECT_EQ(run.stars.starScreenX[i], chart.stars.starScreenX[i]) << i;

    // A press below the chart, on the status row, still finds the nearest star.
    const HeadlessRun below = runHeadless(afterFirstChart + "click 400 349", folder.path(), mouse);
    // Which star is nearest depends on the projection, so only a find of some kind is required.
    EXPECT_GT(below.state.identifiedStar, 0);
}

}  // namespace
}  // namespace caelomap::testing
