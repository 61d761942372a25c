#include "bodies/ephemeris.h"

#include <chrono>
#include <cmath>
#include <span>

#include <erfa.h>
#include <erfam.h>

#include "bodies/sky_frame.h"

namespace caelomap {
namespace {

constexpr double kKilometresPerAu = ERFA_DAU / 1000.0;
constexpr double kArcminPerRadian = 60.0 / ERFA_DD2R;
// Two rounds: the second light time is off by the body's motion over the
// first less the second, a few kilometres for Jupiter.
constexpr int kLightTimeRounds = 2;

struct BodyFacts {
    const char* name;
    const char* title;
    int plan94Index;  // 0: not one of eraPlan94's planets
    double radiusKm;  // of the equator
};

// Equatorial radii: IAU WGCCRE 2015 (the Moon's mean radius, the Sun's
// nominal one).
// clang-format off
constexpr std::array<BodyFacts, kBodyCount> kFacts{{
    {"SUN",     "Sun",     0, 695700.0},
    {"MOON",    "Moon",    0, 1737.4},
    {"MERCURY", "Mercury", 1, 2440.53},
    {"VENUS",   "Venus",   2, 6051.8},
    {"MARS",    "Mars",    4, 3396.19},
    {"JUPITER", "Jupiter", 5, 71492.0},
    {"SATURN",  "Saturn",  6, 60268.0},
    {"URANUS",  "Uranus",  7, 25559.0},
    {"NEPTUNE", "Neptune", 8, 24764.0},
}};
// clang-format on

const BodyFacts& factsOf(Body body) { return kFacts[static_cast<std::size_t>(body)]; }

// --- Delta T ------------------------------------------------------------

// One piece of Espenak and Meeus's Delta T: from `fromYear` on, the
// polynomial in (year - origin) / scale.
struct DeltaTPiece {
    double fromYear;
    double origin;
    double scale;
    std::array<double, 8> coefficients;  // the constant first
};

// clang-format off
constexpr std::array<DeltaTPiece, 12> kDeltaT{{
    {-1e9,   1820, 100, {-20, 0, 32}},
    {500,    1000, 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073}},
    {1600,   1600, 1,   {120, -0.9808, -0.01532, 1.0 / 7129}},
    {1700,   1700, 1,   {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000}},
    {1800,   1800, 1,   {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272,
                         -0.0000001699, 0.000000000875}},
    {1860,   1860, 1,   {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174}},
    {1900,   1900, 1,   {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}},
    {1920,   1920, 1,   {21.20, 0.84493, -0.076100, 0.0020936}},
    {1941,   1950, 1,   {29.07, 0.407, -1.0 / 233, 1.0 / 2547}},
    {1961,   1975, 1,   {45.45, 1.067, -1.0 / 260, -1.0 / 718}},
    {1986,   2000, 1,   {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005,   2000, 1,   {62.92, 0.32217, 0.005589}},
}};
// clang-format on
constexpr double kDeltaTLastPieceEnd = 2050;
constexpr double kDeltaTBridgeEnd = 2150;

double polynomial(std::span<const double> c, double t) {
    double value = 0;
    for (auto it = c.rbegin(); it != c.rend(); ++it) value = value * t + *it;
    return value;
}

double deltaTOfYear(double year) {
    const double u = (year - 1820) / 100;
    if (year >= kDeltaTBridgeEnd) return -20 + 32 * u * u;
    if (year >= kDeltaTLastPieceEnd) return -20 + 32 * u * u - 0.5628 * (kDeltaTBridgeEnd - year);
    const DeltaTPiece* piece = kDeltaT.data();
    for (const DeltaTPiece& p : kDeltaT)
        if (year >= p.fromYear) piece = &p;
    return polynomial(piece->coefficients, (year - piece->origin) / piece->scale);
}

// --- Vectors --------------------------------------------------------------

SkyVector plus(const SkyVector& a, const SkyVector& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
SkyVector minus(const SkyVector& a, const SkyVector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
SkyVector scaled(const SkyVector& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double length(const SkyVector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
double dot(const SkyVector& a, const SkyVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

SkyVector positionOf(const double pv[2][3]) { return {pv[0][0], pv[0][1], pv[0][2]}; }
SkyVector velocityOf(const double pv[2][3]) { return {pv[1][0], pv[1][1], pv[1][2]}; }

// --- Where each body is -------------------------------------------------------

// The Earth's heliocentric position and velocity at the frame's TT.
struct EarthState {
    SkyVector position;
    SkyVector velocity;  // au per day
};

EarthState earthAt(const SkyFrame& frame) {
    double heliocentric[2][3];
    double barycentric[2][3];
    (void)eraEpv00(frame.tt1, frame.tt2, heliocentric, barycentric);
    return {positionOf(heliocentric), velocityOf(heliocentric)};
}

// A body's heliocentric position `daysEarlier` days before the frame's TT
// (the Earth's motion for the Moon carried linearly over its light time).
SkyVector heliocentricAt(Body body, const SkyFrame& frame, const EarthState& earth,
                         double daysEarlier) {
    if (body == Body::Sun) return {0, 0, 0};
    if (body == Body::Moon) {
        double moon[2][3];
        eraMoon98(frame.tt1, frame.tt2 - daysEarlier, moon);
        return plus(positionOf(moon), minus(earth.position, scaled(earth.velocity, daysEarlier)));
    }
    double planet[2][3];
    (void)eraPlan94(frame.tt1, frame.tt2 - daysEarlier, factsOf(body).plan94Index, planet);
    return positionOf(planet);
}

// The body less the observer, the light time taken off the body's clock.
struct Sighting {
    SkyVector fromObserver;
    SkyVector heliocentric;  // of the body, when the light left it
};

Sighting sight(Body body, const SkyFrame& frame, const EarthState& earth,
               const SkyVector& observerHeliocentric) {
    double lightDays = 0;
    Sighting seen{};
    for (int round = 0; round < kLightTimeRounds; ++round) {
        seen.heliocentric = heliocentricAt(body, frame, earth, lightDays);
        seen.fromObserver = minus(seen.heliocentric, observerHeliocentric);
        lightDays = length(seen.fromObserver) / ERFA_DC;
    }
    return seen;
}

// --- How bright, how big, how lit -------------------------------------------

// Saturn's north pole (IAU WGCCRE), for the tilt of its rings.
constexpr double kSaturnPoleRaDeg = 40.589;
constexpr double kSaturnPoleDecDeg = 83.537;

// The rings' tilt to the line of sight, sine of it.
double saturnRingTiltSine(const SkyVector& fromObserver) {
    double pole[3];
    eraS2c(kSaturnPoleRaDeg * ERFA_DD2R, kSaturnPoleDecDeg * ERFA_DD2R, pole);
    return -dot({pole[0], pole[1], pole[2]}, fromObserver) / length(fromObserver);
}

// Visual magnitudes: the planets by Mallama and Hilton (2018, the
// Astronomical Almanac's since then) within the phase angles seen from the
// Earth; Saturn with its rings as in the Almanac before 2018; the Moon by
// Allen's Astrophysical Quantities; the Sun at -26.74 at one au.
double magnitudeOf(Body body, double r, double delta, double alphaDeg, double ringTiltSine) {
    const double a = alphaDeg;
    const double distance = 5 * std::log10(r * delta);
    switch (body) {
        case Body::Sun: return -26.74 + 5 * std::log10(delta);
        case Body::Moon: return 0.23 + distance + 0.026 * a + 4.0e-9 * a * a * a * a;
        case Body::Mercury:
            return distance - 0.613 +
                   polynomial(std::array{0.0, 6.3280e-02, -1.6336e-03, 3.3644e-05, -3.4265e-07,
                                         1.6893e-09, -3.0334e-12},
                              a);
        case Body::Venus:
            if (a < 163.7)
                return distance - 4.384 +
                       polynomial(std::array{0.0, -1.044e-03, 3.687e-04, -2.814e-06, 8.938e-09}, a);
            return distance + 236.05828 - 2.81914 * a + 8.39034e-03 * a * a;
        case Body::Mars: return distance - 1.601 + 2.267e-02 * a - 1.302e-04 * a * a;
        case Body::Jupiter: return distance - 9.395 - 3.7e-04 * a + 6.16e-04 * a * a;
        case Body::Saturn: {
            const double s = std::fabs(ringTiltSine);
            return distance - 8.88 + 0.044 * a - 2.60 * s + 1.25 * s * s;
        }
        case Body::Uranus: return distance - 7.110 + 6.587e-03 * a + 1.045e-04 * a * a;
        case Body::Neptune: return distance - 7.00;
    }
    return 0;
}

void setDirection(BodyView& view) {
    double ra = 0;
    double dec = 0;
    double direction[3] = {view.fromObserver[0], view.fromObserver[1], view.fromObserver[2]};
    eraC2s(direction, &ra, &dec);
    view.raRad = eraAnp(ra);
    view.decRad = dec;
    view.distanceAu = length(view.fromObserver);
}

// The phase and the lit limb, from the direction of the Sun seen by the
// same observer.
void setPhase(BodyView& view, const SkyVector& sunFromObserver) {
    if (view.body == Body::Sun) return;
    SkyVector towardsSun = minus(sunFromObserver, view.fromObserver);
    SkyVector towardsObserver = scaled(view.fromObserver, -1);
    view.phaseAngleDeg = eraSepp(towardsSun.data(), towardsObserver.data()) / ERFA_DD2R;
    view.illuminated = (1 + std::cos(view.phaseAngleDeg * ERFA_DD2R)) / 2;
    SkyVector body = view.fromObserver;
    SkyVector sun = sunFromObserver;
    view.brightLimbDeg = eraAnp(eraPap(body.data(), sun.data())) / ERFA_DD2R;
}

// One body from an observer whose heliocentric place and view of the Sun
// are known.
BodyView viewFrom(Body body, const SkyFrame& frame, const EarthState& earth,
                  const SkyVector& observer, const SkyVector& sunFromObserver) {
    const Sighting seen = sight(body, frame, earth, observer);
    BodyView view;
    view.body = body;
    view.fromObserver = seen.fromObserver;
    setDirection(view);
    setPhase(view, sunFromObserver);
    const double r = body == Body::Sun ? 1.0 : length(seen.heliocentric);
    const double tilt = body == Body::Saturn ? saturnRingTiltSine(seen.fromObserver) : 0;
    view.magnitude = magnitudeOf(body, r, view.distanceAu, view.phaseAngleDeg, tilt);
    view.diameterArcmin = 2 *
                          std::atan(factsOf(body).radiusKm / (view.distanceAu * kKilometresPerAu)) *
                          kArcminPerRadian;
    return view;
}

}  // namespace

const char* bodyName(Body body) { return factsOf(body).name; }
const char* bodyTitle(Body body) { return factsOf(body).title; }

double deltaTSeconds(UtcMoment moment) {
    using namespace std::chrono;
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const int year = static_cast<int>(date.year());
    const sys_days start = sys_days{std::chrono::year{year} / January / 1};
    const sys_days end = sys_days{std::chrono::year{year + 1} / January / 1};
    const double fraction = duration<double>(moment - start) / duration<double>(end - start);
    return deltaTOfYear(year + fraction);
}

BodyView viewBody(Body body, const SkyFrame& frame) {
    const EarthState earth = earthAt(frame);
    const SkyVector observer = plus(earth.position, frame.observerFromGeocentre);
    return viewFrom(body, frame, earth, observer,
                    sight(Body::Sun, frame, earth, observer).fromObserver);
}

SkyVector bodyFromObserver(Body body, const SkyFrame& frame) {
    const EarthState earth = earthAt(frame);
    const SkyVector observer = plus(earth.position, frame.observerFromGeocentre);
    return sight(body, frame, earth, observer).fromObserver;
}

SolarSystemView viewSolarSystem(const SkyFrame& frame) {
    const EarthState earth = earthAt(frame);
    const SkyVector observer = plus(earth.position, frame.observerFromGeocentre);
    const SkyVector sun = sight(Body::Sun, frame, earth, observer).fromObserver;
    SolarSystemView views;
    for (int i = 0; i < kBodyCount; ++i)
        views[static_cast<std::size_t>(i)] =
            viewFrom(static_cast<Body>(i), frame, earth, observer, sun);
    return views;
}

}  // namespace caelomap
