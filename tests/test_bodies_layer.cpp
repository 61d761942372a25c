// The Sun, the Moon and the planets on the chart, through the real program:
// where they are drawn against the reference ephemeris projected the same
// way, how they are named, found and kept to the magnitude limit, the Moon's
// lit side, and a star's rise and set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/session.h"
#include "bodies/bodies_layer.h"
#include "bodies_reference.h"
#include "chart/projection.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "platform/machine/rounding.h"
#include "program_rig.h"
#include "sky/place_and_time.h"

namespace caelomap {
namespace {

namespace ref = bodies_reference;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kTonight = "2027-01-01T21:00:00Z";
constexpr const char* kSydneyMoon = "2027-01-15T10:00:00Z";
// The first chart once its title and grid are done with.
constexpr const char* kFirstChart = "idle 40 ";

UtcMoment momentOf(const char* iso) { return readMoment(iso).value(); }

Observer observerAt(double lat, double lon, const char* iso, const char* zone) {
    Observer observer;
    observer.place = GeoPlace{lat, lon};
    observer.setTime = momentOf(iso);
    observer.clockStands = true;
    observer.zone = zone;
    return observer;
}

// A run of the program on the bundled catalogue, kept for its Program.
struct SkyRun {
    SkyRun(const std::string& keys, std::optional<Observer> observer,
           std::optional<UtcMoment> moment = std::nullopt, bool mouse = false)
        : rig(testing::bundledCatalogue(), printFolder.path() / "printer.out",
              parseKeyScript(testing::withGridPolls(keys)).value(), mouse) {
        rig.p.observer = std::move(observer);
        if (!rig.p.observer) rig.p.skyMoment = moment;
        std::ostringstream errors;
        status = runProgram(rig.p, errors);
    }
    std::string statusRow() const {
        return testing::decodedTextRow(rig.screen, rig.screen.shownPage(), 43);
    }
    int pixel(int x, int y) const { return rig.screen.pixelAt(rig.screen.shownPage(), x, y); }

