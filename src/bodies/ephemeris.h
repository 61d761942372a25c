// Where the Sun, the Moon and the planets stand at a moment, in the
// catalogue's frame, from the IAU's ERFA library: the Earth from eraEpv00,
// the planets from eraPlan94, the Moon from eraMoon98. Directions are J2000
// astrometric (the geometric direction at the time the light left the body,
// no aberration), from the observer's place when one is known, else from the
// Earth's centre. Pure functions of the moment and the place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "bodies/sky_frame.h"
#include "core/observer.h"

namespace caelomap {

enum class Body : std::uint8_t {
    Sun,
    Moon,
    Mercury,
    Venus,
    Mars,
    Jupiter,
    Saturn,
    Uranus,
    Neptune
};
inline constexpr int kBodyCount = 9;

// One body as seen at one moment.
struct BodyView {
    Body body = Body::Sun;
    SkyVector fromObserver{};  // the body less the observer, au
    double raRad = 0;          // 0 to 2 pi
    double decRad = 0;
    double distanceAu = 0;
    double magnitude = 0;       // visual
    double diameterArcmin = 0;  // apparent, of the equator
    double phaseAngleDeg = 0;   // Sun - body - observer
    double illuminated = 1;     // lit fraction of the disc
    double brightLimbDeg = 0;   // position angle of the lit limb, north through east
};

using SolarSystemView = std::array<BodyView, kBodyCount>;

// Upper-case name, as the message row shows it: "JUPITER".
const char* bodyName(Body body);
// The same as people type it: "Jupiter".
const char* bodyTitle(Body body);

// TT less UT in seconds at a moment (the polynomials of Espenak and Meeus,
// 2006, which agree with the observed values to about a second from 1900 to
// now and are an extrapolation after it).
double deltaTSeconds(UtcMoment moment);

// Every body in a frame: at its moment from its place (the Earth's centre
// without one).
SolarSystemView viewSolarSystem(const SkyFrame& frame);
// One body.
BodyView viewBody(Body body, const SkyFrame& frame);
// Only where it is: the body less the observer, au.
SkyVector bodyFromObserver(Body body, const SkyFrame& frame);

}  // namespace caelomap
