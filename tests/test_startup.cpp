// Start-up, restart and F5: the fixed texts and geometry, the home field
// beside the first chart's Ursa Major centre, a restart that keeps the
// catalogue and the mouse state, the field prompts, and the page selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart_fixture.h"
#include "control/command_loop.h"
#include "control/startup.h"
#include "core/program.h"
#include "fake_backend.h"
#include "furniture/pages.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "print/printers.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

TEST(StartUp, FixedTextsGeometryAndTheHomeField) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run("");
    const ChartState& s = run.state;
    EXPECT_EQ(s.programTitle, "CAELOMAP");
    EXPECT_EQ(s.versionText, "8911 ");
    EXPECT_EQ(s.machineText, "Z-248/IBM-AT with EGA");
    EXPECT_EQ(s.starFileName, "CAELOMAP.DAT");
    EXPECT_EQ(s.nameFileName, "CAELOMAP.NAM");
    EXPECT_EQ(s.constFileName, "CAELOMAP.CON");
    EXPECT_EQ(s.figureFileName, "CAELOMAP.LIN");
    EXPECT_EQ(s.catalogueLoaded, -1.0f);
    for (const std::string& credit : {s.creditLine1, s.creditLine2}) {
        EXPECT_FALSE(credit.empty());
        EXPECT_LT(credit.size(), 80u) << credit;
    }
    EXPECT_NE((s.creditLine1 + s.creditLine2).find("Yale Bright Star Catalogue"),
              std::string::npos);
    EXPECT_NE((s.creditLine1 + s.creditLine2).find("IAU Catalog of Star Names (WGSN)"),
              std::string::npos);

    EXPECT_EQ(s.screenWidth, 640.0f);
    EXPECT_EQ(s.plotHeight, 335.0f);
    EXPECT_EQ(s.centreY, 167.5f);
    EXPECT_EQ(s.crossHomeX, 320);
    EXPECT_EQ(s.crossHomeY, 168) << "167.5 rounds to the even neighbour";
    EXPECT_EQ(s.statusRow, 43);
    EXPECT_EQ(s.degToRad, 3.1415927f / 180.0f);

    // The home field is the default one; the first chart stands on Ursa Major.
    EXPECT_EQ(s.homeRaHours, 11.15f);
    EXPECT_EQ(s.homeDecDeg, 50.68f);
    EXPECT_EQ(s.homeWidthDeg, 120.0f);
    // The chart opens on Ursa Major while the home field keeps a right ascension of its own, so
    // the two must differ here; F5 later writes both.
    EXPECT_NE(s.centreRaHours, s.homeRaHours);
    EXPECT_EQ(s.gridOn, 1);
    EXPECT_EQ(s.magLimitCode, 60);
    EXPECT_EQ(s.navMode, 1);
    EXPECT_EQ(s.colourSlotConst[1], "UMA");
    // A free slot holds three spaces, the width of a constellation code such as UMA, and not an
    // empty string.
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(s.colourSlotConst[k], "   ") << k;
    EXPECT_EQ(run.palette[6], 6);
    EXPECT_EQ(run.palette[8], 37);
    EXPECT_EQ(sky.run("", true).state.navMode, -1) << "PAN with the mouse";
}

// The whole program on the test backend, started before the test goes on.
struct StartedProgram : SkyProgram<> {
    explicit StartedProgram(const SkyFolder& sky, bool pointer) : SkyProgram(sky, pointer) {
        // With the flag off, an empty queue reads as no key instead of ending the session, so
        // startProgram can finish. It goes back on before the test's own keys are queued, or a
        // list without Q would leave commandLoop with nothing to stop it.
        backend.endWhenEmpty = false;  // the first chart's grid finds no keys
        startProgram(p);
        backend.endWhenEmpty = true;
    }
    // Runs the command loop over `keys`; true when it ended by Q.
    bool runKeys(std::initializer_list<KeyToken> keys) {
        backend.queueKeys(keys);
        // Running out of keys arrives as SessionEnded and is an ordinary way to stop.
        // quitRequested then stays false, which is how the caller tells this case from Q.
        try {
            commandLoop(p);
        } catch (const SessionEnded&) {}
        return p.quitRequested;
    }
};