    testing::TempFolder printFolder;
    testing::ProgramRig<HeadlessBackend> rig;
    int status = 0;
};

// The reference's direction projected as the stars are: float steps of the
// star plot, the catalogue's radians per hour, rounded half to even.
std::optional<std::pair<int, int>> projectedReference(const ChartState& s, double raDeg,
                                                      double decDeg) {
    const float k0 = -2.0f * plotScaleOf(s);
    const float dec0 = s.centreDecDeg * s.degToRad;
    const StarFrame frame{k0,        std::sin(dec0), std::cos(dec0), s.aspectRatio,
                          s.centreX, s.centreY,      plotMaxXOf(s),  plotMaxYOf(s)};
    const float ra = static_cast<float>(raDeg / 15) * kRadiansPerHour;
    const float dec = static_cast<float>(decDeg) * s.degToRad;
    const float da = shortWayRound(ra - kRadiansPerHour * s.centreRaHours);
    float x = 0;
    float y = 0;
    if (!placeStar(frame, std::sin(dec), std::cos(dec), std::sin(da), std::cos(da), x, y))
        return std::nullopt;
    return std::make_pair(roundToInt(x), roundToInt(y));
}

const ref::Position& referenceOf(const char* iso, const char* place, Body body) {
    for (const ref::Position& row : ref::kPositions)
        if (std::strcmp(row.iso, iso) == 0 && std::strcmp(row.place, place) == 0 &&
            row.body == static_cast<int>(body))
            return row;
    ADD_FAILURE() << "no reference for " << iso << " " << place;
    return ref::kPositions[0];
}

// Every body's pixel against the reference projected the same way: the two
// theories differ by less than 1.5', a small part of a pixel at 180 degrees.
TEST(BodiesLayer, EveryBodyLiesWhereTheReferenceEphemerisPutsIt) {
    struct Case {
        const char* place;
        double lat, lon;
        const char* zone;
        const char* iso;
    };
    for (const Case& c : {Case{"Berlin", 52.52, 13.41, "Europe/Berlin", kTonight},
                          Case{"Sydney", -33.87, 151.21, "Australia/Sydney", kTonight},
                          Case{"Sydney", -33.87, 151.21, "Australia/Sydney", kSydneyMoon}}) {
        const SkyRun run(kFirstChart, observerAt(c.lat, c.lon, c.iso, c.zone));
        ASSERT_EQ(run.status, 0);
        std::cout << c.place << " " << c.iso << ": body, program pixel, reference pixel\n";
        int placed = 0;
        for (int b = 0; b < kBodyCount; ++b) {
            const auto body = static_cast<Body>(b);
            const ref::Position& row = referenceOf(c.iso, c.place, body);
            const auto expected = projectedReference(run.rig.p.state, row.raDeg, row.decDeg);
            const std::optional<BodyMark> mark = bodyMark(run.rig.p, body);
            ASSERT_EQ(mark.has_value(), expected.has_value()) << bodyTitle(body) << " " << c.place;
            if (!mark) {
                std::cout << "  " << bodyTitle(body) << " off the chart\n";
                continue;
            }
            ++placed;
            std::cout << "  " << bodyTitle(body) << " (" << mark->x << ", " << mark->y << ") ("
                      << expected->first << ", " << expected->second << ")\n";
            EXPECT_LE(std::abs(mark->x - expected->first), 1) << bodyTitle(body) << " " << c.place;
            EXPECT_LE(std::abs(mark->y - expected->second), 1) << bodyTitle(body) << " " << c.place;
        }
        EXPECT_GE(placed, 5) << c.place;
    }
}

TEST(BodiesLayer, JupiterIsDrawnAndNamedAtBerlinTonight) {
    const SkyRun first(kFirstChart, observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
    const std::optional<BodyMark> jupiter = bodyMark(first.rig.p, Body::Jupiter);
    ASSERT_TRUE(jupiter);
    EXPECT_NEAR(jupiter->x, 157, 2);  // low in the east of the 260-degree zenith field
    EXPECT_NEAR(jupiter->y, 167, 2);
    EXPECT_TRUE(jupiter->drawn);
    EXPECT_EQ(jupiter->radiusPx, 3) << "the brightest planets get the largest ring";
    // A ring: lit left and right of the middle, the middle itself empty.
    EXPECT_EQ(first.pixel(jupiter->x - 3, jupiter->y), 14);
    EXPECT_EQ(first.pixel(jupiter->x + 3, jupiter->y), 14);
    EXPECT_EQ(first.pixel(jupiter->x, jupiter->y), 0);

    const std::string click =
        "click " + std::to_string(jupiter->x + 1) + " " + std::to_string(jupiter->y + 1);
    const SkyRun named(kFirstChart + click, observerAt(52.52, 13.41, kTonight, "Europe/Berlin"),
                       std::nullopt, true);
    const std::string row = named.statusRow();
    EXPECT_EQ(row.rfind("JUPITER  mag -2.4  alt 17 az 90  ", 0), 0u) << row;
    // PyEphem: rise 18:55, transit 02:16, set 09:32 UTC on 2 January.
    EXPECT_NE(row.find("R19:55 T03:16 S10:32 CET"), std::string::npos) << row;
    EXPECT_EQ(named.rig.p.state.crossX, jupiter->x);
    EXPECT_EQ(named.rig.p.state.crossY, jupiter->y);
}

TEST(BodiesLayer, WithoutAPlaceTheBodiesAreGeocentricWithoutRiseOrSet) {
    const SkyRun run(kFirstChart + std::string("F9 \"LEO\" Enter (grid) S"), std::nullopt,
                     momentOf(kTonight));
    ASSERT_EQ(run.status, 0);
    const auto sky = bodiesOnChart(run.rig.p);
    ASSERT_TRUE(sky);
    const ref::Position& row = referenceOf(kTonight, "Geocentre", Body::Jupiter);
    const BodyView& jupiter = (*sky)[static_cast<std::size_t>(Body::Jupiter)];
    EXPECT_NEAR(jupiter.raRad / kPi * 180, row.raDeg, 0.02);
    EXPECT_NEAR(jupiter.decRad / kPi * 180, row.decDeg, 0.02);
    EXPECT_TRUE(bodyMark(run.rig.p, Body::Jupiter)) << "Jupiter stands in Leo";
    // S names a star as it always has: no altitude without a place.
    EXPECT_NE(run.statusRow().find("RA="), std::string::npos) << run.statusRow();
}

TEST(BodiesLayer, TheSearchFindsABodyAndCentresOnIt) {
    for (const char* typed : {"Jupiter", "jupitr", "JUPITER"}) {
        const SkyRun run(kFirstChart + std::string("/ \"") + typed + "\" Enter (grid)",
                         observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
        const auto sky = bodiesOnChart(run.rig.p);
        ASSERT_TRUE(sky);
        const BodyView& jupiter = (*sky)[static_cast<std::size_t>(Body::Jupiter)];
        const ChartState& s = run.rig.p.state;
        EXPECT_NEAR(s.centreRaHours, jupiter.raRad * 12 / kPi, 1e-3) << typed;
        EXPECT_NEAR(s.centreDecDeg, jupiter.decRad * 180 / kPi, 1e-3) << typed;
        const std::optional<BodyMark> mark = bodyMark(run.rig.p, Body::Jupiter);
        ASSERT_TRUE(mark) << typed;
        EXPECT_NEAR(mark->x, 320, 1) << typed;
        EXPECT_NEAR(mark->y, 168, 1) << typed;
        EXPECT_EQ(run.statusRow().rfind("JUPITER  mag -2.4", 0), 0u) << run.statusRow();
    }
}

TEST(BodiesLayer, AFaintBodyIsHiddenBelowTheLimitUnlessJustFound) {
    const SkyRun first(kFirstChart, observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
    const std::optional<BodyMark> neptune = bodyMark(first.rig.p, Body::Neptune);
    ASSERT_TRUE(neptune);
    EXPECT_FALSE(neptune->drawn) << "magnitude 7.8 against the limit of 6.0";
    EXPECT_TRUE(bodyMark(first.rig.p, Body::Uranus)->drawn) << "magnitude 5.7";

    const SkyRun found(kFirstChart + std::string("/ \"Neptune\" Enter (grid)"),
                       observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
    const std::optional<BodyMark> shown = bodyMark(found.rig.p, Body::Neptune);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->drawn);
    EXPECT_EQ(found.pixel(shown->x - 1, shown->y - 1), 9) << "Neptune's blue ring";
    EXPECT_EQ(found.pixel(shown->x + 1, shown->y + 1), 9) << "Neptune's blue ring";
    // Lowering the limit replots: Neptune stays the one found.
    const SkyRun lowered(kFirstChart + std::string("/ \"Neptune\" Enter (grid) Del (grid)"),
                         observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
    EXPECT_TRUE(bodyMark(lowered.rig.p, Body::Neptune)->drawn);
    EXPECT_FALSE(bodyMark(lowered.rig.p, Body::Uranus).value_or(BodyMark{}).drawn);
}

// The Moon 2 degrees wide at Sydney: a disc of its true size, lit on the side
// of the Sun (the Sun's position angle from the reference's own directions,
// north up and east to the left at the centre of the chart).
TEST(BodiesLayer, TheMoonsLitSideFacesTheSun) {
    const SkyRun run(kFirstChart + std::string("/ \"Moon\" Enter (grid) W \"2\" Enter (grid)"),
                     observerAt(-33.87, 151.21, kSydneyMoon, "Australia/Sydney"));
    const std::optional<BodyMark> moon = bodyMark(run.rig.p, Body::Moon);
    ASSERT_TRUE(moon);
    // 31.5' across: 0.0092 radians at 14400 pixels a radian, half of it.
    EXPECT_NEAR(moon->radiusPx, 66, 3);
    const ref::Position& m = referenceOf(kSydneyMoon, "Sydney", Body::Moon);
    const ref::Position& sun = referenceOf(kSydneyMoon, "Sydney", Body::Sun);
    const double a0 = sun.raDeg * kPi / 180, d0 = sun.decDeg * kPi / 180;
    const double a = m.raDeg * kPi / 180, d = m.decDeg * kPi / 180;
    const double pa =
        std::atan2(std::cos(d0) * std::sin(a0 - a),
                   std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
    // Centroid of the lit pixels, the squeeze of the rows undone.
    double sx = 0, sy = 0;
    int lit = 0, disc = 0;
    const int r = moon->radiusPx;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int x = moon->x + dx, y = moon->y + dy;
            if (x < 1 || y < 1 || x > 638 || y > 333) continue;
            const double u = double(dx) / r, v = double(dy) / (r * 0.73);
            if (u * u + v * v > 1) continue;
            ++disc;
            if (run.pixel(x, y) != 15) continue;
            ++lit;
            sx += dx;
            sy += dy / 0.73;
        }
    ASSERT_GT(lit, 0);
    EXPECT_NEAR(double(lit) / disc, m.litPercent / 100, 0.06) << "the lit part of the disc";
    const double drawnAngle = std::atan2(-sx, -sy);  // from up (north) towards left (east)
    EXPECT_NEAR(std::remainder(drawnAngle - pa, 2 * kPi), 0, 0.1)
        << "lit towards " << drawnAngle * 180 / kPi << ", the Sun at " << pa * 180 / kPi;
}

TEST(BodiesLayer, AStarIdentifiedWithAnObserverGetsItsRiseAndSet) {
    // Betelgeuse (ALPORI), found by name, then S on it.
    const SkyRun run(kFirstChart + std::string("/ \"Betelgeuse\" Enter (grid) S"),
                     observerAt(52.52, 13.41, kTonight, "Europe/Berlin"));
    const std::string row = run.statusRow();
    EXPECT_EQ(row.rfind("ALPORI Betelgeuse", 0), 0u) << row;
    // PyEphem: Betelgeuse stands 42 degrees high, culminates at 22:17:40
    // UTC, sets at 04:59:27 and rises at 15:31:57 on 2 January; in CET, to
    // the minute, within the two minutes the theories may differ by.
    EXPECT_NE(row.find("alt 42 az "), std::string::npos) << row;
    EXPECT_EQ(row.find("RA="), std::string::npos) << row;
    const auto minutesAfter = [&](const std::string& mark) {
        const std::size_t at = row.find(mark);
        if (at == std::string::npos) return -1;
        return std::stoi(row.substr(at + 2, 2)) * 60 + std::stoi(row.substr(at + 5, 2));
    };
    EXPECT_NEAR(minutesAfter(" R"), 16 * 60 + 32, 2) << row;
    EXPECT_NEAR(minutesAfter(" T"), 23 * 60 + 18, 2) << row;
    EXPECT_NEAR(minutesAfter(" S"), 5 * 60 + 59, 2) << row;
    EXPECT_NE(row.find(" CET"), std::string::npos) << row;
}

}  // namespace
}  // namespace caelomap
