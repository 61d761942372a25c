// Constellation selection through the real program: the slot cycle and its
// evictions, F10's single-colour mode, the prompt's keys, the list pages,
// and the re-centring on a constellation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "sky_fixture.h"

namespace caelomap::testing {
namespace {

using Slots = std::array<std::string, 6>;

Slots slotsOf(const HeadlessRun& run) {
    Slots slots;
    for (int k = 1; k <= 6; ++k) slots[k - 1] = run.state.colourSlotConst[k];
    return slots;
}

// Every star of constellation `abbreviation` has colour `colour`.
void expectConstellationColour(const HeadlessRun& run, const std::string& abbreviation,
                               int colour) {
    int stars = 0;
    for (int k = 1; k <= run.stars.starCount; ++k) {
        if (run.stars.starId[k].substr(3, 3) != abbreviation) continue;
        ++stars;
        EXPECT_EQ(run.stars.starColour[k], colour) << run.stars.starId[k];
    }
    EXPECT_GT(stars, 0) << abbreviation;
}

// Distance between two right ascensions on the 24-hour circle.
double raDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 24.0);
    return std::min(d, 24.0 - d);
}

const std::string E = "   ";

TEST(ConstellationSlots, SevenApplicationsCycleThroughTheSlotsWithEvictions) {
    const SkyFolder sky;
    struct Step {
        std::string keys;
        Slots slots;
        int nextSlot;
    };
    const std::vector<Step> steps{
        {"F9 ORI (grid)", {"UMA", "ORI", E, E, E, E}, 3},
        {"F9 CAS (grid)", {"UMA", "ORI", "CAS", E, E, E}, 4},
        {"F9 LEO (grid)", {"UMA", "ORI", "CAS", "LEO", E, E}, 5},
        {"F9 CYG (grid)", {"UMA", "ORI", "CAS", "LEO", "CYG", E}, 6},
        {"F9 LYR (grid)", {"UMA", "ORI", "CAS", "LEO", "CYG", "LYR"}, 1},
        {"F9 TAU (grid)", {"TAU", "ORI", "CAS", "LEO", "CYG", "LYR"}, 2},
        {"F9 PSC (grid)", {"TAU", "PSC", "CAS", "LEO", "CYG", "LYR"}, 3},
    };
    std::string keys;
    HeadlessRun run;
    for (const Step& step : steps) {
        keys += step.keys + " ";
        run = sky.run(keys);
        EXPECT_EQ(slotsOf(run), step.slots) << keys;
        EXPECT_EQ(run.state.colourSlot, step.nextSlot) << keys;
    }
    // The sixth application took yellow from Ursa Major, the seventh took
    // colour 13 from Orion.
    expectConstellationColour(run, "UMA", 15);
    expectConstellationColour(run, "ORI", 15);
    expectConstellationColour(run, "TAU", 14);
    expectConstellationColour(run, "PSC", 13);
    expectConstellationColour(run, "CAS", 12);
    expectConstellationColour(run, "LEO", 11);
    expectConstellationColour(run, "CYG", 10);
    expectConstellationColour(run, "LYR", 9);
    EXPECT_EQ(textAt(run, 43, 41, 24), "TAU PSC CAS LEO CYG LYR ");
    EXPECT_EQ(coloursAt(run, 43, 41, 24), "EEE.DDD.CCC.BBB.AAA.999.");
    // After the redraw the command loop named the last constellation.
    EXPECT_EQ(textAt(run, 43, 1, 11), "PSC Pisces*");
    EXPECT_EQ(coloursAt(run, 43, 1, 11), "222.2222222");
    EXPECT_EQ(run.state.constNameToShow, 0);
}

