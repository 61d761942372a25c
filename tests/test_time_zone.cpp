// Local time and places by name: wall clocks of the system's time-zone
// database read and written (summer time, the hour skipped and the hour
// repeated), the zone table's cities, the zone a run takes, and the names
// the command line accepts or answers with suggestions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/place_names.h"
#include "headless_harness.h"
#include "process_runner.h"
#include "sky/named_places.h"
#include "sky/place_and_time.h"
#include "sky/time_zone.h"
#include "sky_fixture.h"

namespace caelomap {
namespace {

using namespace std::chrono;
using testing::contains;

// A bad literal is reported with the reader's reason, and the default moment is returned so that
// the calling test can go on to its other cases.
UtcMoment utc(const char* iso) {
    const Parsed<UtcMoment> read = readMoment(iso);
    EXPECT_TRUE(read.ok()) << iso << ": " << read.reason();
    return read.valueOr(UtcMoment{});
}

WallMoment wall(const char* iso) {
    const Parsed<WrittenTime> read = readWrittenTime(iso);
    // A text with an offset already names a moment, so it is refused here: the callers want the
    // bare clock reading and supply the zone themselves.
    EXPECT_TRUE(read.ok() && !read->offset) << iso << ": " << read.reason();
    return read.ok() ? read->wall : WallMoment{};
}

// --- Wall clocks ---------------------------------------------------------------

TEST(TimeZone, WallClocksReadAsMomentsWithSummerTime) {
    struct Case {
        const char* zone;
        const char* wall;
        const char* utc;
    };
    // clang-format off
    const Case cases[] = {
        {"Europe/Berlin",    "2027-07-01T22:00", "2027-07-01T20:00Z"},  // CEST, +2
        {"Europe/Berlin",    "2027-01-01T22:00", "2027-01-01T21:00Z"},  // CET, +1
        {"Australia/Sydney", "2027-01-02T22:00", "2027-01-02T11:00Z"},  // AEDT, +11
        {"Australia/Sydney", "2027-07-02T22:00", "2027-07-02T12:00Z"},  // AEST, +10
        {"America/New_York", "2027-07-04T21:30", "2027-07-05T01:30Z"},  // EDT, -4
        {"Asia/Kolkata",     "2027-01-01T05:30", "2027-01-01T00:00Z"},  // +5:30, no summer time
        {"UTC",              "2027-01-01T00:00", "2027-01-01T00:00Z"},
        // The hour the clocks skip (02:00 CET becomes 03:00 CEST) is read
        // with the offset before it; the hour they repeat, the first time.
        {"Europe/Berlin",    "2027-03-28T02:30", "2027-03-28T01:30Z"},
        {"Europe/Berlin",    "2027-10-31T02:30", "2027-10-31T00:30Z"},
        {"Europe/Berlin",    "2027-10-31T03:00", "2027-10-31T02:00Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // In the skipped hour, 02:30 is taken at +1 and gives 01:30Z, which Berlin's clocks show
        // as 03:30. In the repeated hour, 02:30 is taken at +2 and gives 00:30Z; an hour later the
        // clocks show 02:30 again, at 01:30Z.
        EXPECT_EQ(momentOfWallClock(c.zone, wall(c.wall)), utc(c.utc)) << c.zone << " " << c.wall;
        // A written time without an offset must take the same path through the zone as the direct
        // call above.
        const WrittenTime written{wall(c.wall), std::nullopt};
        EXPECT_EQ(momentOf(written, c.zone), utc(c.utc)) << c.zone << " " << c.wall;
    }
}

TEST(TimeZone, MomentsShownOnTheZonesWallClock) {
    struct Case {
        const char* zone;
        const char* utc;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"Europe/Berlin",     "2027-01-02T21:00Z",    "2027-01-02 22:00 CET"},
        {"Europe/Berlin",     "2027-07-01T20:00Z",    "2027-07-01 22:00 CEST"},
        {"Australia/Sydney",  "2027-01-02T11:00Z",    "2027-01-02 22:00 AEDT"},
        {"America/New_York",  "2027-01-01T03:59:59Z", "2026-12-31 22:59 EST"},  // seconds dropped
        {"America/Sao_Paulo", "2027-01-01T12:00Z",    "2027-01-01 09:00 UTC-03"},
        {"UTC",               "2000-01-01T12:00Z",    "2000-01-01 12:00 UTC"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(localTimeText(c.zone, utc(c.utc)), c.text) << c.zone;
    // The wall clock round trip, at a moment inside summer time.
    const UtcMoment summer = utc("2027-07-01T20:00:00.250Z");
    EXPECT_EQ(momentOfWallClock("Europe/Berlin", wallClockAt("Europe/Berlin", summer)), summer);
}

TEST(TimeZone, AskingLeavesTheProcessZoneAsItWas) {
    ::setenv("TZ", "America/New_York", 1);
    // A zone other than the one in TZ is asked for, so a lookup that switched TZ and did not put
    // it back would show in the next line.
    EXPECT_EQ(zoneOffsetAt("Asia/Tokyo", utc("2027-01-01T00:00Z")).offset, hours{9});
    EXPECT_STREQ(std::getenv("TZ"), "America/New_York");
    ::unsetenv("TZ");
    EXPECT_EQ(zoneOffsetAt("Asia/Tokyo", utc("2027-01-01T00:00Z")).abbreviation, "JST");
    // An unset TZ must be unset again afterwards. Leaving it as an empty string would be a
    // different state for the process.
    EXPECT_EQ(std::getenv("TZ"), nullptr);
}

TEST(TimeZone, KnownZonesAreFilesOfTheDatabase) {
    for (const char* zone : {"Europe/Berlin", "America/Argentina/Buenos_Aires", "UTC", "Etc/GMT+5"})
        EXPECT_TRUE(isKnownZone(zone)) << zone;
    // A name has to lead to a file inside the database and be written plainly. "Europe" is a
    // directory, and "Europe/../UTC" is refused although following it would reach a real zone. The
    // empty name, a leading slash or hyphen, a doubled slash and a trailing space are refused too.
    for (const char* zone :
         {"", "Mars/Olympus", "Europe", "Europe/", "/etc/localtime", "../zoneinfo/UTC",
          "Europe/../UTC", "Europe//Berlin", "-UTC", "Europe/Berlin "})
        EXPECT_FALSE(isKnownZone(zone)) << zone;
}

// --- Places by name -------------------------------------------------------------

TEST(NamedPlaces, TheZoneTableIsReadRowByRow) {
    // Fields are separated by tabs, and the comment column may be missing, as in the third place
    // row. The last three rows lack a sign, a longitude and a zone; they are dropped without
    // spoiling the rows before them.
    const std::vector<NamedPlace> table = readZoneTable(
        "# a comment\n"
        "DE,DK\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
        "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
        "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\n"
        "XX\t5230+01322\tBroken/NoSign\n"
        "XX\t+5230\tBroken/NoLongitude\n"
        "XX\t+5230+01322\n");
    ASSERT_EQ(table.size(), 3u);
    // The city is the last part of the zone's name with underscores turned to spaces, so
    // America/Argentina/Buenos_Aires gives Buenos Aires.
    EXPECT_EQ(table[0].city, "Berlin");
    EXPECT_EQ(table[0].zone, "Europe/Berlin");
    // The digits are degrees and minutes run together: +5230 is 52 + 30/60 = 52.5, and +01322 is
    // 13 + 22/60.
    EXPECT_DOUBLE_EQ(table[0].place.latitudeDeg, 52.5);
    EXPECT_NEAR(table[0].place.longitudeDeg, 13 + 22 / 60.0, 1e-12);
    EXPECT_EQ(table[1].city, "New York");
    // The longer form adds seconds: +404251 is 40 degrees, 42 minutes and 51 seconds, about
    // 40.7142. A minus sign covers the whole sum, not just the degrees.
    EXPECT_NEAR(table[1].place.latitudeDeg, 40 + 42 / 60.0 + 51 / 3600.0, 1e-12);
    EXPECT_NEAR(table[1].place.longitudeDeg, -(74 + 0 / 60.0 + 23 / 3600.0), 1e-12);
    EXPECT_EQ(table[2].city, "Buenos Aires");
    EXPECT_NEAR(table[2].place.latitudeDeg, -(34 + 36 / 60.0), 1e-12);

    // The pointers are compared, not the contents: the result points into the table passed in, so
    // the table must outlive it.
    for (const char* name : {"Berlin", "BERLIN", "europe/berlin"})
        EXPECT_EQ(findNamedPlace(table, name), &table[0]) << name;
    for (const char* name : {"New York", "new_york", "America/New_York"})
        EXPECT_EQ(findNamedPlace(table, name), &table[1]) << name;
    // A beginning of a name, a word from the comment column, the middle part of a zone and the
    // empty text all find nothing; a name must match in full.
    for (const char* name : {"Berl", "Germany", "Argentina", ""})
        EXPECT_EQ(findNamedPlace(table, name), nullptr) << name;
}

TEST(NamedPlaces, TheObserverTakesCoordinatesOrACityOfTheSystemsTable) {
    struct Case {
        const char* text;
        double latitudeDeg;
        double longitudeDeg;
        const char* zone;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {"Berlin",           52.5,     13.3667,   "Europe/Berlin",    "Berlin"},
        {"Europe/Berlin",    52.5,     13.3667,   "Europe/Berlin",    "Berlin"},
        {"New York",         40.7142,  -74.0064,  "America/New_York", "New York"},
        {"new_york",         40.7142,  -74.0064,  "America/New_York", "New York"},
        {" Sydney ",         -33.8667, 151.2167,  "Australia/Sydney", "Sydney"},
        {"52.52N,13.41E",    52.52,    13.41,     "",                 ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // City rows depend on the system's own zone table, so they are compared to 1e-4 of a
        // degree. Coordinates give neither a zone nor a name, and the zone must then come from
        // elsewhere.
        const Parsed<ObserverPlace> read = readObserverPlace(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.reason();
        EXPECT_NEAR(read->place.latitudeDeg, c.latitudeDeg, 1e-4) << c.text;
        EXPECT_NEAR(read->place.longitudeDeg, c.longitudeDeg, 1e-4) << c.text;
        EXPECT_EQ(read->zone, c.zone) << c.text;
        EXPECT_EQ(read->name, c.name) << c.text;
    }
}

TEST(NamedPlaces, AnUnknownNameIsAnsweredWithTheNearestCities) {
    const Parsed<ObserverPlace> slip = readObserverPlace("Berlni");
    ASSERT_FALSE(slip.ok());
    // The comma after Berlin is part of the check: the nearest name comes first and others follow
    // it.
    EXPECT_TRUE(contains(slip.reason(), "did you mean Berlin, ")) << slip.reason();
    const Parsed<ObserverPlace> atlantis = readObserverPlace("Atlantis");
    ASSERT_FALSE(atlantis.ok());
    const std::size_t asked = atlantis.reason().find("did you mean ");
    ASSERT_NE(asked, std::string::npos) << atlantis.reason();
    const std::string names = atlantis.reason().substr(asked);
    // Two commas separate three names. They are counted from "did you mean" on, because the text
    // before it may hold commas of its own, as in LAT,LON.
    EXPECT_EQ(std::count(names.begin(), names.end(), ','), 2) << "three names: " << names;
    // A text with digits is coordinates, and says what is wrong with them.
    const Parsed<ObserverPlace> half = readObserverPlace("52.52");
    EXPECT_TRUE(contains(half.reason(), "expected LAT,LON")) << half.reason();

    // Berlin comes first although Bern stands before it in the list, so the order is by nearness.
    // The limit of 2 cuts off Bergen and Oslo.
    EXPECT_EQ(nearestNames({"Bern", "Berlin", "Bergen", "Oslo"}, "berlni", 2),
              (std::vector<std::string>{"Berlin", "Bern"}));
    // No names give no text at all, so the result can be appended to a message without a test.
    EXPECT_EQ(suggestionText({}), "");
    EXPECT_EQ(suggestionText({"Bern", "Berlin"}), "; did you mean Bern, Berlin?");
}

// --- The zone of a run --------------------------------------------------------------

TEST(RunZone, TheOptionThenTzThenTheCityThenTheComputer) {
    const CommandLine plain = parseCommandLine({});
    const CommandLine zoned = parseCommandLine({"--zone", "Asia/Tokyo"});
    // The arguments after the command line are the value of TZ and the zone of the place. Each
    // call below takes away the winner of the one before it.
    EXPECT_EQ(chooseZone(zoned, "America/New_York", "Europe/Berlin"), "Asia/Tokyo");
    EXPECT_EQ(chooseZone(plain, "America/New_York", "Europe/Berlin"), "America/New_York");
    // An empty TZ counts as unset, the same as the null pointer in the next line.
    EXPECT_EQ(chooseZone(plain, "", "Europe/Berlin"), "Europe/Berlin");
    EXPECT_EQ(chooseZone(plain, nullptr, "Europe/Berlin"), "Europe/Berlin");
    // With nothing to choose from, the result is empty and names no zone.
    EXPECT_EQ(chooseZone(plain, nullptr, ""), "");
}

TEST(RunZone, ATimeWithoutOffsetIsReadInTheRunsZone) {
    // A fixed present, a year or more before the times in the cases, so a setTime taken from the
    // clock instead of --time could not match.
    const UtcMoment now = utc("2026-01-01T00:00Z");
    struct Case {
        std::vector<std::string> arguments;
        const char* environmentZone;
        const char* zone;
        const char* utc;
    };
    // clang-format off
    const Case cases[] = {
        {{"--observer", "Berlin", "--time", "2027-07-01T22:00"}, nullptr, "Europe/Berlin", "2027-07-01T20:00Z"},
        {{"--observer", "Berlin", "--time", "2027-01-01T22:00"}, nullptr, "Europe/Berlin", "2027-01-01T21:00Z"},
        {{"--observer", "Berlin", "--time", "2027-01-01T22:00"}, "Asia/Tokyo", "Asia/Tokyo", "2027-01-01T13:00Z"},
        {{"--observer", "Berlin", "--time", "2027-01-01T22:00", "--zone", "UTC"}, "Asia/Tokyo", "UTC", "2027-01-01T22:00Z"},
        {{"--observer", "Berlin", "--time", "2027-01-01T22:00+05:00"}, nullptr, "Europe/Berlin", "2027-01-01T17:00Z"},
        {{"--observer", "52.52,13.41", "--time", "2027-01-01T22:00", "--zone", "Europe/Berlin"}, nullptr, "Europe/Berlin", "2027-01-01T21:00Z"},
        {{"--observer", "Sydney", "--time", "2027-01-02T22:00"}, "", "Australia/Sydney", "2027-01-02T11:00Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The null pointer is the place from the environment, absent here. An offset in the time
        // fixes the moment without changing the zone: 22:00+05:00 is 17:00Z, yet the observer
        // keeps Europe/Berlin.
        const std::optional<Observer> observer =
            chooseObserver(parseCommandLine(c.arguments), nullptr, now, c.environmentZone);
        ASSERT_TRUE(observer);
        // Index 3 is the --time text in each of the cases, which makes it a usable label.
        EXPECT_EQ(observer->zone, c.zone) << c.arguments[3];
        EXPECT_EQ(observer->setTime, utc(c.utc)) << c.arguments[3];
    }
    // A city in CAELOMAP_OBSERVER brings its zone as well.
    const std::optional<Observer> fromEnvironment =
        chooseObserver(parseCommandLine({"--time", "2027-01-02T22:00"}), "Sydney", now, nullptr);
    ASSERT_TRUE(fromEnvironment);
    EXPECT_EQ(fromEnvironment->zone, "Australia/Sydney");
    EXPECT_EQ(fromEnvironment->placeName, "Sydney");
    const std::optional<Observer> named =
        chooseObserver(parseCommandLine({"--observer", "New_York"}), nullptr, now, nullptr);
    ASSERT_TRUE(named);
    // The name shown is the table's spelling, not the underscore form that was typed.
    EXPECT_EQ(named->placeName, "New York");
    EXPECT_EQ(fromEnvironment->setTime, utc("2027-01-02T11:00Z"));
}

TEST(RunZone, TheProgramShowsLocalTimeAndRefusesUnknownPlaces) {
    testing::TempFolder folder;
    // TZ is removed from the child's environment because it outranks the city's zone; a value set
    // on the testing machine would change the local time in the caption.
    const testing::ProcessResult berlin =
        testing::runProgramProcess("--headless --observer Berlin --time 2027-07-01T22:00 --text -",
                                   testing::bundledCatalogue(), "", "env -u TZ");
    ASSERT_EQ(berlin.exitStatus, 0) << berlin.err;
    // The crosshair's arm covers columns 40 and 41 of the caption's row.
    EXPECT_TRUE(contains(berlin.out, "Overhead at 52°30")) << berlin.out;
    // The caption is checked in two pieces, one on either side of the crosshair's arm. 13°22'E is
    // the table's longitude, and CEST shows that Berlin's zone was taken without --zone.
    EXPECT_TRUE(contains(berlin.out, "13°22'E, 2027-07-01 22:00 CEST")) << berlin.out;

    const testing::ProcessResult atlantis = testing::runProgramProcess(
        "--headless --observer Atlantis", folder.path(), "", "env -u TZ");
    // A place that cannot be read ends the run with status 2, and the reason, the suggestions and
    // the usage go to the error stream.
    EXPECT_EQ(atlantis.exitStatus, 2);
    EXPECT_TRUE(contains(atlantis.err, "--observer Atlantis: neither LAT,LON nor a city"))
        << atlantis.err;
    EXPECT_TRUE(contains(atlantis.err, "did you mean ")) << atlantis.err;
    EXPECT_TRUE(contains(atlantis.err, "usage: caelomap")) << atlantis.err;
}

}  // namespace
}  // namespace caelomap
