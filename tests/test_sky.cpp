// The observer's sky: reading places and times, Julian dates, sidereal time,
// precession and the zenith, against published values and against ERFA
// (tests/sky_reference.h, made by tools/make_sky_reference.py).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "sky/place_and_time.h"
#include "sky/sidereal_time.h"
#include "sky/time_zone.h"
#include "sky/zenith.h"
#include "sky_reference.h"
#include "sky_separation.h"

namespace caelomap {
namespace {

using namespace std::chrono;
using testing::separationArcsec;

// One raw byte, not a UTF-8 sequence. The caption test passes it to overheadCaption and builds the
// expected text from the same constant, so that test checks where the sign stands, not which sign
// it is.
constexpr char kDegree = '\xF8';
constexpr double kArcsecondsPerDegree = 3600.0;

// Builds expected moments without going through readMoment, so the reading tests do not rest on
// the parser they check. Hours, minutes and seconds are added as durations and are not range
// checked: an hour of 24 would quietly give the next midnight.
UtcMoment at(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
    return UtcMoment{sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s}};
}

// Counts from 1970-01-01T00:00Z, negative for earlier moments. The factor 1000 turns the reference
// table's whole seconds into milliseconds.
UtcMoment fromUnixSeconds(long long secondsSinceEpoch) {
    return UtcMoment{milliseconds{secondsSinceEpoch * 1000}};
}

// --- Julian dates and sidereal time -------------------------------------------

TEST(SiderealTime, JulianDatesOfPublishedMoments) {
    // Julian days begin at noon, so midnight falls on a half: October 4, 1957 starts at 2436115.5,
    // and 19:26:24 is 69984 of 86400 seconds, or 0.81 of a day, which gives 2436116.31.
    struct Case {
        UtcMoment moment;
        double julianDate;
    };
    // clang-format off
    const Case cases[] = {
        {at(2000, 1, 1, 12, 0), 2451545.0},
        {at(1970, 1, 1, 0, 0), 2440587.5},
        {at(1987, 6, 19, 12, 0), 2446966.0},   // Meeus, Astronomical Algorithms, 7.a
        {at(1957, 10, 4, 19, 26, 24), 2436116.31},  // Sputnik 1: October 4.81
        {at(1600, 1, 1, 0, 0), 2305447.5},
        {at(2026, 12, 24, 22, 0), 2461399.416666667},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Doubles near 2.4 million are about 4.7e-10 apart, so 1e-9 days allows roughly two steps
        // of rounding, or less than 0.1 milliseconds. A tighter bound would test the number format
        // rather than the formula.
        EXPECT_NEAR(julianDate(c.moment), c.julianDate, 1e-9) << c.julianDate;
        // Moments before the epoch must come out negative: for the 1957 case the difference is
        // 2436116.31 - 2451545.0 = -15428.69 days.
        EXPECT_NEAR(daysSinceJ2000(c.moment), c.julianDate - kJ2000JulianDate, 1e-9);
    }
}

TEST(SiderealTime, GreenwichMeanSiderealTimeMatchesPublishedValues) {
    // Hours are the unit throughout, tolerance included: 2e-6 hours is 0.0072 seconds of sidereal
    // time, or about 0.1 arcseconds of sky.
    struct Case {
        UtcMoment moment;
        double gmstHours;
        double toleranceHours;  // the published values use the older IAU 1982 expression
    };
    // The divisor must stay 60.0. With a plain 60, the minutes would be divided as integers, 10 /
    // 60 would be 0, and the expected value would lose its minutes without any warning.
    const Case cases[] = {
        {at(2000, 1, 1, 12, 0), 18.697374558, 1e-6},
        {at(1987, 4, 10, 0, 0), 13 + 10 / 60.0 + 46.3668 / 3600, 2e-6},   // Meeus 12.a
        {at(1987, 4, 10, 19, 21), 8 + 34 / 60.0 + 57.0896 / 3600, 2e-6},  // Meeus 12.b
    };
    for (const Case& c : cases)
        EXPECT_NEAR(greenwichMeanSiderealHours(c.moment), c.gmstHours, c.toleranceHours)
            << julianDate(c.moment);
}

TEST(SiderealTime, GreenwichMeanSiderealTimeMatchesErfa) {
    for (const auto& c : sky_reference::kSidereal) {
        const Parsed<UtcMoment> read = readMoment(c.iso);
        // ASSERT ends the test here, because the lines below dereference the result, which holds
        // no moment when the text was refused.
        ASSERT_TRUE(read.ok()) << c.iso << ": " << read.reason();
        // Checks the parsed moment against the table's own count of seconds first, so a mistake in
        // reading the text is told apart from a mistake in the sidereal formula.
        EXPECT_EQ(*read, fromUnixSeconds(c.unixSeconds)) << c.iso;
        // 1e-8 h is 0.0005 arcseconds.
        EXPECT_NEAR(greenwichMeanSiderealHours(*read), c.gmstHours, 1e-8) << c.iso;
    }
}

TEST(SiderealTime, LocalSiderealTimeAddsTheLongitudeWithinOneDay) {
    // The wraps written into the table depend on this moment, when Greenwich stands at about
    // 18.697 h. With another moment, the cases that subtract 24 would have to be worked out again.
    const UtcMoment moment = at(2000, 1, 1, 12, 0);
    const double gmst = greenwichMeanSiderealHours(moment);
    struct Case {
        double longitudeDeg;
        double expectedHours;
    };
    // Fifteen degrees of longitude make one hour, east positive. At 90 degrees the sum is 18.697 +
    // 6 = 24.697 h, which wraps to 0.697 h. The cases 180 and -180 are the same meridian and both
    // give 6.697 h.
    const Case cases[] = {
        {0, gmst},       {15, gmst + 1},        {90, gmst + 6 - 24},  // past 24 h, wrapped
        {-90, gmst - 6}, {180, gmst + 12 - 24}, {-180, gmst - 12}};
    for (const Case& c : cases) {
        const double lst = localSiderealHours(moment, c.longitudeDeg);
        EXPECT_NEAR(lst, c.expectedHours, 1e-9) << c.longitudeDeg;
        // The range is half open: 0 is allowed, 24 is not.
        EXPECT_GE(lst, 0.0);
        EXPECT_LT(lst, 24.0);
    }
}

TEST(SiderealTime, TheSkyTurnsOnceInASiderealDay) {
    const UtcMoment start = at(2026, 12, 24, 22, 0);
    // 23 h 56 min 4.0905 s later the sidereal time is back where it was.
    const UtcMoment later = start + hours{23} + minutes{56} + milliseconds{4091};
    // Rounding 4.0905 s to whole milliseconds leaves about 0.5 ms, or 1.4e-7 h, well inside the
    // tolerance. A plain difference is enough because the sidereal time here is about 16.3 h, far
    // from the jump from 24 to 0.
    EXPECT_NEAR(greenwichMeanSiderealHours(later), greenwichMeanSiderealHours(start), 1e-6);
}

TEST(SiderealTime, PresentMomentOfEachKindOfClock) {
    // The two clocks lie months apart, so an answer taken from the wrong one cannot match by
    // chance.
    const UtcMoment startedAt = at(2026, 1, 1, 0, 0);
    const UtcMoment now = startedAt + minutes{10};
    const UtcMoment set = at(2026, 12, 24, 22, 0);
    struct Case {
        const char* what;
        Observer observer;
        UtcMoment expected;
    };
    // The observer is filled in by position: second the moment that was set, if any, third whether
    // it stands still, fourth when the program started. Reordering the fields of Observer would
    // change what these cases mean. The running case adds the time elapsed since the start, 00:10
    // - 00:00, to the set 22:00 and expects 22:10.
    const Case cases[] = {
        {"computer's clock", {{}, std::nullopt, false, startedAt, {}, {}}, now},
        {"set, standing", {{}, set, true, startedAt, {}, {}}, set},
        {"set, running", {{}, set, false, startedAt, {}, {}}, set + minutes{10}},
    };
    for (const Case& c : cases) EXPECT_EQ(presentMoment(c.observer, now), c.expected) << c.what;
}

// --- Precession and the zenith ---------------------------------------------------

TEST(Precession, StarsCarriedToOtherEpochsMatchErfa) {
    // Each direction is compared with ERFA separately. A round trip alone would miss an error that
    // the two directions share and cancel, such as a wrong rate.
    for (const auto& c : sky_reference::kPrecession) {
        const SkyPosition ofDate = precessFromJ2000({c.raHours, c.decDeg}, c.centuries);
        EXPECT_LT(separationArcsec(ofDate, {c.raHoursOfDate, c.decDegOfDate}), 1e-4)
            << c.star << " " << c.epoch << ": " << ofDate.raHours << " h " << ofDate.decDeg;
        // Starts from ERFA's position of date, not from ofDate above, so an error in the forward
        // step cannot hide one in the backward step.
        const SkyPosition back = precessToJ2000({c.raHoursOfDate, c.decDegOfDate}, c.centuries);
        EXPECT_LT(separationArcsec(back, {c.raHours, c.decDeg}), 1e-4) << c.star << " " << c.epoch;
    }
}

TEST(Precession, To2050AndBackReturnsTheStar) {
    const SkyPosition vega{18.615649, 38.783689};
    // The second argument is in centuries from J2000, so 0.5 means the year 2050.
    const SkyPosition in2050 = precessFromJ2000(vega, 0.5);
    // Half a century moves Vega by about 10 arcminutes.
    EXPECT_GT(separationArcsec(in2050, vega), 500.0);
    // Together the two bounds ask for a shift between about 8 and 25 arcminutes. Without the lower
    // one, a pair of functions that returned their input unchanged would pass the round trip
    // below.
    EXPECT_LT(separationArcsec(in2050, vega), 1500.0);
    const SkyPosition back = precessToJ2000(in2050, 0.5);
    EXPECT_LT(separationArcsec(back, vega), 1e-6);
    // The coordinates can be compared directly because Vega's right ascension, 18.6 h, is far from
    // the jump at 24 h.
    EXPECT_NEAR(back.raHours, vega.raHours, 1e-10);
    EXPECT_NEAR(back.decDeg, vega.decDeg, 1e-10);
}

// The program's moments carried through its own epoch: nothing moves at
// J2000.0, a star moves by 0.07 arcseconds half a day off it and by 50 a
// year off it, each way in ERFA's sense. An epoch at midnight, a wrong sign
// of the centuries or a wrong length of the century breaks a case; taking
// TT as UTC moves none by more than 0.0002 arcseconds.
TEST(Precession, AboutJ2000TheProgramsMomentsMoveAsErfaSays) {
    for (const auto& c : sky_reference::kNearJ2000) {
        const Parsed<UtcMoment> moment = readMoment(c.iso);
        ASSERT_TRUE(moment.ok()) << c.iso;
        // Unlike the ERFA table test above, this one takes the centuries from centuriesSinceJ2000,
        // so the epoch, the sign and the length of the century are tested along with the rotation.
        const SkyPosition ofDate =
            precessFromJ2000({c.raHours, c.decDeg}, centuriesSinceJ2000(*moment));
        // The bound lies between the two effects it must separate: five times the 0.0002
        // arcseconds that taking TT as UTC may cost, and a seventieth of the 0.07 that half a day
        // moves a star.
        EXPECT_LT(separationArcsec(ofDate, {c.raHoursOfDate, c.decDegOfDate}), 1e-3)
            << c.star << " " << c.iso << ": " << ofDate.raHours << " h " << ofDate.decDeg;
    }
}

// The zenith of date against ERFA's mean sidereal time plus the longitude,
// east and west of Greenwich, north and south of the equator: a longitude
// taken with the wrong sign, or a sidereal time of the wrong epoch, breaks
// it.
TEST(Zenith, OfDateIsErfasLocalSiderealTimeAndTheLatitude) {
    for (const auto& c : sky_reference::kZenithOfDate) {
        const Parsed<UtcMoment> moment = readMoment(c.iso);
        ASSERT_TRUE(moment.ok()) << c.iso;
        const SkyPosition zenith = zenithOfDate({c.latitudeDeg, c.longitudeDeg}, *moment);
        // 1e-8 h is 0.0005 arcseconds.
        EXPECT_NEAR(zenith.raHours, c.localSiderealHours, 1e-8) << c.place << " " << c.iso;
        // Exact equality is meant: the declination of the zenith of date is the latitude itself.
        // Passing it through radians and back could change the last digit and fail here.
        EXPECT_EQ(zenith.decDeg, c.latitudeDeg) << c.place;
    }
}

TEST(Zenith, InJ2000MatchesErfaForPlacesAndMoments) {
    for (const auto& c : sky_reference::kZenith) {
        const Parsed<UtcMoment> moment = readMoment(c.iso);
        ASSERT_TRUE(moment.ok()) << c.iso;
        // Adds to the zenith of date the step back to J2000, the frame in which both reference
        // positions are given.
        const SkyPosition zenith = zenithJ2000({c.latitudeDeg, c.longitudeDeg}, *moment);
        const double modelError = separationArcsec(zenith, {c.raHours, c.decDeg});
        const double trueError = separationArcsec(zenith, {c.trueRaHours, c.trueDecDeg});
        // The same model computed by ERFA, and the true vertical, which
        // nutation moves by a few arcseconds; the chart asks for 0.01 degrees.
        EXPECT_LT(modelError, 0.001)
            << c.place << " " << c.iso << ": " << zenith.raHours << " h " << zenith.decDeg;
        // Half of 0.01 degrees is 18 arcseconds, which leaves room for the nutation that the model
        // omits while keeping half of the chart's allowance in hand.
        EXPECT_LT(trueError, 0.01 * kArcsecondsPerDegree / 2)
            << c.place << " " << c.iso << ": " << zenith.raHours << " h " << zenith.decDeg;
        // Precession can carry a right ascension across 0 h, so the range has to hold again after
        // the step to J2000.
        EXPECT_GE(zenith.raHours, 0.0);
        EXPECT_LT(zenith.raHours, 24.0);
    }
}

// At latitude 90 the sidereal time has no influence on the direction, so what remains is
// precession alone. It moves the pole by about 20 arcseconds a year, and 27 years give about 540,
// between the two bounds.
TEST(Zenith, AtThePoleIsThePoleOfDate) {
    const UtcMoment moment = at(2026, 12, 24, 22, 0);
    const SkyPosition pole = zenithJ2000({90, 0}, moment);
    // The pole of 2026 lies about 0.15 degrees from the pole of J2000.
    EXPECT_LT(std::fabs(pole.decDeg - 90) * kArcsecondsPerDegree, 600.0);
    // The lower bound fails if the pole is returned without precession, since the difference would
    // then be 0.
    EXPECT_GT(std::fabs(pole.decDeg - 90) * kArcsecondsPerDegree, 300.0);
    // The bounds above already fail for a declination that is not a number, because comparisons
    // with NaN are false. The right ascension, poorly defined this close to the pole, needs its
    // own check.
    EXPECT_FALSE(std::isnan(pole.raHours));
}

// --- Reading the place ------------------------------------------------------------

TEST(ReadPlace, AcceptedTexts) {
    // A sign and a hemisphere letter are two ways to say the same thing: S and W negate, so 33.87S
    // reads as -33.87. Letters may be in either case, spaces may surround numbers and letters, and
    // the limits are included. A longitude of -180 stays -180 and is not turned into 180.
    struct Case {
        const char* text;
        double latitudeDeg, longitudeDeg;
    };
    // clang-format off
    const Case cases[] = {
        {"52.52,13.41",        52.52,  13.41},
        {"52.52N,13.41E",      52.52,  13.41},
        {"52.52n,13.41e",      52.52,  13.41},
        {"33.87S,151.21E",    -33.87, 151.21},
        {"-33.87,151.21",     -33.87, 151.21},
        {"40.71N,74.01W",      40.71, -74.01},
        {" 40.71 N , 74.01 W ", 40.71, -74.01},
        {"+1.5,-2",             1.5,   -2},
        {"90,180",             90,    180},
        {"-90,-180",          -90,   -180},
        {"90S,180W",          -90,   -180},
        {"0,0",                 0,      0},
        {".5,7.",               0.5,    7},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<GeoPlace> read = readPlace(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.reason();
        EXPECT_DOUBLE_EQ(read->latitudeDeg, c.latitudeDeg) << c.text;
        EXPECT_DOUBLE_EQ(read->longitudeDeg, c.longitudeDeg) << c.text;
    }
}

TEST(ReadPlace, RefusedTextsSayWhy) {
    // Several texts are ones that C library number conversion accepts, such as 1e1, nan, inf and
    // 0x10, so replacing the reader with a plain strtod call would break these cases. The same
    // goes for +-33.87 if a leading plus were skipped before converting. In nan the last letter
    // counts as a hemisphere, so the complaint is about the number, not the ending.
    struct Case {
        const char* text;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"95,13.41",       "the latitude 95 is out of range (-90 to 90)"},
        {"-90.01,0",       "the latitude -90.01 is out of range (-90 to 90)"},
        {"91N,0",          "the latitude 91N is out of range (0 to 90N or 90S)"},
        {"52.52,180.5",    "the longitude 180.5 is out of range (-180 to 180)"},
        {"52.52,200W",     "the longitude 200W is out of range (0 to 180E or 180W)"},
        {"52.52",          "expected LAT,LON in decimal degrees"},
        {"",               "expected LAT,LON in decimal degrees"},
        {"1,2,3",          "expected LAT,LON in decimal degrees"},
        {",13.41",         "the latitude is missing"},
        {"52.52,",         "the longitude is missing"},
        {"13.41E,52.52N",  "the latitude 13.41E must end in N or S"},
        {"52.52N,13.41N",  "the longitude 13.41N must end in E or W"},
        {"-52.52N,13.41",  "the latitude -52.52N has both a sign and a hemisphere"},
        {"abc,13.41",      "the latitude abc must end in N or S, or in a digit"},
        {"52.5.2,13.41",   "the latitude 52.5.2 is not a decimal number"},
        {"1e1,13.41",      "the latitude 1e1 is not a decimal number"},
        {"nan,0",          "the latitude nan is not a decimal number"},
        {"inf,0",          "the latitude inf must end in N or S"},
        {"5 2,0",          "the latitude 5 2 is not a decimal number"},
        {"-,0",            "the latitude - is not a decimal number"},
        {"+-33.87,151.21", "the latitude +-33.87 is not a decimal number"},
        {"1,-+2",          "the longitude -+2 is not a decimal number"},
        {"N,0",            "the latitude N is not a decimal number"},
        {"0x10,0",         "the latitude 0x10 is not a decimal number"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<GeoPlace> read = readPlace(c.text);
        EXPECT_FALSE(read.ok()) << c.text;
        // Looks for the fragment anywhere in the reason, so words may be added around it, but the
        // quoted value and the limits must stay as written.
        EXPECT_NE(read.reason().find(c.why), std::string::npos) << c.text << ": " << read.reason();
    }
}

// --- Reading the moment -------------------------------------------------------------

TEST(ReadMoment, AcceptedTexts) {
    // The offset is subtracted to reach UTC: 03:30+05:30 on the 25th is 22:00 on the 24th, and
    // 00:30+01:00 on New Year's Day goes back into 1999. Fractions take a point or a comma and are
    // cut, not rounded, to milliseconds: .1239 gives 123. Both the first and the last year of the
    // range are accepted.
    struct Case {
        const char* text;
        UtcMoment expected;
    };
    const UtcMoment christmasEve = at(2026, 12, 24, 22, 0);
    // clang-format off
    const Case cases[] = {
        {"2026-12-24T22:00Z",            christmasEve},
        {"2026-12-24t22:00z",            christmasEve},
        {"2026-12-24 22:00Z",            christmasEve},
        {"2026-12-24T22:00:00Z",         christmasEve},
        {"2026-12-24T23:00+01:00",       christmasEve},
        {"2026-12-24T23:00+0100",        christmasEve},
        {"2026-12-24T23:00+01",          christmasEve},
        {"2026-12-24T17:00-05:00",       christmasEve},
        {"2026-12-25T03:30+05:30",       christmasEve},
        {"2026-12-24T22:00:30Z",         christmasEve + seconds{30}},
        {"2026-12-24T22:00:30.5Z",       christmasEve + milliseconds{30500}},
        {"2026-12-24T22:00:30,25Z",      christmasEve + milliseconds{30250}},
        {"2026-12-24T22:00:30.1239Z",    christmasEve + milliseconds{30123}},
        {"2024-02-29T00:00Z",            at(2024, 2, 29, 0, 0)},
        {"2000-01-01T00:30+01:00",       at(1999, 12, 31, 23, 30)},
        {"1000-01-01T00:00Z",            at(1000, 1, 1, 0, 0)},
        {"3000-12-31T23:59:59Z",         at(3000, 12, 31, 23, 59, 59)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<UtcMoment> read = readMoment(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.reason();
        EXPECT_EQ(*read, c.expected) << c.text;
    }
}

TEST(ReadMoment, RefusedTextsSayWhy) {
    // A text of the wrong shape gets one general reason, while a well-formed one names the field
    // at fault. A missing zone has its own reason, since the same clock time means different
    // moments in different places. The day is checked against its month and year: 2026-02-29 is
    // refused here, and 2024-02-29 is accepted above. A second of 60 is refused, so a leap second
    // cannot be entered.
    struct Case {
        const char* text;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"2026-12-24T22:00",        "needs Z or an offset from UTC"},
        {"2026-12-24T22:00:10",     "needs Z or an offset from UTC"},
        {"2026-12-24",              "expected an ISO 8601 time"},
        {"tonight",                 "expected an ISO 8601 time"},
        {"",                        "expected an ISO 8601 time"},
        {"26-12-24T22:00Z",         "expected an ISO 8601 time"},
        {"2026-12-24T2200Z",        "expected an ISO 8601 time"},
        {"2026-12-24T22:00:5Z",     "expected an ISO 8601 time"},
        {"2026-12-24T22:00:00.Z",   "expected an ISO 8601 time"},
        {"2026-12-24T22:00+1",      "expected an ISO 8601 time"},
        {"2026-12-24T22:00Zulu",    "expected an ISO 8601 time"},
        {"2026-12-24T22:00 Z",      "expected an ISO 8601 time"},
        {"2026-13-01T00:00Z",       "the month 13 does not exist"},
        {"2026-00-01T00:00Z",       "the month 00 does not exist"},
        {"2026-02-29T00:00Z",       "the day 29 does not exist in 2026-02"},
        {"2026-04-31T00:00Z",       "the day 31 does not exist in 2026-04"},
        {"2026-12-00T00:00Z",       "the day 00 does not exist"},
        {"2026-12-24T24:00Z",       "the hour 24 is out of range (00 to 23)"},
        {"2026-12-24T22:60Z",       "the minute 60 is out of range (00 to 59)"},
        {"2026-12-24T22:00:60Z",    "the second 60 is out of range (00 to 59)"},
        {"2026-12-24T22:00+24:00",  "the offset +24:00 is out of range"},
        {"2026-12-24T22:00-01:60",  "the offset -01:60 is out of range"},
        {"0999-12-31T23:59Z",       "the year 999 is out of range (1000 to 3000)"},
        {"3001-01-01T00:00Z",       "the year 3001 is out of range (1000 to 3000)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<UtcMoment> read = readMoment(c.text);
        EXPECT_FALSE(read.ok()) << c.text;
        EXPECT_NE(read.reason().find(c.why), std::string::npos) << c.text << ": " << read.reason();
    }
}

// --- The caption --------------------------------------------------------------------

TEST(OverheadCaption, NamesThePlaceAndTheMomentInUtc) {
    // Angles are rounded to whole minutes before the degrees and the hemisphere are settled. For
    // 13.41, 0.41 * 60 = 24.6 gives 25'. For 89.9999, 59.994 becomes 60 and carries to 90 degrees
    // 00'. For -0.004, 0.24 becomes 0, and zero is written N or E whatever its sign was.
    struct Case {
        GeoPlace place;
        const char* time;
        std::string expected;
    };
    // Kept as a separate string because a hexadecimal escape inside a literal takes in every
    // hexadecimal digit after it: written in place, the byte would run together with the 31 of
    // 31'N.
    const std::string d(1, kDegree);
    // clang-format off
    const Case cases[] = {
        {{52.52, 13.41},     "2026-12-24T22:00Z",
         "Overhead at 52" + d + "31'N 13" + d + "25'E, 2026-12-24 22:00 UTC"},
        {{-33.87, 151.21},   "2026-12-25T09:00+11:00",
         "Overhead at 33" + d + "52'S 151" + d + "13'E, 2026-12-24 22:00 UTC"},
        {{40.7128, -74.006}, "2026-12-24T22:00:59.9Z",   // seconds are dropped
         "Overhead at 40" + d + "43'N 74" + d + "00'W, 2026-12-24 22:00 UTC"},
        {{-0.004, -0.004},   "2000-01-01T00:00Z",        // rounds to zero: N and E
         "Overhead at 0" + d + "00'N 0" + d + "00'E, 2000-01-01 00:00 UTC"},
        {{89.9999, -179.9999}, "2026-01-01T00:30+01:00",  // 59.99 minutes carry a degree
         "Overhead at 90" + d + "00'N 180" + d + "00'W, 2025-12-31 23:30 UTC"},
        {{-90, 180},         "1000-01-01T00:00Z",
         "Overhead at 90" + d + "00'S 180" + d + "00'E, 1000-01-01 00:00 UTC"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<UtcMoment> moment = readMoment(c.time);
        ASSERT_TRUE(moment.ok()) << c.time;
        // The caption receives the time as finished text and the degree sign as a string, so the
        // caller chooses both the zone and the encoding of the sign.
        EXPECT_EQ(overheadCaption(c.place, localTimeText("UTC", *moment), std::string(1, kDegree)),
                  c.expected)
            << c.time;
    }
}

TEST(MomentText, IsoTextReadsBackExactlyAndUtcTextDropsTheSeconds) {
    // The ISO text shows a fraction only when there is one, and then with three digits: .25
    // becomes .250. The minute text cuts instead of rounding, so 23:59:59.999 on the last day of
    // 3000 stays 23:59 and does not run into the next year.
    struct Case {
        const char* time;
        const char* iso;
        const char* utc;
    };
    // clang-format off
    const Case cases[] = {
        {"2027-01-01T22:00+01:00",   "2027-01-01T21:00:00Z",     "2027-01-01 21:00 UTC"},
        {"2026-12-24T22:00:59.25Z",  "2026-12-24T22:00:59.250Z", "2026-12-24 22:00 UTC"},
        {"1000-01-01T00:00Z",        "1000-01-01T00:00:00Z",     "1000-01-01 00:00 UTC"},
        {"3000-12-31T23:59:59.999Z", "3000-12-31T23:59:59.999Z", "3000-12-31 23:59 UTC"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Parsed<UtcMoment> moment = readMoment(c.time);
        ASSERT_TRUE(moment.ok()) << c.time;
        EXPECT_EQ(isoMomentText(*moment), c.iso);
        EXPECT_EQ(utcMinuteText(*moment), c.utc);
        // Exact equality holds because the text keeps the milliseconds. The last case also shows
        // that the final moment of the accepted range can be written out and read again.
        EXPECT_EQ(readMoment(isoMomentText(*moment)).value(), *moment) << c.iso;
    }
}

}  // namespace
}  // namespace caelomap
