// The command loop through the real program: the PAN steps and zoom, the
// CURSOR-mode crosshair and its limits, Del, Home, F2, Alt-F2, F6, W, Z,
// S followed by Enter or R, the page keys and Q.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "core/program.h"
#include "fake_backend.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "platform/machine/text_decoder.h"
#include "print/printers.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

// A blank follows the last word too, so more keys can be appended directly: repeated("Left", 2)
// gives "Left Left ". A count of zero or less gives an empty string.
std::string repeated(const std::string& word, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += word + " ";
    return keys;
}

// The step depends on the width in four bands: from 91 degrees up it is 1 h and 10 degrees, from
// 61 it is 0.5 h and 5, from 31 it is 0.25 h and 2.5, and below that 0.1 h and 1. Right adds to
// the right ascension and Up takes from the declination, so width 91 leads from 12 h, +10 to 13 h,
// 0.
TEST(CommandLoop, PanStepsFollowTheFieldWidth) {
    struct Case {
        const char* width;
        float ra, dec;  // after Right and Up from 12 h, +10 degrees
    };
    // The widths come in pairs around each limit, 91 with 90.99 and so on, so moving a limit or
    // swapping >= for > fails a case.
    const std::vector<Case> cases{
        {"91", 13.0f, 0.0f},     {"90.99", 12.5f, 5.0f}, {"61", 12.5f, 5.0f},
        {"60.99", 12.25f, 7.5f}, {"31", 12.25f, 7.5f},   {"30.99", 12.1f, 9.0f},
    };
    const SkyFolder sky;
    for (const Case& c : cases) {
        // F5 leaves CURSOR mode without the mouse; F2 switches to PAN.
        const HeadlessRun run =
            sky.run(kGridOff + "F5 12 Enter 10 Enter " + c.width + " Enter F2 Right Up");
        // The tolerant comparison is needed because sums such as 12 + 0.1 have no exact float
        // value. The plotted value below is compared exactly, since it must be the same number as
        // the centre.
        EXPECT_FLOAT_EQ(run.state.centreRaHours, c.ra) << c.width;
        EXPECT_FLOAT_EQ(run.state.centreDecDeg, c.dec) << c.width;
        EXPECT_EQ(run.state.plottedRaHours, run.state.centreRaHours) << "replotted";
    }
}

TEST(CommandLoop, PgUpAndPgDnZoomInPanModeAndIdentifyInCursorMode) {
    const SkyFolder sky;
    // From the starting width of 120 degrees, PgUp gives 120 x 2 / 3 = 80 and PgDn gives 120 x 1.5
    // = 180.
    EXPECT_EQ(sky.run(kGridOff + "F2 PgUp").state.fieldWidthDeg, 80.0f);
    EXPECT_EQ(sky.run(kGridOff + "F2 PgDn").state.fieldWidthDeg, 180.0f);
    // 300 x 1.5 = 450, plotted as 360.
    EXPECT_EQ(sky.run(kGridOff + "F5 0 Enter 0 Enter 300 Enter F2 PgDn").state.fieldWidthDeg,
              360.0f);
    // Two thirds are taken as twice the width over three, rounded once:
    // 66.6666641, where two thirds times 100 would give 66.6666718.
    const volatile float hundred = 100.0f;
    EXPECT_EQ(sky.run(kGridOff + "F5 0 Enter 0 Enter 100 Enter F2 PgUp").state.fieldWidthDeg,
              2.0f * hundred / 3.0f);
    // This guards the check above: if both orders of arithmetic gave the same float here, that
    // check could not tell them apart. The volatile operand keeps the compiler from folding the
    // expressions beforehand.
    EXPECT_NE(2.0f * hundred / 3.0f, (2.0f / 3.0f) * hundred);
    // The arrow keys always pan with the mouse in use.
    const HeadlessRun mouse = sky.run(kGridOff + "PgUp Right", true);
    // No F2 was sent, yet PgUp zoomed instead of identifying a star.
    EXPECT_EQ(mouse.state.fieldWidthDeg, 80.0f);
    EXPECT_EQ(mouse.state.identifiedStar, 0);

    // Without F2 the program is still in CURSOR mode, so the width must stay at 120 and a star
    // number above 0 must be set.
    for (const char* key : {"PgUp", "PgDn"}) {
        const HeadlessRun cursor = sky.run(kGridOff + key);
        EXPECT_EQ(cursor.state.fieldWidthDeg, 120.0f) << key;
        EXPECT_GT(cursor.state.identifiedStar, 0) << key;
    }
}