TEST(ConstellationSlots, TheSameConstellationAgainMovesToTheNextSlot) {
    const SkyFolder sky;
    const HeadlessRun twice = sky.run("F9 ORI (grid) F9 ORI (grid)");
    EXPECT_EQ(slotsOf(twice), (Slots{"UMA", E, "ORI", E, E, E}));
    EXPECT_EQ(twice.state.colourSlot, 4);
    expectConstellationColour(twice, "ORI", 12);

    // Taurus leaves slot 1 for slot 2, whose Orion turns white.
    const HeadlessRun moved = sky.run(
        "F9 ORI (grid) F9 CAS (grid) F9 LEO (grid) F9 CYG (grid) F9 LYR (grid) F9 TAU (grid) "
        "F9 TAU (grid)");
    EXPECT_EQ(slotsOf(moved), (Slots{E, "TAU", "CAS", "LEO", "CYG", "LYR"}));
    expectConstellationColour(moved, "TAU", 13);
    expectConstellationColour(moved, "ORI", 15);
    expectConstellationColour(moved, "UMA", 15);
}

TEST(ConstellationSlots, F10WithoutMatchWhitensEveryStarAndKeepsTheSlotRow) {
    const SkyFolder sky;
    const HeadlessRun listed = sky.run("F9 ORI (grid) F10 XYZ");
    // The failure beeps twice (after the first chart's beep) and shows the list.
    EXPECT_EQ(listed.beeps, 3);
    EXPECT_EQ(textAt(listed, 3, 1, 14), "CAS Cassiopeia");
    EXPECT_EQ(listed.state.selectedConst, "");

    const HeadlessRun run = sky.run("F9 ORI (grid) F10 XYZ Esc (grid)");
    for (int k = 1; k <= run.stars.starCount; ++k) EXPECT_EQ(run.stars.starColour[k], 15) << k;
    EXPECT_EQ(slotsOf(run), (Slots{"UMA", "ORI", E, E, E, E}));
    EXPECT_EQ(run.state.colourSlot, 0);
    EXPECT_EQ(textAt(run, 43, 41, 8), "UMA ORI ");
    // Esc repainted the chart from the stored positions: the border is back.
    EXPECT_EQ(run.pixel(0, 0), 15);
}

TEST(ConstellationSlots, F10CancelledLeavesSingleColourModeForTheNextKey) {
    const SkyFolder sky;
    const HeadlessRun start = sky.run("");
    const HeadlessRun cancelled = sky.run("F10 Esc (grid)");
    EXPECT_EQ(cancelled.state.colourSlot, 0);
    expectConstellationColour(cancelled, "UMA", 14);  // colours change only when applied

    const HeadlessRun echo = sky.run("F10 Esc (grid) F7 O");
    EXPECT_EQ(textAt(echo, 43, 1, 23), "Enter Name or RETURN: O");
    EXPECT_EQ(coloursAt(echo, 43, 23, 1), "E");

    const HeadlessRun f9 = sky.run("F10 Esc (grid) F9 ORI (grid)");
    expectConstellationColour(f9, "ORI", 14);
    expectConstellationColour(f9, "UMA", 15);
    EXPECT_EQ(slotsOf(f9), (Slots{"ORI", E, E, E, E, E}));
    EXPECT_EQ(f9.state.colourSlot, 2);

    // F7 still keeps the field where it is.
    const HeadlessRun f7 = sky.run("F10 Esc (grid) F7 ORI");
    expectConstellationColour(f7, "ORI", 14);
    expectConstellationColour(f7, "UMA", 15);
    EXPECT_EQ(slotsOf(f7), (Slots{"ORI", E, E, E, E, E}));
    EXPECT_EQ(f7.state.centreRaHours, start.state.centreRaHours);
    EXPECT_EQ(f7.state.centreDecDeg, start.state.centreDecDeg);
}

TEST(ConstellationSlots, SlotFiveTakesGreenFromIdentifiedStars) {
    const SkyFolder sky;
    const HeadlessRun identified = sky.run("S F7 ORI F7 CAS F7 LEO");
    const int star = identified.state.identifiedStar;
    ASSERT_GT(star, 0);
    EXPECT_EQ(identified.stars.starColour[star], 10);

    const HeadlessRun run = sky.run("S F7 ORI F7 CAS F7 LEO F7 CYG");
    EXPECT_EQ(run.state.identifiedStar, star);
    EXPECT_EQ(run.stars.starColour[star], 15);
    expectConstellationColour(run, "CYG", 10);
}

