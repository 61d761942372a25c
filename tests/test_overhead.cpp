// The sky overhead: --observer and --time on the command line, the zenith
// field as the first chart and the home field, and the N key, checked on the
// bundled catalogue against ERFA's zenith (tests/sky_reference.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "headless_harness.h"
#include "json_reader.h"
#include "process_runner.h"
#include "sky/place_and_time.h"
#include "sky/sidereal_time.h"
#include "sky/zenith.h"
#include "sky_fixture.h"
#include "sky_reference.h"
#include "sky_separation.h"

namespace caelomap {
namespace {

using namespace std::chrono;
using testing::contains;
using testing::HeadlessRun;
using testing::ProcessResult;
using testing::runProgramProcess;
using testing::separationDeg;

constexpr double kToleranceDeg = 0.01;
constexpr const char* kBerlin = "52.52,13.41";
// Serves both as program input and as a lookup key in the reference table, which compares text.
// The same moment spelt without its seconds would not be found there.
constexpr const char* kChristmasEve = "2026-12-24T22:00:00Z";

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failed read the test is already marked as failed and goes on with a default moment.
UtcMoment moment(const char* iso) {
    const Parsed<UtcMoment> read = readMoment(iso);
    EXPECT_TRUE(read.ok()) << iso << ": " << read.reason();
    return read.valueOr(UtcMoment{});
}

// The true vertical at a place and moment of the reference table.
SkyPosition referenceZenith(const char* place, const char* iso) {
    for (const auto& c : sky_reference::kZenith) {
        if (std::strcmp(c.place, place) == 0 && std::strcmp(c.iso, iso) == 0)
            return {c.trueRaHours, c.trueDecDeg};
    }
    // Marks the test as failed, so that the default position returned next cannot pass for a
    // reference value.
    ADD_FAILURE() << "no reference for " << place << " " << iso;
    return {};
}

// Compares angles on the sky instead of the coordinates themselves. Right ascension wraps at 24
// hours and its circles shrink towards the poles: at declination -77.85 a whole hour spans only
// about 3 degrees. Both the centre and the home field must match, since Home relies on the latter.
void expectCentreAndHomeAt(const ChartState& s, const SkyPosition& zenith) {
    EXPECT_LT(separationDeg({s.centreRaHours, s.centreDecDeg}, zenith), kToleranceDeg)
        << s.centreRaHours << " h " << s.centreDecDeg << " against " << zenith.raHours << " h "
        << zenith.decDeg;
    EXPECT_LT(separationDeg({s.homeRaHours, s.homeDecDeg}, zenith), kToleranceDeg)
        << s.homeRaHours << " h " << s.homeDecDeg;
    EXPECT_EQ(s.fieldWidthDeg, 260.0f);
    EXPECT_EQ(s.homeWidthDeg, 260.0f);
}

// At 260 degrees the horizon circle (222 pixels across each way, 162 up and
// down around row 168) lies inside the chart with a margin of four rows above
// and below (the title's caption may cover row 168 at the right); the
// corners outside it, border and all, are blanked.
void expectHorizonDrawn(const HeadlessRun& run) {
    // The extremes follow from the centre (320, 168): 320 - 222 = 98 at the left, 168 - 162 = 6 at
    // the top and 168 + 162 = 330 at the bottom. The two points 11 rows off the centre row lie
    // about 221 columns out, at 541 and 99, which keeps the right-hand one clear of the caption.
    EXPECT_EQ(run.pixel(98, 168), 10);
    EXPECT_EQ(run.pixel(541, 157), 10);
    EXPECT_EQ(run.pixel(99, 179), 10);
    EXPECT_EQ(run.pixel(320, 6), 10);
    EXPECT_EQ(run.pixel(320, 330), 10);
    // Counts four blocks of 30 by 30 pixels at once by mirroring x at 639 and y at 334. Row 334 is
    // the chart's last, so the status band below it stays out of the count.
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            lit += (run.pixel(x, y) != 0) + (run.pixel(639 - x, y) != 0) +
                   (run.pixel(x, 334 - y) != 0) + (run.pixel(639 - x, 334 - y) != 0);
    EXPECT_EQ(lit, 0) << "pixels left in the corners outside the horizon";
}

testing::HeadlessOptions observing(const char* place, const char* iso, const char* zone) {
    testing::HeadlessOptions options;
    const Parsed<GeoPlace> where = readPlace(place);
    EXPECT_TRUE(where.ok()) << where.reason();
    // Observer is filled by position, so a field added or moved in that type shifts the meaning of
    // these values. The time is set explicitly here, which makes the zenith repeatable.
    options.observer = Observer{where.valueOr(GeoPlace{}), moment(iso), true, {}, zone, {}};
    return options;
}

HeadlessRun runObserving(const std::string& keys, const char* place, const char* iso,
                         const char* zone = "UTC") {
    return testing::runHeadless(keys, testing::bundledCatalogue(), observing(place, iso, zone));
}

// --- The command line ----------------------------------------------------------

TEST(ObserverCommandLine, ReadsThePlaceAndTheTime) {
    const CommandLine line = parseCommandLine(
        {"--observer", "52.52N,13.41E", "--time=2026-12-24T23:00+01:00", "--headless"});
    ASSERT_TRUE(line.observerPlace);
    EXPECT_DOUBLE_EQ(line.observerPlace->latitudeDeg, 52.52);
    EXPECT_DOUBLE_EQ(line.observerPlace->longitudeDeg, 13.41);
    ASSERT_TRUE(line.time);
    // 23:00 at +01:00 is 22:00 UTC. Were the offset ignored in favour of the zone passed here,
    // Tokyo's nine hours would give 14:00 UTC instead.
    EXPECT_EQ(momentOf(*line.time, "Asia/Tokyo"), moment(kChristmasEve)) << "the offset decides";
    // A negative value as the next argument is the value, not an option.
    const CommandLine south = parseCommandLine({"--observer", "-33.87,151.21"});
    ASSERT_TRUE(south.observerPlace);
    EXPECT_DOUBLE_EQ(south.observerPlace->latitudeDeg, -33.87);
    EXPECT_FALSE(south.headless);  // the window takes them as well
}

TEST(ObserverCommandLine, RefusesWhatItCannotRead) {
    // clang-format off
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--observer", "95,13.41"}, "--observer 95,13.41: the latitude 95 is out of range"},
        {{"--observer=52.52,190"},   "--observer 52.52,190: the longitude 190 is out of range"},
        {{"--observer", "52.52"},    "--observer 52.52: expected LAT,LON"},
        {{"--observer", "Atlantis"}, "--observer Atlantis: neither LAT,LON nor a city of the time-zone table; did you mean "},
        {{"--zone", "Mars/Olympus"}, "--zone Mars/Olympus: not a zone of the time-zone database"},
        {{"--observer"},             "--observer needs a value"},
        {{"--observer="},            "--observer needs a value"},
        {{"--observer", "1,2", "--observer", "3,4"}, "--observer is given twice"},
        {{"--time", "2026-13-24T22:00Z"}, "the month 13 does not exist"},
        {{"--time"},                 "--time needs a value"},
        {{"--time", "2026-12-24T22:00Z", "--time", "2026-12-24T22:00Z"}, "--time is given twice"},
    };
    // clang-format on
    for (const auto& [arguments, message] : cases) {
        // The failure is recorded only if parsing returns normally. An exception of another type
        // is not caught here and fails the test as well. The messages are compared as fragments,
        // so the "did you mean" case does not depend on which cities are suggested.
        try {
            parseCommandLine(arguments);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& error) {
            EXPECT_TRUE(contains(error.what(), message)) << error.what();
        }
    }
}

TEST(ObserverCommandLine, ChoosesTheObserverFromTheOptionOrTheEnvironment) {
    const UtcMoment now = moment("2026-01-01T00:00:00Z");
    const CommandLine none = parseCommandLine({"--headless"});
    EXPECT_FALSE(chooseObserver(none, nullptr, now));
    EXPECT_FALSE(chooseObserver(none, "", now)) << "an empty variable is no place";

    const std::optional<Observer> fromEnvironment = chooseObserver(none, "33.87S,151.21E", now);
    ASSERT_TRUE(fromEnvironment);
    EXPECT_DOUBLE_EQ(fromEnvironment->place.latitudeDeg, -33.87);
    EXPECT_FALSE(fromEnvironment->setTime);
    // The line behind this observer was parsed with --headless, while the one used further down
    // was not; that one expects a running clock.
    EXPECT_TRUE(fromEnvironment->clockStands);
    EXPECT_EQ(fromEnvironment->startedAt, now);

    const CommandLine given =
        parseCommandLine({"--observer", kBerlin, "--time", "2026-12-24T22:00Z"});
    // "95,0" is a deliberately unreadable variable: the last check of this test shows that it
    // throws when it is used. Getting an observer here without an exception therefore proves that
    // the variable was not parsed.
    const std::optional<Observer> fromOption = chooseObserver(given, "95,0", now);
    ASSERT_TRUE(fromOption) << "the option wins over the variable, unread";
    EXPECT_DOUBLE_EQ(fromOption->place.latitudeDeg, 52.52);
    EXPECT_EQ(fromOption->setTime, moment(kChristmasEve));
    EXPECT_FALSE(fromOption->clockStands) << "the window's clock runs on";

    EXPECT_THROW(chooseObserver(none, "95,0", now), UsageError);
}

TEST(ObserverCommandLine, TimeWithoutAPlaceIsTheChartsMomentAlone) {
    const UtcMoment now = moment("2026-01-01T00:00:00Z");
    const CommandLine timeOnly = parseCommandLine({"--headless", "--time", kChristmasEve});
    const std::optional<Observer> none = chooseObserver(timeOnly, nullptr, now);
    EXPECT_FALSE(none) << "a moment is no place";
    // The chosen observer is passed in so that the moment is handed out by one route only: here
    // when there is no place, and not at all once an observer carries it.
    EXPECT_EQ(chooseMomentWithoutPlace(timeOnly, none), moment(kChristmasEve));
    // With a place the observer's clock gives the moment at start-up.
    const std::optional<Observer> berlin = chooseObserver(timeOnly, kBerlin, now);
    ASSERT_TRUE(berlin);
    EXPECT_FALSE(chooseMomentWithoutPlace(timeOnly, berlin));
    EXPECT_FALSE(chooseMomentWithoutPlace(parseCommandLine({"--headless"}), std::nullopt));
}

TEST(ObserverCommandLine, UnreadableValuesEndTheProgramWithStatus2) {
    testing::TempFolder folder;
    struct Case {
        const char* environment;
        const char* arguments;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"",                        "--headless --observer 95,13.41", "the latitude 95 is out of range"},
        {"CAELOMAP_OBSERVER=95,13", "--headless",                     "CAELOMAP_OBSERVER=95,13: the latitude 95"},
        {"",                        "--headless --observer 52.52,13.41 --time 2026-12-32T22:00Z",
         "the day 32 does not exist"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The variable is set through env for the child process alone, so the test's own
        // environment stays as it was; an empty entry leaves a plain env. Nothing is put into the
        // working folder, so the refusal has to come without a catalogue there.
        const ProcessResult result =
            runProgramProcess(c.arguments, folder.path(), "", std::string("env ") + c.environment);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_TRUE(contains(result.err, "usage: caelomap")) << result.err;
    }
}

// --- The first chart -------------------------------------------------------------

TEST(Overhead, TheFirstChartIsTheZenithFieldWithItsHorizon) {
    const HeadlessRun run = runObserving("", kBerlin, kChristmasEve);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    expectCentreAndHomeAt(run.state, referenceZenith("Berlin", kChristmasEve));
    expectHorizonDrawn(run);
    EXPECT_EQ(run.state.firstPass, 0);
    EXPECT_EQ(run.state.gridOn, 1);
    // Ursa Major is coloured as at start-up, without moving the field there.
    EXPECT_EQ(run.state.colourSlotConst[1], "UMA");
    EXPECT_EQ(run.state.colourSlot, 2);
    // Orion's star is the control: it keeps 15 while Ursa Major's has 14, so the colouring reached
    // one constellation and not the whole chart.
    EXPECT_EQ(run.stars.starColour[testing::starIndex(run, "ALPUMA")], 14);
    EXPECT_EQ(run.stars.starColour[testing::starIndex(run, "ALPORI")], 15);
    EXPECT_EQ(run.state.constNameToShow, 0) << "the status row names no constellation";
}

TEST(Overhead, TheTitleCaptionNamesThePlaceAndTheMoment) {
    // Sydney is eleven hours ahead in December, so 22:00 UTC becomes 09:00 on the following day.
    // The degrees are rounded to whole minutes: 0.87 degrees is 52.2 minutes and shows as 52,
    // while 0.21 degrees is 12.6 and shows as 13.
    const HeadlessRun run =
        runObserving("", "33.87S,151.21E", "2026-12-24T22:00Z", "Australia/Sydney");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    // Columns 23 onwards of row 22 in colour 6; the crosshair's arm crosses
    // columns 40 and 41.
    testing::expectPlaced(run, {22, 23, 6, "Overhead at 33°52"});
    // The seventeen characters checked above fill columns 23 to 39. The minute mark and the S fall
    // on the crosshair's columns, so the row is matched again only from the longitude on;
    // run.caption then gives the whole text undisturbed.
    const std::string row = run.textRow(22);
    EXPECT_TRUE(contains(row, "151°13'E, 2026-12-25 09:00 AEDT")) << row;
    EXPECT_FALSE(contains(run.text, "Constellation Ursa Major"));
    EXPECT_EQ(run.caption, "Overhead at 33°52'S 151°13'E, 2026-12-25 09:00 AEDT");
}

TEST(Overhead, PlacesAndMomentsOfTheReferenceTable) {
    struct Case {
        const char* referencePlace;
        const char* place;
        const char* iso;
    };
    // The places cover the equator, the far south and both signs of longitude. Quito is taken at
    // the J2000 epoch, where precession is practically nil; by 2026 it has grown to more than a
    // third of a degree, far above the tolerance.
    const Case cases[] = {{"Quito", "0.18S,78.47W", "2000-01-01T12:00:00Z"},
                          {"McMurdo", "-77.85,166.67", "2026-06-21T03:30:00Z"},
                          {"Honolulu", "21.31,-157.86", "2026-12-24T22:00:00Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const HeadlessRun run = runObserving("", c.place, c.iso);
        expectCentreAndHomeAt(run.state, referenceZenith(c.referencePlace, c.iso));
        expectHorizonDrawn(run);
    }
}

TEST(Overhead, WithoutATimeTheComputersClockDecides) {
    testing::HeadlessOptions options;
    options.observer = Observer{{52.52, 13.41}, std::nullopt, true, {}, "UTC", {}};
    const UtcMoment before = computerClock();
    const HeadlessRun run = testing::runHeadless("", testing::bundledCatalogue(), options);
    const UtcMoment after = computerClock();
    // The moment the program read lies somewhere between the two clock readings. In 30 seconds the
    // sky turns at most 0.125 degrees, so both readings must agree with the chart within 0.15. The
    // two limits belong together: allowing a slower run needs a wider tolerance.
    ASSERT_LT(after - before, seconds{30}) << "a run this slow moves the zenith too far";
    for (const UtcMoment when : {before, after})
        EXPECT_LT(separationDeg({run.state.centreRaHours, run.state.centreDecDeg},
                                zenithJ2000({52.52, 13.41}, when)),
                  0.15);
}

TEST(Overhead, HomeAndRestartReturnToTheZenithField) {
    const SkyPosition zenith = referenceZenith("Berlin", kChristmasEve);
    // Right and PgUp come first so that Home has a changed field to undo; the helper checks the
    // centre, the width and the stored home field.
    const HeadlessRun home =
        runObserving("idle 35 Right idle 35 PgUp idle 35 Home idle 35", kBerlin, kChristmasEve);
    expectCentreAndHomeAt(home.state, zenith);
    const HeadlessRun restart =
        runObserving("idle 35 F9 ORI idle 35 Alt-F1 idle 35", kBerlin, kChristmasEve);
    expectCentreAndHomeAt(restart.state, zenith);
    expectHorizonDrawn(restart);
    EXPECT_TRUE(contains(restart.textRow(22), "Overhead at 52°31")) << restart.textRow(22);
}

// --- N ---------------------------------------------------------------------------

TEST(Overhead, NReturnsToTheZenithFieldAfterAConstellation) {
    const SkyPosition zenith = referenceZenith("Berlin", kChristmasEve);
    const HeadlessRun orion = runObserving("idle 35 F9 ORI idle 35", kBerlin, kChristmasEve);
    // Makes sure that F9 really left the zenith. Without this, an N that did nothing could still
    // pass the checks below.
    ASSERT_GT(separationDeg({orion.state.centreRaHours, orion.state.centreDecDeg}, zenith), 30.0);
    const HeadlessRun run =
        runObserving("idle 35 F9 ORI idle 35 n idle 35", kBerlin, kChristmasEve);
    expectCentreAndHomeAt(run.state, zenith);
    expectHorizonDrawn(run);
    EXPECT_EQ(run.state.crossX, 320);
    EXPECT_EQ(run.state.crossY, 168);
    // Orion keeps its colour.
    EXPECT_EQ(run.stars.starColour[testing::starIndex(run, "ALPORI")], 13);
}

TEST(Overhead, NWithoutAnObserverBeepsAndChangesNothingElse) {
    const auto catalogue = testing::bundledCatalogue();
    // The two runs differ only in the final N, so any difference between them is its doing. The
    // beeps are compared with the first run's count and not with zero, because the earlier keys
    // may beep too.
    const HeadlessRun before = testing::runHeadless("idle 35 F9 ORI idle 35", catalogue);
    const HeadlessRun after = testing::runHeadless("idle 35 F9 ORI idle 35 N", catalogue);
    EXPECT_EQ(after.beeps, before.beeps + 1);
    testing::expectPlaced(after, {43, 1, 12, "No observer: start with --observer LAT,LON"});

    const ChartState& a = before.state;
    const ChartState& b = after.state;
    // These are exact comparisons on purpose: recomputing the field, even to nearly the same
    // place, would count as a change.
    EXPECT_EQ(b.centreRaHours, a.centreRaHours);
    EXPECT_EQ(b.centreDecDeg, a.centreDecDeg);
    EXPECT_EQ(b.fieldWidthDeg, a.fieldWidthDeg);
    EXPECT_EQ(b.homeRaHours, a.homeRaHours);
    EXPECT_EQ(b.homeDecDeg, a.homeDecDeg);
    EXPECT_EQ(b.homeWidthDeg, a.homeWidthDeg);
    EXPECT_EQ(b.crossX, a.crossX);
    EXPECT_EQ(b.crossY, a.crossY);
    EXPECT_EQ(b.colourSlot, a.colourSlot);
    EXPECT_EQ(b.colourSlotConst, a.colourSlotConst);
    EXPECT_EQ(b.gridOn, a.gridOn);
    EXPECT_EQ(b.magLimitCode, a.magLimitCode);
    EXPECT_EQ(b.drawMode, a.drawMode);
    EXPECT_EQ(after.stars.starColour, before.stars.starColour);
    EXPECT_EQ(after.shownPage, before.shownPage);
    // The chart above the status band is untouched.
    const auto& pageBefore = before.pages[before.shownPage];
    const auto& pageAfter = after.pages[after.shownPage];
    // One byte per pixel, row by row: 335 rows of 640 make 214400 bytes. The message in text row
    // 43 starts at pixel row 42 * 8 = 336, just past the compared part.
    constexpr std::size_t kChartBytes = 640 * 335;
    EXPECT_TRUE(
        std::equal(pageBefore.begin(), pageBefore.begin() + kChartBytes, pageAfter.begin()));
}

TEST(Overhead, NTakesTheSetTimeAsThePresentInAHeadlessRun) {
    // The program, told the place and the time, goes to Orion and back with
    // N a second of real time after it started (the script comes through a
    // pipe only then). A clock that ran on would move the zenith N finds by
    // a second of right ascension, hundreds of steps of the float it is
    // kept in, from the one start-up found.
    const std::string options =
        std::string("--headless --observer ") + kBerlin + " --time " + kChristmasEve + " --state -";
    const ProcessResult startUp = runProgramProcess(options, testing::bundledCatalogue());
    // The keys arrive on standard input and the state leaves on standard output, both chosen by a
    // dash. The group in parentheses holds the script back for a second while the program is
    // already running at the other end of the pipe.
    const ProcessResult afterN =
        testing::runCommand("cd " + testing::shellQuote(testing::bundledCatalogue().string()) +
                            " && (sleep 1; echo 'idle 35 F9 ORI idle 35 N') | " +
                            testing::shellQuote(CAELOMAP_BINARY) + " " + options + " --keys -");
    // Both exits are checked before parsing, so that a failed run shows its error text and not a
    // JSON error.
    ASSERT_EQ(startUp.exitStatus, 0) << startUp.err;
    ASSERT_EQ(afterN.exitStatus, 0) << afterN.err;
    const testing::JsonValue first = testing::parseJson(startUp.out);
    const testing::JsonValue last = testing::parseJson(afterN.out);
    for (const char* field : {"centreRaHours", "centreDecDeg", "homeRaHours", "homeDecDeg"})
        EXPECT_EQ(last[field].number, first[field].number) << field;
}

// --- The state, through the program itself -----------------------------------------

TEST(Overhead, TheProgramsStateHoldsTheZenithField) {
    testing::TempFolder folder;
    // Takes the place from the environment and the time from the command line. 23:00+01:00 is the
    // same instant as kChristmasEve, so the Berlin reference applies.
    const ProcessResult result =
        runProgramProcess("--headless --time 2026-12-24T23:00+01:00 --state -",
                          testing::bundledCatalogue(), "", "env CAELOMAP_OBSERVER=52.52N,13.41E");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const testing::JsonValue state = testing::parseJson(result.out);
    const SkyPosition zenith = referenceZenith("Berlin", kChristmasEve);
    EXPECT_LT(separationDeg({state["centreRaHours"].number, state["centreDecDeg"].number}, zenith),
              kToleranceDeg);
    EXPECT_LT(separationDeg({state["homeRaHours"].number, state["homeDecDeg"].number}, zenith),
              kToleranceDeg);
    EXPECT_EQ(state["fieldWidthDeg"].number, 260);
}

}  // namespace
}  // namespace caelomap