// Beyond the keys, with the mouse: the wheel zooms about the star under the
// pointer, which becomes the centre; a drag moves the sky with the pointer.
TEST(CommandLoop, TheWheelZoomsAboutThePointerAndADragMovesTheSkyWithIt) {
    const SkyFolder sky;
    const HeadlessRun first = sky.run(kGridOff, true);
    // The stars on the chart nearest to (220, 110) and to the centre.
    const auto nearest = [&first](int px, int py) {
        int found = -1;
        // Larger than any squared distance on a 640 x 350 screen, which is at most 639 x 639 + 349
        // x 349 = 530122, so the first star that qualifies replaces it.
        long best = 1L << 30;
        for (std::size_t k = 0; k < first.stars.starScreenX.size(); ++k) {
            const long dx = first.stars.starScreenX[k] - px;
            const long dy = first.stars.starScreenY[k] - py;
            // Entries with a screen x of 0 or less are passed over as not on the chart. The strict
            // comparison keeps the lower index when two stars are equally near.
            if (first.stars.starScreenX[k] > 0 && dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                found = static_cast<int>(k);
            }
        }
        return found;
    };
    const int dubhe = nearest(220, 110);
    const int middle = nearest(320, 167);
    // This must stop the test, not just report: both indices are used as subscripts right below,
    // and -1 would read outside the vectors. Two different stars are needed so that the last drag
    // really tests another place.
    ASSERT_TRUE(dubhe >= 0 && middle >= 0 && dubhe != middle);
    const int x = first.stars.starScreenX[dubhe];
    const int y = first.stars.starScreenY[dubhe];
    const int mx = first.stars.starScreenX[middle];
    const int my = first.stars.starScreenY[middle];
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    struct Case {
        std::string keys;
        float width;
        int star;          // this star
        int starX, starY;  // is here after it, give or take `slack` pixels
        int slack;
    };
    // Two wheel steps must equal two zooms in a row, 120 to 80 to about 53.33. The width is
    // written out in that order because it is compared exactly. The wheel cases expect the star at
    // the centre, while the drags expect it at the release point with the width unchanged, even
    // for a move of one pixel.
    const Case cases[] = {
        {"wheel " + at + " 1", 80.0f, dubhe, 320, 167, 1},
        {"wheel " + at + " -1", 180.0f, dubhe, 320, 167, 1},
        {"wheel " + at + " 2", 2.0f * (2.0f * 120.0f / 3.0f) / 3.0f, dubhe, 320, 167, 1},
        // The sky under the press comes to where the button was let go.
        {"drag " + at + " 300 200", 120.0f, dubhe, 300, 200, 1},
        {"drag " + at + " " + std::to_string(x + 1) + " " + std::to_string(y), 120.0f, dubhe, x + 1,
         y, 1},
        {"drag " + std::to_string(mx) + " " + std::to_string(my) + " " + std::to_string(mx - 60) +
             " " + std::to_string(my + 40),
         120.0f, middle, mx - 60, my + 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const HeadlessRun run = sky.run(kGridOff + c.keys, true);
        EXPECT_EQ(run.state.fieldWidthDeg, c.width);
        EXPECT_EQ(run.state.identifiedStar, 0) << "a drag is not a press";
        EXPECT_NEAR(run.stars.starScreenX[c.star], c.starX, c.slack);
        EXPECT_NEAR(run.stars.starScreenY[c.star], c.starY, c.slack);
    }
    // A long drag across the chart still moves the field.
    const HeadlessRun far = sky.run(
        kGridOff + "drag " + std::to_string(mx) + " " + std::to_string(my) + " 500 60", true);
    EXPECT_NE(far.state.centreDecDeg, first.state.centreDecDeg);
    EXPECT_EQ(far.state.plottedDecDeg, far.state.centreDecDeg) << "replotted";
    // A press without movement still identifies; without the mouse the
    // gestures do nothing.
    EXPECT_EQ(sky.run(kGridOff + "click " + at, true).state.identifiedStar, dubhe);
    // The same gestures as above, but run without the mouse: neither the zoom nor the drag may
    // leave a trace in the state.
    const HeadlessRun keysOnly = sky.run(kGridOff + "wheel " + at + " 1 drag " + at + " 0 0");
    EXPECT_EQ(keysOnly.state.fieldWidthDeg, 120.0f);
    EXPECT_EQ(keysOnly.state.centreRaHours, first.state.centreRaHours);
}

// The cross starts at (320, 168) and moves one pixel per press, so three Lefts give x = 317. 330
// Rights would reach 650 but stop at 639, and 180 Downs would reach 348 but stop at 334, the
// chart's last row. A whole cross has 20 red pixels; at an edge it loses one arm of 5. Counting
// over the whole screen also catches a cross left behind at an earlier position.
TEST(CommandLoop, TheKeyboardCrosshairStopsAtTheChartEdges) {
    struct Case {
        const char* key;
        int presses;
        int x, y;
        int redPixels;  // fewer where an arm reaches past the screen's edge or the chart's foot
    };
    const std::vector<Case> cases{
        {"Left", 330, 0, 168, 15},   {"Right", 330, 639, 168, 15}, {"Up", 180, 320, 0, 15},
        {"Down", 180, 320, 334, 15}, {"Left", 3, 317, 168, 20},    {"Down", 2, 320, 170, 20},
    };
    const SkyFolder sky;
    const float startRa = sky.run(kGridOff).state.centreRaHours;
    for (const Case& c : cases) {
        const HeadlessRun run = sky.run(kGridOff + repeated(c.key, c.presses));
        EXPECT_EQ(run.state.crossX, c.x) << c.key << " " << c.presses;
        EXPECT_EQ(run.state.crossY, c.y) << c.key << " " << c.presses;
        EXPECT_EQ(run.state.crossDrawn, 1);
        EXPECT_EQ(run.state.centreRaHours, startRa) << "no pan";
        // The cross stands where the state says, drawn once.
        EXPECT_EQ(countPixels(run, 0, 12, 0, 0, 639, 349), c.redPixels)
            << c.key << " " << c.presses;
    }
}

TEST(CommandLoop, DelLowersTheLimitBy10AndWrapsFrom30To70) {
    const SkyFolder sky;
    // The limit after one, two, three and four presses. The third would lower 40 to 30 and gives
    // 70 instead; the fourth carries on from there to 60.
    const std::vector<int> limits{50, 40, 70, 60};
    for (std::size_t presses = 1; presses <= limits.size(); ++presses) {
        const HeadlessRun run = sky.run(kGridOff + repeated("Del", static_cast<int>(presses)));
        EXPECT_EQ(run.state.magLimitCode, limits[presses - 1]) << presses;
    }
}

TEST(CommandLoop, HomeRestoresTheHomeFieldInBothModes) {
    const SkyFolder sky;
    // The first sequence moves the crosshair in CURSOR mode; the second shifts the centre and the
    // width in PAN mode. Home has to undo both kinds of change.
    for (const char* moves : {"Left Left Up", "F2 Right Down PgUp"}) {
        const HeadlessRun run = sky.run(kGridOff + moves + " Home");
        EXPECT_EQ(run.state.centreRaHours, 11.15f) << moves;
        EXPECT_EQ(run.state.centreDecDeg, 50.68f) << moves;
        EXPECT_EQ(run.state.fieldWidthDeg, 120.0f) << moves;
        EXPECT_EQ(run.state.plottedRaHours, 11.15f) << moves;
        EXPECT_EQ(run.state.crossX, 320) << moves;
        EXPECT_EQ(run.state.crossY, 168) << moves;
    }
}

// A navMode of 1 is CURSOR and -1 is PAN. With the mouse the mode is already -1, so a toggle by F2
// would show up as 1.
TEST(CommandLoop, F2TogglesTheModeOnlyWithoutTheMouse) {
    const SkyFolder sky;
    EXPECT_EQ(sky.run(kGridOff + "F2").state.navMode, -1);
    EXPECT_EQ(sky.run(kGridOff + "F2 F2").state.navMode, 1);
    const HeadlessRun mouse = sky.run(kGridOff + "F2", true);
    EXPECT_EQ(mouse.state.navMode, -1);
    EXPECT_EQ(mouse.state.mouseActive, 1);
}

// A run of the whole program on the test backend, which notes the status
// row each time the display beeps.
class BeepWatcher : public FakeBackend {
public:
    using FakeBackend::FakeBackend;
    // The row is copied at the moment of the beep because the repaint that follows wipes the
    // message. The base call comes first and keeps the ordinary beep handling, including the count
    // the test reads.
    void beep() override {
        FakeBackend::beep();
        rowsAtBeep.push_back(decodedTextRow(*screen, screen->activePage(), 43));
    }
    // Not owned, and null until the test sets it. beep() uses it unchecked, so it must be set
    // before the program runs.
    const ScreenServices* screen = nullptr;
    std::vector<std::string> rowsAtBeep;
};

TEST(CommandLoop, AltF2WithoutADriverSaysSoBeepsOnceAndKeepsTheMode) {
    const SkyFolder sky;
    SkyProgram<BeepWatcher> run(sky);
    BeepWatcher& backend = run.backend;
    backend.screen = &run.screen;
    Program& p = run.p;
    for (int i = 0; i < kGridPolls; ++i) backend.queueKeys({""});
    // F2 chooses PAN before Alt-F2 is tried. Otherwise a failed Alt-F2 that reset the mode to
    // CURSOR would go unnoticed.
    backend.queueKeys({extendedKey(kScanF4), extendedKey(kScanF2), extendedKey(kScanAltF2)});
    std::ostringstream errors;
    EXPECT_EQ(runProgram(p, errors), 0) << errors.str();

    // Stops the test on a wrong count, since entry 1 of rowsAtBeep is read next.
    ASSERT_EQ(backend.beeps, 2);  // the first chart's, then Alt-F2's
    // The message has 19 characters; the twentieth, a blank, shows that nothing follows directly.
    EXPECT_EQ(backend.rowsAtBeep[1].substr(0, 20), "MOUSE NOT AVAILABLE ");
    EXPECT_EQ(p.state.mouseActive, 0);
    EXPECT_EQ(p.state.navMode, -1) << "PAN chosen with F2 stays";
    // The repaint that follows clears the message away.
    const std::string text = decodeTextGrid(run.screen, 0);
    EXPECT_EQ(text.find("MOUSE NOT AVAILABLE"), std::string::npos);
}

TEST(CommandLoop, AltF2SwitchesAPresentMouseOffAndOnAgain) {
    const SkyFolder sky;
    const HeadlessRun off = sky.run(kGridOff + "Alt-F2", true);
    EXPECT_EQ(off.state.mouseActive, 0);
    EXPECT_EQ(off.state.navMode, 1);
    EXPECT_EQ(off.state.crossDrawn, 1) << "the keyboard crosshair is back";
    const HeadlessRun on = sky.run(kGridOff + "Alt-F2 Alt-F2", true);
    EXPECT_EQ(on.state.mouseActive, 1);
    EXPECT_EQ(on.state.navMode, -1);
    // Comparing the two runs shows that switching the mouse back on adds no beep, whatever the
    // number before it.
    EXPECT_EQ(on.beeps, off.beeps);
}

TEST(CommandLoop, ZWhitensEveryStarAndEmptiesTheSlotsButKeepsTheSlotCounter) {
    const SkyFolder sky;
    const HeadlessRun cleared = sky.run(kGridOff + "F9 ORI Z");
    // Slots are numbered from 1. ORI took slot 2, so the counter points at 3, and Z must leave it
    // there.
    EXPECT_EQ(cleared.state.colourSlot, 3);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(cleared.state.colourSlotConst[k], "   ") << k;
    for (int i = 1; i <= cleared.stars.starCount; ++i)
        EXPECT_EQ(cleared.stars.starColour[i], 15) << i;
    // Six slots of four columns each, three letters and a blank, start at column 41.
    EXPECT_EQ(textAt(cleared, 43, 41, 24), std::string(24, ' '));

    // The next F9 continues with slot 3's colour, 12.
    const HeadlessRun next = sky.run(kGridOff + "F9 ORI Z F9 CAS");
    // A counter reset by Z would have put CAS into slot 1. ORI stays white because its slot was
    // emptied.
    EXPECT_EQ(next.state.colourSlotConst[3], "CAS");
    EXPECT_EQ(next.stars.starColour[starIndex(next, "ALPCAS")], 12);
    EXPECT_EQ(next.stars.starColour[starIndex(next, "ALPORI")], 15);
}

TEST(CommandLoop, AfterSEnterRepaintsTheOldChartWhileRReplotsOnTheStar) {
    const SkyFolder sky;
    const HeadlessRun chart = sky.run(kGridOff);
    const HeadlessRun found = sky.run(kGridOff + "S");
    const int k = found.state.identifiedStar;
    ASSERT_GT(k, 0);
    // If the star already stood at the chart's centre, a repaint and a replot would put it in the
    // same place and the test would prove nothing.
    ASSERT_FALSE(chart.stars.starScreenX[k] == 320 && chart.stars.starScreenY[k] == 168);
    // S alone already moves the centre to the star, but not the plotted field. That is why Enter
    // can still repaint the old chart, while R plots with the centre S has set.
    EXPECT_EQ(found.state.centreRaHours, found.stars.starRa[k] / 0.261845f);

    const HeadlessRun repainted = sky.run(kGridOff + "S Enter");
    EXPECT_EQ(repainted.stars.starScreenX, chart.stars.starScreenX);
    EXPECT_EQ(repainted.stars.starScreenY, chart.stars.starScreenY);
    EXPECT_EQ(repainted.state.plottedRaHours, chart.state.plottedRaHours);
    EXPECT_EQ(repainted.stars.starColour[k], 10);

    const HeadlessRun replotted = sky.run(kGridOff + "s R");  // either case
    EXPECT_EQ(replotted.stars.starScreenX[k], 320);
    EXPECT_EQ(replotted.stars.starScreenY[k], 168);
    EXPECT_EQ(replotted.state.plottedRaHours, found.state.centreRaHours);
}

TEST(CommandLoop, F6TogglesDrawModeAndClosesTheOpenSegment) {
    const SkyFolder sky;
    const HeadlessRun on = sky.run(kGridOff + "F6 S");
    EXPECT_EQ(on.state.drawMode, 1);
    // With draw mode on, S starts a segment at the crosshair. The second F6 puts lineStartX back
    // to -1, which no screen column can have, to mark that no segment is open.
    EXPECT_EQ(on.state.lineStartX, on.state.crossX);
    const HeadlessRun off = sky.run(kGridOff + "F6 S F6");
    EXPECT_EQ(off.state.drawMode, -1);
    EXPECT_EQ(off.state.lineStartX, -1);
}

TEST(CommandLoop, WAsksForTheWidthOnTheStatusRow) {
    const SkyFolder sky;
    const HeadlessRun typing = sky.run(kGridOff + "W 4");
    EXPECT_EQ(textAt(typing, 43, 1, 31), "Enter the WIDTH (degrees):   4 ");
    // The prompt fills 29 columns in colour 10. The typed 4 lands in column 30 in colour 15, the F
    // in the expected marks.
    EXPECT_EQ(coloursAt(typing, 43, 1, 30), marksFor("Enter the WIDTH (degrees):   ", 10) + "F");
    const HeadlessRun done = sky.run(kGridOff + "w 45 Enter");
    EXPECT_EQ(done.state.fieldWidthDeg, 45.0f);
    EXPECT_EQ(done.state.plottedRaHours, done.state.centreRaHours);
}

TEST(CommandLoop, SpaceRestoresTheSlotRowAndThePageKeysShowOnePage) {
    const SkyFolder sky;
    const HeadlessRun space = sky.run(kGridOff + "F3 Space");
    EXPECT_EQ(textAt(space, 43, 1, 40), std::string(40, ' '));
    EXPECT_EQ(textAt(space, 43, 41, 4), "UMA ");

    // The keys count pages from 1 and the program from 0, so key 2 shows page 1. Both the shown
    // and the active page change, while pageFlag and visualPage stay 0.
    const HeadlessRun page1 = sky.run(kGridOff + "2");
    EXPECT_EQ(page1.shownPage, 1);
    EXPECT_EQ(page1.activePage, 1);
    EXPECT_EQ(page1.state.pageFlag, 0);
    EXPECT_EQ(page1.state.visualPage, 0);
    EXPECT_EQ(page1.palette[6], 6);
    EXPECT_EQ(page1.palette[8], 37);
    const HeadlessRun page0 = sky.run(kGridOff + "2 1");
    EXPECT_EQ(page0.shownPage, 0);
    EXPECT_EQ(page0.activePage, 0);
}

TEST(CommandLoop, QEndsTheRunWithTheCrosshairHidden) {
    const SkyFolder sky;
    for (const char* quit : {"Q", "q"}) {
        const HeadlessRun run = sky.run(kGridOff + quit + " F3 S");
        EXPECT_EQ(run.exitStatus, 0);
        // F3 and S are still queued behind Q; reading either would raise the number of polls.
        EXPECT_EQ(run.keyPolls, kGridPolls + 2) << "nothing after Q is read";
        EXPECT_EQ(run.state.crossDrawn, 0);
        // The count stops at row 334, the lowest the crosshair can reach, so it covers the chart
        // without the rows below it.
        EXPECT_EQ(countPixels(run, 0, 12, 0, 0, 639, 334), 0);
    }
}

}  // namespace
}  // namespace caelomap::testing