bool nearAStar(const HeadlessRun& run, int x, int y) {
    for (int k = 1; k <= run.stars.starCount; ++k) {
        if (run.stars.starScreenX[k] < 0) continue;
        if (std::abs(run.stars.starScreenX[k] - x) <= 2 &&
            std::abs(run.stars.starScreenY[k] - y) <= 1)
            return true;
    }
    return false;
}

TEST(ConstellationF7, RepaintsInPlaceWithoutRecentringOrRedrawingTheGrid) {
    const SkyFolder sky;
    const HeadlessRun before = sky.run("");
    const HeadlessRun after = sky.run("F7 LYN");
    EXPECT_EQ(after.state.centreRaHours, before.state.centreRaHours);
    EXPECT_EQ(after.state.centreDecDeg, before.state.centreDecDeg);
    EXPECT_EQ(after.state.fieldWidthDeg, before.state.fieldWidthDeg);
    expectConstellationColour(after, "LYN", 13);

    // The chart was not cleared: the title is still over it, and only star
    // glyphs changed; every grid dot stands where it stood.
    EXPECT_EQ(textAt(after, 5, 21, 8), "CAELOMAP");
    int gridDots = 0;
    for (int y = 0; y < 335; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int was = before.pixel(x, y);
            if (was == 1 || was == 9) ++gridDots;
            if (x == 0 || x == 639 || y == 0 || y == 334) {
                // The repaint draws its border in white; star glyphs may cover it.
                if (!nearAStar(after, x, y)) {
                    EXPECT_EQ(after.pixel(x, y), 15) << x << "," << y;
                }
            } else if (was != after.pixel(x, y)) {
                EXPECT_TRUE(nearAStar(after, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(gridDots, 1000);
    for (const char* id : {"ALPLYN", "BETLYN"}) {
        const int k = starIndex(after, id);
        ASSERT_GE(after.stars.starScreenX[k], 0) << id;
        EXPECT_EQ(after.pixel(after.stars.starScreenX[k], after.stars.starScreenY[k]), 13) << id;
    }

    // After the list screen the whole chart is repainted: no title, the
    // repaint's white border, and still no re-centring.
    const HeadlessRun listed = sky.run("F7 Enter LYN (grid)");
    EXPECT_NE(textAt(listed, 5, 21, 8), "CAELOMAP");
    EXPECT_EQ(listed.pixel(0, 0), 15);
    EXPECT_EQ(before.pixel(0, 0), 7);
    EXPECT_EQ(listed.state.centreRaHours, before.state.centreRaHours);
    expectConstellationColour(listed, "LYN", 13);
}

TEST(ConstellationApplication, EveryApplicationRestoresTheMagnitudeLimit) {
    const SkyFolder sky;
    EXPECT_EQ(sky.run("Del (grid)").state.magLimitCode, 50);
    EXPECT_EQ(sky.run("Del (grid) F9 ORI (grid)").state.magLimitCode, 60);
    EXPECT_EQ(sky.run("Del (grid) Del (grid) F7 LYN").state.magLimitCode, 60);
    EXPECT_EQ(sky.run("Del (grid) Del (grid) F10 XYZ").state.magLimitCode, 60);
}

TEST(ConstellationPrompt, LettersBeforeAndAfterTheListCountTogether) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run("F9 o Enter ri (grid)");
    EXPECT_EQ(run.state.selectedConst, "ORI");
    EXPECT_EQ(run.state.colourSlotConst[2], "ORI");
    expectConstellationColour(run, "ORI", 13);
}

TEST(ConstellationPrompt, BackspaceErasesAndOtherKeysBeep) {
    const SkyFolder sky;
    const HeadlessRun erased = sky.run("F9 X Backspace");
    EXPECT_EQ(textAt(erased, 43, 1, 24), "Enter Name or RETURN:   ");
    EXPECT_EQ(erased.state.selectedConst, "");
    EXPECT_EQ(erased.beeps, 1);

    const HeadlessRun retyped = sky.run("F9 X Backspace ORI (grid)");
    EXPECT_EQ(retyped.state.colourSlotConst[2], "ORI");

    // Backspace with nothing typed, the space bar and a cursor key beep and add nothing.
    const HeadlessRun beeped = sky.run("F9 Backspace Space Up O");
    EXPECT_EQ(beeped.beeps, 4);
    EXPECT_EQ(beeped.state.selectedConst, "O");
    EXPECT_EQ(textAt(beeped, 43, 1, 24), "Enter Name or RETURN: O ");
}

// "C01 Name 01*" ... : odd lines carry the Ptolemaic mark.
std::vector<std::string> numberedConstellations(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "C%02d Name %02d%s", i, i, i % 2 ? "*" : "");
        lines.emplace_back(line);
    }
    return lines;
}

// Checks that `line` stands at (row, column) in the list's colours.
void expectListEntry(const HeadlessRun& run, int row, int column, const std::string& line,
                     int nameColour) {
    EXPECT_EQ(textAt(run, row, column, static_cast<int>(line.size())), line)
        << row << "," << column;
    std::string marks = marksFor(line.substr(0, 3), 6);
    const bool ptolemaic = line.back() == '*';
    marks += marksFor(line.substr(3, line.size() - 3 - (ptolemaic ? 1 : 0)), nameColour);
    if (ptolemaic) marks += "1";
    EXPECT_EQ(coloursAt(run, row, column, static_cast<int>(line.size())), marks) << line;
}

// Where entry n (from 1) of a full page stands: 18 in the first column, the
// first on row 3, then 17 in each further column on rows 6 to 22.
std::pair<int, int> listCell(int n) {
    if (n == 1) return {3, 1};
    if (n <= 18) return {n + 4, 1};
    const int c = (n - 19) / 17 + 1;
    const int r = (n - 19) % 17 + 2;
    return {r + 4, 25 * c + 1};
}

TEST(ConstellationList, PagesHold18Plus17Plus17EntriesAndWrapAfterTheLastLine) {
    const std::vector<std::string> lines = numberedConstellations(60);
    const SkyFolder sky(lines);
    const HeadlessRun first = sky.run("F9 Enter");
    for (int n = 1; n <= 52; ++n) {
        const auto [row, column] = listCell(n);
        expectListEntry(first, row, column, lines[n - 1], n == 1 ? 2 : 7);
    }
    EXPECT_EQ(textAt(first, 4, 1, 80), std::string(80, ' '));
    EXPECT_EQ(textAt(first, 23, 1, 80), std::string(80, ' '));
    EXPECT_EQ(textAt(first, 24, 1, 76),
              "Names marked with * are PTOLEMAIC constellations dating from Ancient Greece.");
    EXPECT_EQ(coloursAt(first, 24, 1, 20), marksFor("Names marked with ", 2) + "1.");
    const std::string prompt = "Enter 3-letter abbreviation or RETURN for more constellations: ";
    EXPECT_EQ(textAt(first, 27, 1, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(coloursAt(first, 27, 32, 6), "CCCCCC");

    const HeadlessRun second = sky.run("F9 Enter Enter");
    for (int n = 1; n <= 8; ++n) {
        const auto [row, column] = listCell(n);
        expectListEntry(second, row, column, lines[52 + n - 1], n == 1 ? 2 : 7);
    }
    EXPECT_EQ(textAt(second, 13, 1, 80), std::string(80, ' '));
    EXPECT_EQ(textAt(second, 6, 26, 3), "   ");

    const HeadlessRun third = sky.run("F9 Enter Enter Enter");
    expectListEntry(third, 3, 1, lines[0], 2);
}

// The record of the selection in progress lives in the program: whether the
// list is shown, and the next line it shows, which wraps to the first once
// the last line has been listed; a new prompt starts it afresh.
TEST(ConstellationList, TheProgramRecordsTheListAndItsNextLine) {
    const SkyFolder sky(numberedConstellations(60));
    struct Case {
        const char* keys;
        Integer shown;
        Integer next;
    };
    // clang-format off
    const Case kCases[] = {
        {"(grid) F9",                     0, 1},
        {"(grid) F9 Enter",               1, 53},
        {"(grid) F9 Enter Enter",         1, 1},
        {"(grid) F9 Enter Esc (grid) F9", 0, 1},
    };
    // clang-format on
    for (const auto& c : kCases) {
        ProgramRig<HeadlessBackend> run(sky.folder.path(), sky.folder.path() / "printer.out",
                                        parseKeyScript(withGridPolls(c.keys)).value(), false);
        std::ostringstream errors;
        EXPECT_EQ(runProgram(run.p, errors), 0) << errors.str();
        EXPECT_EQ(run.p.constellationPrompt.listShown, c.shown) << c.keys;
        EXPECT_EQ(run.p.constellationPrompt.listPosition, c.next) << c.keys;
    }
}

TEST(ConstellationList, APageEndingJustBeforeTheLastLineStillShowsIt) {
    const std::vector<std::string> lines = numberedConstellations(53);
    const SkyFolder sky(lines);
    expectListEntry(sky.run("F9 Enter Enter"), 3, 1, lines[52], 2);
    expectListEntry(sky.run("F9 Enter Enter Enter"), 3, 1, lines[0], 2);
}

TEST(ConstellationList, StarLinesStartNewPagesAndShortLinesShowWhatTheyHold) {
    const std::vector<std::string> lines{"*Northern", "AND Andromeda*", "CAS Cassiopeia*",
                                         "*Zodiac",   "ARI Aries*",     "TAU Taurus*",
                                         "*",         "ORI Orion*",     "XY"};
    const SkyFolder sky(lines);
    const HeadlessRun first = sky.run("F9 Enter");
    EXPECT_EQ(textAt(first, 3, 1, 9), "*Northern");
    EXPECT_EQ(coloursAt(first, 3, 1, 9), "666222222");
    expectListEntry(first, 6, 1, "AND Andromeda*", 7);
    expectListEntry(first, 7, 1, "CAS Cassiopeia*", 7);
    EXPECT_EQ(textAt(first, 8, 1, 7), "       ");

    const HeadlessRun second = sky.run("F9 Enter Enter");
    EXPECT_EQ(textAt(second, 3, 1, 7), "*Zodiac");
    expectListEntry(second, 6, 1, "ARI Aries*", 7);
    expectListEntry(second, 7, 1, "TAU Taurus*", 7);
    EXPECT_EQ(textAt(second, 8, 1, 3), "   ");

    const HeadlessRun third = sky.run("F9 Enter Enter Enter");
    EXPECT_EQ(textAt(third, 3, 1, 2), "* ");
    EXPECT_EQ(coloursAt(third, 3, 1, 2), "6.");
    expectListEntry(third, 6, 1, "ORI Orion*", 7);
    EXPECT_EQ(textAt(third, 7, 1, 4), "XY  ");
    EXPECT_EQ(coloursAt(third, 7, 1, 4), "66..");

    EXPECT_EQ(textAt(sky.run("F9 Enter Enter Enter Enter"), 3, 1, 9), "*Northern");
}

TEST(ConstellationCentre, MidpointOfTheExtremesOnOneSideOfZeroHours) {
    const SkyFolder sky;
    const HeadlessRun run = sky.run("F9 ORI (grid)");
    float minRa = 24, maxRa = 0, minDec = 90, maxDec = -90;
    for (const char* id : {"ALPORI", "BETORI", "GAMORI"}) {
        const int k = starIndex(run, id);
        const float ra = run.stars.starRa[k] / 0.261845f;
        minRa = std::min(minRa, ra);
        maxRa = std::max(maxRa, ra);
        minDec = std::min(minDec, run.stars.starDec[k]);
        maxDec = std::max(maxDec, run.stars.starDec[k]);
    }
    EXPECT_EQ(run.state.centreRaHours, (minRa + maxRa) / 2.0f);
    EXPECT_EQ(run.state.centreDecDeg, (minDec + maxDec) / (2.0f * run.state.degToRad));
}

// The right ascension (hours) of the sum of the stars' unit vectors.
double meanDirectionHours(const std::vector<std::pair<double, double>>& raHoursDecDeg) {
    double x = 0, y = 0;
    for (const auto& [ra, dec] : raHoursDecDeg) {
        const double alpha = ra * std::numbers::pi / 12, delta = dec * std::numbers::pi / 180;
        x += std::cos(delta) * std::cos(alpha);
        y += std::cos(delta) * std::sin(alpha);
    }
    const double hours = std::atan2(y, x) * 12 / std::numbers::pi;
    return hours < 0 ? hours + 24 : hours;
}

// A span of more than 12 hours: the centre is the direction of the stars'
// mean unit vector, whether they straddle 0 h or surround a pole.
TEST(ConstellationCentre, MeanDirectionWhenTheSpanExceedsTwelveHours) {
    struct Case {
        std::vector<std::pair<int, int>> raHoursDecDeg;
        double centre;  // worked out by hand
    };
    const std::vector<Case> cases{
        {{{22, 10}, {23, 10}, {1, 10}, {2, 10}}, 0.0},
        {{{23, 10}, {1, 10}}, 0.0},
        // A pole star at 2 h and three stars at 14-16 h: 15 h (the middle of
        // the shortest arc holding them would be 20.25 h).
        {{{2, 89}, {14, 75}, {15, 75}, {16, 75}}, 15.0},
        {{{1, 10}, {10, 10}, {14, 10}, {20, 10}}, 16.4},  // the shortest arc's middle is 17.5
    };
    for (const Case& c : cases) {
        std::vector<std::string> stars = skyStars();
        std::vector<std::pair<double, double>> directions;
        int n = 0;
        for (const auto& [h, d] : c.raHoursDecDeg) {
            const std::string id = std::string("AB") + static_cast<char>('A' + n++) + "WID";
            stars.push_back(starRecord(id, h, 0, '+', d, 0, 3.0));
            directions.emplace_back(h, d);
        }
        const SkyFolder sky(skyConstellations(), stars);
        const HeadlessRun run = sky.run("F9 WID (grid)");
        EXPECT_LT(raDistance(run.state.centreRaHours, meanDirectionHours(directions)), 1e-4)
            << c.centre;
        EXPECT_LT(raDistance(run.state.centreRaHours, c.centre), 0.05) << c.centre;
        int minDec = 90, maxDec = -90;
        for (const auto& [h, d] : c.raHoursDecDeg) {
            minDec = std::min(minDec, d);
            maxDec = std::max(maxDec, d);
        }
        EXPECT_NEAR(run.state.centreDecDeg, (minDec + maxDec) / 2.0, 1e-3) << c.centre;
    }
    const HeadlessRun pisces = SkyFolder().run("F9 PSC (grid)");
    const double piscesCentre = meanDirectionHours({{22, 2}, {23, 4}, {1, 6}, {2, 8}});
    EXPECT_LT(raDistance(pisces.state.centreRaHours, piscesCentre), 1e-4);
    EXPECT_LT(raDistance(pisces.state.centreRaHours, 0.0), 0.01) << "the northern stars weigh less";
    EXPECT_NEAR(pisces.state.centreDecDeg, 5.0, 1e-3);
}

// The bundled constellations, each re-centred with F9 on the 120 degree
// chart: those spanning more than 12 hours of right ascension have every
// star on the chart and the stars' mean position near the chart centre;
// the others are centred on the midpoint of their extremes, exactly.
TEST(ConstellationCentre, EveryBundledConstellationLandsOnItsChart) {
    const StarTable stars = runHeadless("", bundledCatalogue()).stars;
    std::map<std::string, std::pair<float, float>> raExtremes;  // hours
    for (int k = 1; k <= stars.constellationCount; ++k)
        raExtremes.try_emplace(stars.constellationNames[k].substr(0, 3), 24.0f, 0.0f);
    for (int k = 1; k <= stars.starCount; ++k) {
        const float ra = stars.starRa[k] / 0.261845f;
        const auto it = raExtremes.find(stars.starId[k].substr(3, 3));
        if (it == raExtremes.end()) continue;  // a star of no constellation
        it->second.first = std::min(it->second.first, ra);
        it->second.second = std::max(it->second.second, ra);
    }
    int wide = 0;
    for (const auto& [abbreviation, extremes] : raExtremes) {
        const HeadlessRun run =
            runHeadless(withGridPolls("(grid) F9 " + abbreviation + " (grid)"), bundledCatalogue());
        ASSERT_EQ(run.state.fieldWidthDeg, 120.0f);
        const auto [minRa, maxRa] = extremes;
        if (minRa > maxRa) continue;  // a list heading, or a constellation without stars
        if (maxRa - minRa <= 12.0f) {
            EXPECT_EQ(run.state.centreRaHours, (minRa + maxRa) / 2.0f) << abbreviation;
            continue;
        }
        ++wide;
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int k = 1; k <= run.stars.starCount; ++k) {
            if (run.stars.starId[k].substr(3, 3) != abbreviation) continue;
            EXPECT_NE(run.stars.starScreenX[k], -1) << run.stars.starId[k] << " off the chart";
            sumX += run.stars.starScreenX[k];
            sumY += run.stars.starScreenY[k];
            ++count;
        }
        const double distance = std::hypot(sumX / count - 320.0, sumY / count - 167.5);
        EXPECT_LE(distance, 20.0) << abbreviation << " centred at " << run.state.centreRaHours;
    }
    EXPECT_GE(wide, 3) << "Ursa Minor, Octans and the constellations across 0 h";
}

TEST(ConstellationCentre, FieldsNarrowerThan90DegreesAreWidened) {
    const SkyFolder sky;
    EXPECT_EQ(sky.run("W 40 Enter (grid) F9 ORI (grid)").state.fieldWidthDeg, 90.0f);
    EXPECT_EQ(sky.run("W 150 Enter (grid) F9 ORI (grid)").state.fieldWidthDeg, 150.0f);
    EXPECT_EQ(sky.run("W 40 Enter (grid) F10 ORI (grid)").state.fieldWidthDeg, 90.0f);
    EXPECT_EQ(sky.run("W 40 Enter (grid) F7 ORI").state.fieldWidthDeg, 40.0f);
}

TEST(ConstellationStartUp, UrsaMajorInYellowInSlotOneWithoutItsName) {
    const HeadlessRun run = SkyFolder().run("");
    expectConstellationColour(run, "UMA", 14);
    EXPECT_EQ(slotsOf(run), (Slots{"UMA", E, E, E, E, E}));
    EXPECT_EQ(run.state.colourSlot, 2);
    EXPECT_EQ(run.state.constNameToShow, 0);
    EXPECT_EQ(textAt(run, 43, 1, 20), "Current coordinates:");
}

TEST(ConstellationStartUp, ACatalogueWithoutUrsaMajorOpensOnTheHomeField) {
    std::vector<std::string> stars;
    for (const std::string& record : skyStars()) {
        if (record.substr(3, 3) != "UMA") stars.push_back(record);
    }
    const HeadlessRun run = SkyFolder(skyConstellations(), stars).run("");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.beeps, 1);  // the first chart's beep, no failure beeps
    EXPECT_EQ(run.state.centreRaHours, 11.15f);
    EXPECT_EQ(run.state.centreDecDeg, 50.68f);
    EXPECT_EQ(run.state.fieldWidthDeg, 120.0f);
    EXPECT_EQ(slotsOf(run), (Slots{E, E, E, E, E, E}));
    EXPECT_EQ(textAt(run, 5, 21, 8), "CAELOMAP");  // the chart with its title, not the list
    EXPECT_GT(run.state.starsPlotted, 0);
}

}  // namespace
}  // namespace caelomap::testing
