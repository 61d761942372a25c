// The Sun, the Moon and the planets against an ephemeris whose theory is not
// ERFA's (tests/bodies_reference.h, written once by
// tools/make_bodies_reference.py with PyEphem): their directions, how much of
// each disc is lit, and their rises, transits and sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "bodies/ephemeris.h"
#include "bodies/rise_set.h"
#include "bodies/sky_frame.h"
#include "bodies_reference.h"
#include "sky/place_and_time.h"

namespace caelomap {
namespace {

namespace ref = bodies_reference;

// Radians in one degree: multiplying by it turns degrees into radians, dividing turns radians back
// into degrees.
constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr double kArcmin = 1.0 / 60;

// A text that cannot be read is recorded as a failure with its reason, and the default moment is
// returned so that the calling test still runs to its end.
UtcMoment momentOf(const char* iso) {
    const Parsed<UtcMoment> read = readMoment(iso);
    EXPECT_TRUE(read.ok()) << iso << ": " << read.reason();
    return read.valueOr(UtcMoment{});
}

// The name must match a row of kPlaces exactly, since every other name gives no place and so a
// geocentric frame.
std::optional<GeoPlace> placeNamed(const char* name) {
    for (const ref::Place& place : ref::kPlaces)
        if (std::strcmp(place.name, name) == 0)
            return GeoPlace{place.latitudeDeg, place.longitudeDeg};
    return std::nullopt;  // the Geocentre
}

// The angle between two directions, degrees.
double separationDeg(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg) {
    // The haversine form keeps its digits for tiny angles, where the arccosine of a value close to
    // 1 would lose them. Right ascension needs no wrapping: 359.9 against 0.1 gives a half
    // difference of -179.9 degrees, whose squared sine equals that of 0.1 degree.
    const double a = std::sin((dec2Deg - dec1Deg) * kDegree / 2);
    const double b = std::sin((ra2Deg - ra1Deg) * kDegree / 2);
    const double h = a * a + std::cos(dec1Deg * kDegree) * std::cos(dec2Deg * kDegree) * b * b;
    // Rounding can push h just above 1 for nearly opposite directions, and asin would then give
    // NaN.
    return 2 * std::asin(std::sqrt(std::min(h, 1.0))) / kDegree;
}

double separationFromReference(const ref::Position& row, const BodyView& view) {
    return separationDeg(view.raRad / kDegree, view.decRad / kDegree, row.raDeg, row.decDeg);
}

// The cast relies on the reference numbering its bodies in the order of Body.
BodyView viewOf(const ref::Position& row) {
    const SkyFrame frame = skyFrameOf(momentOf(row.iso), placeNamed(row.place));
    return viewBody(static_cast<Body>(row.body), frame);
}

TEST(Bodies, DirectionsAgreeWithTheReferenceEphemerisFrom1900To2100) {
    std::array<double, kBodyCount> worst{};
    int moon = 0;
    for (const ref::Position& row : ref::kPositions) {
        const BodyView view = viewOf(row);
        const double error = separationFromReference(row, view);
        const bool isMoon = row.body == static_cast<int>(Body::Moon);
        // In degrees, as the error is: 1 arcminute or 0.0167 for the Moon, 1.5 arcminutes or 0.025
        // for the others.
        const double tolerance = (isMoon ? 1.0 : 1.5) * kArcmin;
        EXPECT_LT(error, tolerance) << bodyTitle(view.body) << " at " << row.iso << " from "
                                    << row.place << ": " << error / kArcmin << "' off";
        auto& w = worst[static_cast<std::size_t>(row.body)];
        w = std::max(w, error);
        moon += isMoon && std::strcmp(row.place, "Geocentre") != 0;
    }
    // Guards against a shortened table, with which the loop above would pass while checking
    // little. The Moon's count below follows from the same layout: 40 moments at 3 places make
    // 120.
    EXPECT_GE(std::size(ref::kPositions), 40u * 4 * kBodyCount)
        << "40 moments, 3 places and the geocentre";
    EXPECT_GE(moon, 120) << "the Moon from a place, where its parallax reaches a degree";
    std::string summary;
    // The worst errors go from degrees to arcseconds and are cut to five characters, so 0.01
    // degree becomes "36.00". They are only reported with the test's result; the limits were
    // checked row by row above.
    for (int b = 0; b < kBodyCount; ++b)
        summary += std::string(bodyTitle(static_cast<Body>(b))) + " " +
                   std::to_string(worst[static_cast<std::size_t>(b)] * 3600).substr(0, 5) + "\" ";
    RecordProperty("worstArcseconds", summary);
}

TEST(Bodies, TheMoonsParallaxIsTakenFromThePlace) {
    // Seen from Sydney the Moon stands up to a degree away from where the
    // Earth's centre sees it: a geocentric answer would fail by that much.
    for (const ref::Position& row : ref::kPositions) {
        if (row.body != static_cast<int>(Body::Moon) || std::strcmp(row.place, "Sydney") != 0)
            continue;
        // The same moment without a place, so that the shift measured below comes from the
        // observer's position alone.
        const BodyView geocentric =
            viewBody(Body::Moon, skyFrameOf(momentOf(row.iso), std::nullopt));
        const BodyView fromSydney = viewOf(row);
        const double shift = separationDeg(geocentric.raRad / kDegree, geocentric.decRad / kDegree,
                                           fromSydney.raRad / kDegree, fromSydney.decRad / kDegree);
        // Parallax is largest with the Moon near the horizon, about a degree, and shrinks towards
        // nothing overhead. The lower bound therefore holds for the moments in the table, not for
        // any moment: a new row with the Moon high over Sydney could fail it.
        EXPECT_GT(shift, 0.2) << row.iso;
        EXPECT_LT(shift, 1.05) << row.iso;
    }
}

TEST(Bodies, DirectionsStaySaneAtTheYears1000And3000) {
    for (const ref::Position& row : ref::kFarPositions) {
        const BodyView view = viewOf(row);
        EXPECT_LT(separationFromReference(row, view), 1.0)
            << bodyTitle(view.body) << " at " << row.iso << " from " << row.place;
        EXPECT_TRUE(std::isfinite(view.magnitude)) << row.iso;
    }
}

TEST(Bodies, TheLitFractionAgreesWithTheReference) {
    for (const ref::Position& row : ref::kPositions) {
        if (row.body == static_cast<int>(Body::Sun)) continue;
        const BodyView view = viewOf(row);
        // The view gives a fraction from 0 to 1 and the reference a percentage, so the tolerance
        // of 1.0 is one percentage point.
        EXPECT_NEAR(view.illuminated * 100, row.litPercent, 1.0)
            << bodyTitle(view.body) << " at " << row.iso << " from " << row.place;
    }
}

// The position angle of the Sun seen from the Moon (Meeus, Astronomical
// Algorithms, 48.5), from the reference's own directions.
double sunsPositionAngleDeg(const ref::Position& moon, const ref::Position& sun) {
    const double a0 = sun.raDeg * kDegree, d0 = sun.decDeg * kDegree;
    const double a = moon.raDeg * kDegree, d = moon.decDeg * kDegree;
    // atan2 takes both signs into account and so finds the right quadrant. With both bodies on the
    // equator and the Sun 90 degrees east of the Moon it gets (1, 0) and gives 90.
    const double chi =
        std::atan2(std::cos(d0) * std::sin(a0 - a),
                   std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
    // Brings the range of -180 to 180 into 0 to 360: -90 becomes 270, while 10 becomes 370 and
    // then 10 again.
    return std::fmod(chi / kDegree + 360, 360);
}

TEST(Bodies, TheMoonsLitLimbFacesTheSun) {
    // Holds the latest Sun row passed, so the table must list the Sun before the Moon within each
    // group. The ASSERT_STREQ below ends the test if the two rows belong to different moments.
    const ref::Position* sun = nullptr;
    int checked = 0;
    for (const ref::Position& row : ref::kPositions) {
        if (row.body == static_cast<int>(Body::Sun)) sun = &row;
        if (row.body != static_cast<int>(Body::Moon) || sun == nullptr) continue;
        ASSERT_STREQ(sun->iso, row.iso);
        const BodyView view = viewOf(row);
        const double expected = sunsPositionAngleDeg(row, *sun);
        // Takes the short way round the circle: 359.8 against 0.1 differs by 359.7, which
        // remainder turns into -0.3.
        const double difference = std::remainder(view.brightLimbDeg - expected, 360.0);
        EXPECT_LT(std::fabs(difference), 0.5) << row.iso << " from " << row.place << ": "
                                              << view.brightLimbDeg << " against " << expected;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(Bodies, BrightnessAndSizeAreThoseOfTheSky) {
    const SkyFrame frame = skyFrameOf(momentOf("2027-01-01T21:00Z"), GeoPlace{52.52, 13.41});
    const SolarSystemView sky = viewSolarSystem(frame);
    const auto& sun = sky[static_cast<std::size_t>(Body::Sun)];
    EXPECT_NEAR(sun.magnitude, -26.76, 0.05);
    EXPECT_NEAR(sun.diameterArcmin, 32.5, 0.1) << "near perihelion";
    const auto& moon = sky[static_cast<std::size_t>(Body::Moon)];
    EXPECT_GT(moon.diameterArcmin, 29.3);
    EXPECT_LT(moon.diameterArcmin, 33.6);
    const auto& jupiter = sky[static_cast<std::size_t>(Body::Jupiter)];
    EXPECT_NEAR(jupiter.magnitude, -2.4, 0.15);
    EXPECT_NEAR(jupiter.diameterArcmin * 60, 42.8, 0.5);
    for (const BodyView& body : sky) {
        EXPECT_GE(body.illuminated, 0) << bodyTitle(body.body);
        EXPECT_LE(body.illuminated, 1) << bodyTitle(body.body);
    }
    // A full Moon (2027-01-22 12:17 UTC) is near magnitude -12.7.
    const BodyView full =
        viewBody(Body::Moon, skyFrameOf(momentOf("2027-01-22T12:17Z"), std::nullopt));
    EXPECT_GT(full.illuminated, 0.99);
    EXPECT_NEAR(full.magnitude, -12.7, 0.3);
}

// --- Rise, transit and set ------------------------------------------------

// One event against the reference's text: a moment within two minutes, or
// "never rises" / "never sets" with no moment.
void expectEvent(const std::optional<UtcMoment>& got, const SkyEvents& events, const char* expected,
                 const std::string& what) {
    if (std::strcmp(expected, "never rises") == 0 || std::strcmp(expected, "never sets") == 0) {
        EXPECT_FALSE(got) << what << ": " << (got ? isoMomentText(*got) : "");
        // True for "never sets", a body that is always up. Then neverSets must be true and
        // neverRises false; for "never rises" it is the other way round.
        const bool rises = std::strcmp(expected, "never sets") == 0;
        EXPECT_EQ(events.neverRises, !rises) << what << " should be " << expected;
        EXPECT_EQ(events.neverSets, rises) << what << " should be " << expected;
        return;
    }
    // Stops before the empty optional is read below. It leaves only this helper, so the row's
    // other events are still checked.
    ASSERT_TRUE(got) << what << ": none, expected " << expected;
    const auto difference = std::chrono::abs(*got - momentOf(expected));
    EXPECT_LE(difference, std::chrono::minutes(2))
        << what << ": " << isoMomentText(*got) << " against " << expected;
}

// A template because the bodies and the stars have different row types; each needs rise, transit
// and set as C strings.
template <typename Row>
void expectEvents(const SkyEvents& events, const Row& row, const std::string& what) {
    expectEvent(events.rise, events, row.rise, what + " rise");
    expectEvent(events.transit, events, row.transit, what + " transit");
    expectEvent(events.set, events, row.set, what + " set");
}

TEST(Bodies, RiseTransitAndSetAgreeWithTheReferenceWithinTwoMinutes) {
    int neverRises = 0;
    int neverSets = 0;
    for (const ref::Events& row : ref::kEvents) {
        const SkyFrame frame = skyFrameOf(momentOf(row.iso), placeNamed(row.place));
        const auto body = static_cast<Body>(row.body);
        expectEvents(nextBodyEvents(body, frame), row,
                     std::string(bodyTitle(body)) + " at " + row.place + " after " + row.iso);
        // Counts both extremes from the rise text, so that the checks after the loop fail if the
        // table stops exercising the branch of expectEvent that expects no moment.
        neverRises += std::strcmp(row.rise, "never rises") == 0;
        neverSets += std::strcmp(row.rise, "never sets") == 0;
    }
    EXPECT_GT(neverRises, 0) << "a case that never rises";
    EXPECT_GT(neverSets, 0) << "a circumpolar case";
}

TEST(Bodies, AStarRisesAndSetsByTheSameRules) {
    const UtcMoment after = momentOf(ref::kStarEventsAfter);
    for (const ref::StarEvents& row : ref::kStarEvents) {
        const SkyFrame frame = skyFrameOf(after, placeNamed(row.place));
        expectEvents(nextStarEvents(row.raDeg * kDegree, row.decDeg * kDegree, frame), row,
                     std::string(row.name) + " at " + row.place);
    }
    // Without a place nothing rises or sets.
    const SkyEvents nowhere = nextStarEvents(1.0, 0.0, skyFrameOf(after, std::nullopt));
    // The two flags must be clear as well: without a horizon, "never rises" would be as wrong an
    // answer as a time.
    EXPECT_FALSE(nowhere.rise || nowhere.transit || nowhere.set || nowhere.neverRises ||
                 nowhere.neverSets);
}

TEST(Bodies, DeltaTFollowsTheObservedValues) {
    // Observed TT - UT1 (IERS): 1900 -2.8 s, 1950 29.1 s, 2000 63.8 s, 2020 69.4 s.
    EXPECT_NEAR(deltaTSeconds(momentOf("1900-01-01T00:00Z")), -2.8, 1.0);
    EXPECT_NEAR(deltaTSeconds(momentOf("1950-01-01T00:00Z")), 29.1, 1.0);
    EXPECT_NEAR(deltaTSeconds(momentOf("2000-01-01T00:00Z")), 63.8, 1.0);
    EXPECT_NEAR(deltaTSeconds(momentOf("2020-01-01T00:00Z")), 69.4, 3.0);
    // Continuous where the polynomials meet.
    for (const char* iso :
         {"1986-01-01T00:00Z", "2005-01-01T00:00Z", "2050-01-01T00:00Z", "2150-01-01T00:00Z"}) {
        const UtcMoment m = momentOf(iso);
        // Delta T barely changes in two hours, so a difference of a second across the boundary can
        // only be a jump between two polynomials.
        EXPECT_NEAR(deltaTSeconds(m - std::chrono::hours(1)),
                    deltaTSeconds(m + std::chrono::hours(1)), 1.0)
            << iso;
    }
}

}  // namespace
}  // namespace caelomap
