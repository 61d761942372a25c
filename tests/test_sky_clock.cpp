// The chart's clock: what the T prompt reads, [ and ] and T through the real
// program (the zenith field following, other fields staying, bad text
// refused with nothing changed), M with an observer, the window's title and
// the printed caption.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/session.h"
#include "bodies/bodies_layer.h"
#include "control/sky_clock.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "print/print_caption.h"
#include "program_rig.h"
#include "sky/place_and_time.h"
#include "sky/zenith.h"

namespace caelomap {
namespace {

using namespace std::chrono;

// Drives the chart's clock end to end: most tests feed a scripted run of keys to the whole program
// on a headless screen, then check the state, pixels, status row and caption it leaves. One table
// test calls the parser for typed clock text directly. Each scripted run happens inside the
// constructor of a helper, so a test builds one run per key sequence and compares finished runs
// with each other. The runs start from a fixed evening, 21:00 UTC or 22:00 in Berlin, except where
// a test gives no moment. Expected zeniths come from the same function the program's sky code
// offers, evaluated at the moment the clock should show.
constexpr const char* kTonight = "2027-01-01T21:00:00Z";
// The trailing space matters: the tests append their keys straight onto this text.
constexpr const char* kFirstChart = "idle 40 ";

// The text must be readable, since the value is taken without a check; expected moments go through
// the same reader as the program's.
UtcMoment momentOf(const char* iso) { return readMoment(iso).value(); }

// The clock stands still at the set time, so tests can compare moments for equality however long a
// run takes.
Observer berlin() {
    Observer observer;
    observer.place = GeoPlace{52.52, 13.41};
    observer.setTime = momentOf(kTonight);
    observer.clockStands = true;
    observer.zone = "Europe/Berlin";
    return observer;
}

// One complete program run. When the constructor returns the program has ended, and the members
// hold what it left behind. An observer takes precedence over a bare moment; with neither, the run
// starts without a sky moment.
struct ClockRun {
    ClockRun(const std::string& keys, std::optional<Observer> observer,
             std::optional<UtcMoment> moment = std::nullopt, const std::string& zone = "")
        : rig(testing::bundledCatalogue(), printFolder.path() / "printer.out",
              parseKeyScript(testing::withGridPolls(keys)).value(), false) {
        rig.p.observer = std::move(observer);
        // Asks the rig's copy, because the parameter has already been moved from.
        if (!rig.p.observer) rig.p.skyMoment = moment;
        rig.p.momentZone = zone;
        std::ostringstream errors;
        status = runProgram(rig.p, errors);
    }
    std::string statusRow() const {
        return testing::decodedTextRow(rig.screen, rig.screen.shownPage(), 43);
    }
    // The chart area of the shown page, without the status row.
    std::vector<int> chartPixels() const {
        // Rows 0 to 334 are read left to right, top to bottom, so two equal vectors mean the same
        // colour at every chart position. Leaving out the status row lets runs with different
        // messages still compare equal.
        std::vector<int> pixels;
        for (int y = 0; y < 335; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(rig.screen.pixelAt(rig.screen.shownPage(), x, y));
        return pixels;
    }
    const ChartState& state() const { return rig.p.state; }

    // Must stay declared before the rig: members are initialised in declaration order, and the
    // rig's printer path is built from this folder. It is also destroyed after the rig.
    testing::TempFolder printFolder;
    testing::ProgramRig<HeadlessBackend> rig;
    int status = 0;
};

TEST(SkyClock, ReadsMomentsNowAndSteps) {
    const UtcMoment now = momentOf("2027-03-01T12:00Z");
    struct Case {
        const char* text;
        // Empty when the text names a moment. Milliseconds hold the finest step in the table
        // exactly: 86164091 ms is 23 h 56 min 4.091 s.
        std::optional<milliseconds> step;
        const char* moment;  // nullptr: none
    };
    // clang-format off
    const Case cases[] = {
        {"+1h",  hours(1), nullptr},
        {"-1d",  -days(1), nullptr},
        {"10m",  minutes(10), nullptr},
        {" 1SD ", milliseconds(86164091), nullptr},
        {"2.5h", minutes(150), nullptr},
        {"+2w",  weeks(2), nullptr},
        {"-30s", seconds(-30), nullptr},
        {"now",  std::nullopt, "2027-03-01T12:00:00Z"},
        {"NOW",  std::nullopt, "2027-03-01T12:00:00Z"},
        {"2027-01-01T22:00",       std::nullopt, "2027-01-01T21:00:00Z"},  // CET
        {"2027-07-01T22:00",       std::nullopt, "2027-07-01T20:00:00Z"},  // CEST
        {"2027-01-01T22:00Z",      std::nullopt, "2027-01-01T22:00:00Z"},
        {"2027-01-01 23:00+01:00", std::nullopt, "2027-01-01T22:00:00Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The zone applies to text that carries no offset of its own: 22:00 in July becomes 20:00
        // UTC, while 22:00Z stays 22:00 and 23:00+01:00 becomes 22:00.
        const Parsed<ClockEntry> entry = readClockEntry(c.text, now, "Europe/Berlin");
        ASSERT_TRUE(entry) << c.text << ": " << entry.reason();
        EXPECT_EQ(entry->step, c.step) << c.text;
        if (c.moment) {
            // Stops the test here, because the next check dereferences the moment.
            ASSERT_TRUE(entry->moment) << c.text;
            EXPECT_EQ(isoMomentText(*entry->moment), c.moment) << c.text;
        } else {
            EXPECT_FALSE(entry->moment) << c.text;
        }
    }
    struct Bad {
        const char* text;
        // A fragment to be found somewhere in the reason, not the whole message.
        const char* why;
    };
    // clang-format off
    const Bad bad[] = {
        {"",                 "nothing typed"},
        {"xyz",              "expected a moment, now, or a step"},
        {"1x",               "expected a moment, now, or a step"},
        {"+h",               "expected a moment, now, or a step"},
        {"1e3h",             "expected a moment, now, or a step"},
        {"99999999d",        "expected a moment, now, or a step"},
        {"2027-13-01T00:00", "the month 13 does not exist"},
        {"2027-01-01T25:00", "hour"},
    };
    // clang-format on
    for (const Bad& b : bad) {
        const Parsed<ClockEntry> entry = readClockEntry(b.text, now, "Europe/Berlin");
        EXPECT_FALSE(entry) << b.text;
        EXPECT_NE(entry.reason().find(b.why), std::string::npos)
            << b.text << ": " << entry.reason();
    }
}

TEST(SkyClock, StepsForwardAndBackComeBackToTheSamePixels) {
    // The baseline also ends on a key, so the comparison is between two charts drawn after the
    // opening one.
    const ClockRun start(kFirstChart + std::string("N (grid)"), berlin());
    const ClockRun there(kFirstChart + std::string("] (grid)"), berlin());
    const ClockRun back(kFirstChart + std::string("] (grid) [ (grid)"), berlin());
    // Two hours forward and one back should equal a single step forward, which shows that [ undoes
    // a step from any point and does not simply return to the start.
    const ClockRun twice(kFirstChart + std::string("] (grid) ] (grid) [ (grid)"), berlin());
    EXPECT_EQ(back.rig.p.skyMoment, momentOf(kTonight));
    EXPECT_EQ(twice.rig.p.skyMoment, momentOf(kTonight) + hours(1));
    EXPECT_TRUE(back.chartPixels() == start.chartPixels())
        << "] then [ differs from the chart of N";
    EXPECT_TRUE(twice.chartPixels() == there.chartPixels()) << "] ] [ differs from ]";
    // Guards the two equalities above, which would also hold if the keys did nothing.
    EXPECT_FALSE(there.chartPixels() == start.chartPixels()) << "an hour later the sky has moved";
    // The overhead chart follows the zenith, and so does the home field.
    const SkyPosition zenith = zenithJ2000(berlin().place, momentOf(kTonight) + hours(1));
    // A ten-thousandth of an hour of right ascension is 0.36 seconds of time.
    EXPECT_NEAR(there.state().centreRaHours, zenith.raHours, 1e-4);
    EXPECT_NEAR(there.state().centreDecDeg, zenith.decDeg, 1e-4);
    EXPECT_EQ(there.state().homeRaHours, there.state().centreRaHours);
    // Finding the text at position 0 is a starts-with test; whatever follows it on the row is left
    // open.
    EXPECT_EQ(there.statusRow().rfind("2027-01-01 23:00 CET (22:00 UTC)", 0), 0u)
        << there.statusRow();
    EXPECT_EQ(there.rig.screen.caption(),
              "Overhead at 52°31'N 13°25'E, 2027-01-01 23:00 CET (22:00 UTC)");
    // N goes back to the observer's present moment, and the title with it.
    const ClockRun overhead(kFirstChart + std::string("] (grid) N (grid)"), berlin());
    EXPECT_EQ(overhead.rig.p.skyMoment, momentOf(kTonight));
    EXPECT_EQ(overhead.rig.screen.caption(),
              "Overhead at 52°31'N 13°25'E, 2027-01-01 22:00 CET (21:00 UTC)");
}

TEST(SkyClock, TStepsADayForwardAndBackAndTheStepStays) {
    const ClockRun forward(kFirstChart + std::string("T \"+1d\" Enter (grid)"), berlin());
    EXPECT_EQ(forward.rig.p.skyMoment, momentOf(kTonight) + days(1));
    const ClockRun back(kFirstChart + std::string("T \"+1d\" Enter (grid) T \"-1d\" Enter (grid)"),
                        berlin());
    EXPECT_EQ(back.rig.p.skyMoment, momentOf(kTonight));
    // The step is kept without its sign: after "-1d" it is still plus one day, and the keys supply
    // the direction.
    EXPECT_EQ(back.rig.p.clockStep, days(1));
    // One day forward, one back, then [ takes another day off, ending a day before the start. Had
    // the minus sign been stored, [ would have moved forward.
    const ClockRun stepped(
        kFirstChart + std::string("T \"+1d\" Enter (grid) T \"-1d\" Enter (grid) [ (grid)"),
        berlin());
    EXPECT_EQ(stepped.rig.p.skyMoment, momentOf(kTonight) - days(1)) << "[ takes the step typed";
    const ClockRun at(kFirstChart + std::string("T \"2027-03-01T22:00\" Enter (grid)"), berlin());
    EXPECT_EQ(at.rig.p.skyMoment, momentOf("2027-03-01T21:00Z")) << "read in CET";
    EXPECT_FALSE(at.rig.p.clockStep) << "a moment is not a step";
}

TEST(SkyClock, TextItCannotReadChangesNothing) {
    const ClockRun before(kFirstChart + std::string("] (grid)"), berlin());
    for (const char* typed :
         {"yesterday", "2027-02-30T10:00", "0h", "+1000y", "3001-01-01T00:00Z", "+99999w"}) {
        // Each run first steps an hour ahead, so a refusal that reset the clock to its start would
        // show up as well as one that moved it.
        const ClockRun refused(kFirstChart + std::string("] (grid) T \"") + typed + "\" Enter",
                               berlin());
        EXPECT_EQ(refused.rig.p.skyMoment, before.rig.p.skyMoment) << typed;
        EXPECT_EQ(refused.rig.screen.beepCount(), before.rig.screen.beepCount() + 1) << typed;
        EXPECT_TRUE(refused.chartPixels() == before.chartPixels()) << typed;
        EXPECT_EQ(refused.state().centreRaHours, before.state().centreRaHours) << typed;
        // The ] pressed earlier leaves this empty too, as it moves by the default hour without
        // recording a step.
        EXPECT_FALSE(refused.rig.p.clockStep) << typed;
        const std::string row = refused.statusRow();
        // Two refusals are possible: the prompt still showing the typed text, or the message about
        // the range of years for a result outside it.
        EXPECT_TRUE(row.rfind(std::string("Time ") + typed, 0) == 0 ||
                    row.rfind("The clock stays within the years 1000 to 3000", 0) == 0)
            << typed << ": " << row;
    }
    const ClockRun cancelled(kFirstChart + std::string("] (grid) T Esc"), berlin());
    EXPECT_EQ(cancelled.rig.p.skyMoment, before.rig.p.skyMoment);
    // Leaving with Esc is not an error, so no extra beep is expected.
    EXPECT_EQ(cancelled.rig.screen.beepCount(), before.rig.screen.beepCount());
}

TEST(SkyClock, AwayFromTheZenithTheFieldStaysAndTheBodiesMove) {
    // --time without a place: Leo, where Jupiter stands, an hour and a day on.
    const std::string leo = kFirstChart + std::string("F9 \"LEO\" Enter (grid) ");
    const ClockRun now(leo, std::nullopt, momentOf(kTonight));
    const ClockRun later(leo + "T \"+1d\" Enter (grid) ] (grid)", std::nullopt, momentOf(kTonight));
    // The ] repeats the typed day and not the default hour: one day from T and one from the key
    // make two, hence 3 January in the caption.
    EXPECT_EQ(later.rig.p.skyMoment, momentOf(kTonight) + days(2));
    EXPECT_EQ(later.state().centreRaHours, now.state().centreRaHours);
    EXPECT_EQ(later.state().centreDecDeg, now.state().centreDecDeg);
    const auto moonNow = bodyMark(now.rig.p, Body::Moon);
    const auto moonLater = bodyMark(later.rig.p, Body::Moon);
    // A Moon without a mark counts as -1, so the check passes if it left or entered the chart, but
    // fails if it has no mark in either run.
    EXPECT_NE(moonNow.has_value() ? moonNow->x : -1, moonLater.has_value() ? moonLater->x : -1)
        << "the Moon moves 26 degrees in two days";
    EXPECT_EQ(later.rig.screen.caption().rfind("CAELOMAP, from the Earth's centre, 2027-01-03", 0),
              0u)
        << later.rig.screen.caption();
    // Without a place the run's zone shows the moment.
    const ClockRun tokyo(kFirstChart + std::string("] (grid)"), std::nullopt, momentOf(kTonight),
                         "Asia/Tokyo");
    // 22:00 UTC is 07:00 the next morning at nine hours ahead, so the date changes as well.
    EXPECT_EQ(tokyo.statusRow().rfind("2027-01-02 07:00 JST (22:00 UTC)", 0), 0u)
        << tokyo.statusRow();
    // Without any moment the keys start the clock from the computer's.
    const ClockRun started(kFirstChart + std::string("] (grid)"), std::nullopt);
    ASSERT_TRUE(started.rig.p.skyMoment);
    // The computer's clock is read again after the run, so the two readings differ by the run's
    // duration; five minutes leaves room for a slow machine.
    EXPECT_LT(abs(*started.rig.p.skyMoment - (floor<milliseconds>(system_clock::now()) + hours(1))),
              minutes(5));
}

TEST(SkyClock, MWithAnObserverRunsTheClockAboutThePoleOfDate) {
    const ClockRun run(kFirstChart + std::string("M idle 1 Space"), berlin());
    ASSERT_EQ(run.status, 0);
    // How many steps fit into the idle time is not fixed, so the expected moment is worked out
    // from the count the run reports: 3 steps of 15 minutes would give 21:45 UTC.
    const int steps = static_cast<int>(run.state().motionSteps);
    // With no steps taken, the checks below would pass without the clock having run.
    ASSERT_GE(steps, 1);
    EXPECT_EQ(run.rig.p.skyMoment, momentOf(kTonight) + steps * minutes(15));
    // The zenith field stays on the zenith as the sky turns.
    const SkyPosition zenith = zenithJ2000(berlin().place, *run.rig.p.skyMoment);
    EXPECT_NEAR(run.state().centreRaHours, zenith.raHours, 2e-4);
    EXPECT_NEAR(run.state().centreDecDeg, zenith.decDeg, 0.005);
    // Unlike a step with ], which moves the home field along with the centre, motion keeps home at
    // the zenith of the starting moment.
    EXPECT_NEAR(run.state().homeRaHours, zenithJ2000(berlin().place, momentOf(kTonight)).raHours,
                1e-4)
        << "Home is left alone";
    // A step typed at T sets the pace.
    const ClockRun paced(kFirstChart + std::string("T \"1h\" Enter (grid) M idle 1 Space"),
                         berlin());
    const int pacedSteps = static_cast<int>(paced.state().motionSteps);
    // Typing the step already moves the clock an hour before motion starts, hence the extra hour:
    // 2 paced steps would end at midnight UTC.
    EXPECT_EQ(paced.rig.p.skyMoment, momentOf(kTonight) + hours(1) + pacedSteps * hours(1));
}

TEST(SkyClock, ThePrintedCaptionNamesThePlaceAndTheMoment) {
    const ClockRun run(kFirstChart, berlin());
    const std::string sky = printedSkyText(run.rig.p);
    EXPECT_EQ(sky, "sky of 52°31'N 13°25'E at 2027-01-01 22:00 CET (21:00 UTC)");
    // Years count from 1900 and the zeroed month is January, so this is 2 January 2027, a day
    // after the sky's date, which keeps the two dates in the caption distinct.
    std::tm printed{};
    printed.tm_year = 127;
    printed.tm_mday = 2;
    const std::string caption = printCaption(run.state(), printed, sky);
    EXPECT_NE(
        caption.find(" · sky of 52°31'N 13°25'E at 2027-01-01 22:00 CET (21:00 UTC) · printed "),
        std::string::npos)
        << caption;
    const ClockRun geocentric(kFirstChart, std::nullopt, momentOf(kTonight));
    EXPECT_EQ(
        printedSkyText(geocentric.rig.p).rfind("sky from the Earth's centre at 2027-01-01 ", 0),
        0u);
    const ClockRun none(kFirstChart, std::nullopt);
    EXPECT_EQ(printedSkyText(none.rig.p), "");
    // An empty sky text must add nothing, not even a separator, so the caption equals the one made
    // without that argument.
    EXPECT_EQ(printCaption(none.state(), printed, ""), printCaption(none.state(), printed));
}

}  // namespace
}  // namespace caelomap