TEST(StartUp, AltF1RestartsWithoutReadingTheFilesAndKeepsTheMouseState) {
    const SkyFolder sky;
    StartedProgram run(sky, true);
    const int stars = run.p.stars.starCount;
    ASSERT_GT(stars, 0);
    // The catalogue is gone: a restart that read it again would fail.
    for (const char* file : {"CAELOMAP.DAT", "CAELOMAP.NAM", "CAELOMAP.CON", "CAELOMAP.LIN"})
        std::filesystem::remove(sky.folder.path() / file);

    // Grid off, the mouse off, a star marked, the limit lowered, page 1 shown.
    ASSERT_FALSE(run.runKeys(
        {extendedKey(kScanF4), extendedKey(kScanAltF2), "S", extendedKey(kScanDel), "2"}));
    const Integer marked = run.p.state.identifiedStar;
    ASSERT_GT(marked, 0);
    const Integer cursorState = run.p.state.mouseCursorState;
    const int beeps = run.backend.beeps;

    run.backend.queueKeys({extendedKey(kScanAltF1)});
    // An empty token is a poll that finds no key. The restarted chart has its grid on again and
    // polls while drawing it, so kGridPolls of them stand between Alt-F1 and Q; otherwise the grid
    // could take the Q meant for the command loop.
    for (int i = 0; i < kGridPolls; ++i) run.backend.queueKeys({""});
    EXPECT_TRUE(run.runKeys({"Q"}));

    const ChartState& s = run.p.state;
    const StarTable& t = run.p.stars;
    EXPECT_EQ(t.starCount, stars);
    EXPECT_EQ(s.mouseActive, 0) << "switched off before the restart";
    EXPECT_EQ(s.mouseCursorState, cursorState);
    EXPECT_EQ(s.navMode, 1);
    EXPECT_EQ(run.backend.beeps, beeps + 1) << "the first chart beeps again";
    EXPECT_EQ(s.firstPass, 0);
    EXPECT_EQ(s.drawMode, -1);
    EXPECT_EQ(s.gridOn, 1);
    EXPECT_EQ(s.magLimitCode, 60);
    EXPECT_EQ(run.screen.activePage(), 0);
    EXPECT_EQ(run.screen.shownPage(), 0);
    EXPECT_EQ(s.colourSlot, 2);
    // Characters 4 to 6 of an id are the constellation: ALPUMA gives UMA and colour 14, other
    // constellations give 15. The marked star is checked by itself first because S had given it
    // another colour, which the restart has to undo.
    EXPECT_EQ(t.starColour[marked], t.starId[marked].substr(3) == "UMA" ? 14 : 15);
    for (int i = 1; i <= t.starCount; ++i)
        EXPECT_EQ(t.starColour[i], t.starId[i].substr(3) == "UMA" ? 14 : 15) << t.starId[i];
}

TEST(StartUp, F5EmptyEntriesStoreZeroAndTheWidthIsPlottedAsOneDegree) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run("F4 F5 Enter Enter Enter");
    const ChartState& s = run.state;
    EXPECT_EQ(s.centreRaHours, 0.0f);
    EXPECT_EQ(s.centreDecDeg, 0.0f);
    // The three bare Enters answer RA, DEC and WIDTH. A width of 0 is raised to 1 for plotting,
    // while homeWidthDeg below keeps the 0.
    EXPECT_EQ(s.fieldWidthDeg, 1.0f);
    EXPECT_EQ(s.homeRaHours, 0.0f);
    EXPECT_EQ(s.homeWidthDeg, 0.0f) << "the home field holds the value as typed";
    EXPECT_EQ(s.crossX, 320);
    EXPECT_EQ(s.crossY, 168);
}

TEST(StartUp, F5PromptsAtColumnTenAndResetsTheLimitAndTheModeButNotTheColours) {
    const SkyFolder sky;
    // The last Enter is left out on purpose: the run stops with 45 still being typed, so the three
    // prompts are on the screen to be read.
    const HeadlessRun typing = sky.run(kGridOff + "F5 7.5 Enter -1 Enter 45");
    // Each prompt is padded to 43 characters, so the entries line up at column 10 + 43 = 53. That
    // is the column where the loop below looks for two cells of colour 6.
    EXPECT_EQ(textAt(typing, 21, 10, 46), "Enter the RA of the field center:          7.5");
    EXPECT_EQ(textAt(typing, 22, 10, 45), "Enter the DEC of the field center:         -1");
    EXPECT_EQ(textAt(typing, 23, 10, 45), "Enter the WIDTH of the field in degrees:   45");
    for (int row = 21; row <= 23; ++row)
        EXPECT_EQ(coloursAt(typing, row, 53, 2), "66") << "row " << row;

    const HeadlessRun run = sky.run("F4 Del F2 S F5 6 Enter 20 Enter 80 Enter");
    const ChartState& s = run.state;
    EXPECT_EQ(s.magLimitCode, 60);
    EXPECT_EQ(s.navMode, 1);
    EXPECT_EQ(s.centreRaHours, 6.0f);
    EXPECT_EQ(s.homeDecDeg, 20.0f);
    EXPECT_EQ(s.fieldWidthDeg, 80.0f);
    ASSERT_GT(s.identifiedStar, 0);
    // Colour 10 is the mark S gave the star. It outlives F5, whereas a restart with Alt-F1 paints
    // the star 14 or 15 again.
    EXPECT_EQ(run.stars.starColour[s.identifiedStar], 10);
    EXPECT_EQ(s.colourSlotConst[1], "UMA");
    EXPECT_EQ(s.colourSlot, 2);
}

TEST(StartUp, PagesAndPalette) {
    ChartProgram c;
    // Both entries are first moved away from 37 and 6, so finding those values after the flip
    // shows that changing pages sets the palette again.
    c.screen.setPaletteEntry(8, 52);
    c.screen.setPaletteEntry(6, 20);
    flipPage(c.p);
    EXPECT_EQ(c.p.state.pageFlag, 1);
    EXPECT_EQ(c.screen.activePage(), 1);
    EXPECT_EQ(c.screen.shownPage(), 1);
    EXPECT_EQ(c.screen.paletteEntry(8), 37);
    EXPECT_EQ(c.screen.paletteEntry(6), 6);
    flipPage(c.p);
    EXPECT_EQ(c.p.state.pageFlag, 0);
    EXPECT_EQ(c.screen.shownPage(), 0);

    // The two page fields may disagree: drawing goes to page 1 while page 0 stays in view.
    // flipPage moves both together, so this state is set by hand and handed to selectPages.
    c.p.state.pageFlag = 1;
    c.p.state.visualPage = 0;
    c.screen.setPaletteEntry(8, 52);
    selectPages(c.p);
    EXPECT_EQ(c.screen.activePage(), 1);
    EXPECT_EQ(c.screen.shownPage(), 0);
    EXPECT_EQ(c.screen.paletteEntry(8), 37);
}

}  // namespace
}  // namespace caelomap::testing
