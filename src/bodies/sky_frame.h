// The moment and the place the Solar System is seen from, as ERFA wants
// them: two-part Julian dates of UT1 (taken as UTC, as the rest of the
// program's sky does) and of TT (UT1 plus Delta T), the rotation from the
// catalogue's frame to the Celestial Intermediate System of date (IAU 2000B
// precession-nutation, within a milliarcsecond of the full 2000A model for
// far less work) and the observer's place in the
// catalogue's frame. Also where a direction stands in the observer's sky.
#pragma once

#include <array>
#include <optional>

#include "core/observer.h"

namespace caelomap {

using SkyVector = std::array<double, 3>;
using SkyMatrix = std::array<std::array<double, 3>, 3>;

struct SkyFrame {
    UtcMoment moment{};
    double ut1 = 0, ut2 = 0;  // Julian date of UT1 in two parts
    double tt1 = 0, tt2 = 0;  // of TT
    std::optional<GeoPlace> place;
    SkyMatrix celestialToIntermediate{};  // GCRS to CIRS of date
    double earthRotationRad = 0;
    SkyVector observerFromGeocentre{};  // au, zero at the Earth's centre
};

SkyFrame skyFrameOf(UtcMoment moment, const std::optional<GeoPlace>& place);
// The same frame `later` on: the clocks, the Earth's turn and the observer's
// place move, precession and nutation are kept (they move a direction by
// less than 0.2 arcseconds a day).
SkyFrame frameLater(const SkyFrame& frame, UtcMoment later);

// Altitude above the true horizon (no refraction) and azimuth from north
// through east, both in degrees, of a direction in the catalogue's frame.
// Needs a place.
struct HorizonPosition {
    double altitudeDeg = 0;
    double azimuthDeg = 0;
    double hourAngleRad = 0;  // -pi to pi, west positive
};
HorizonPosition horizonPositionOf(const SkyVector& direction, const SkyFrame& frame);

// Where a direction fixed in the observer's sky at `from` stands in the
// catalogue's frame at `to`: turned about the true pole of date by the
// Earth's rotation between the two (J2000 right ascension and declination
// in radians, in and out).
struct SkyDirection {
    double raRad = 0;
    double decRad = 0;
};
SkyDirection turnedWithTheSky(const SkyDirection& j2000, const SkyFrame& from, const SkyFrame& to);

// The unit vector of a J2000 right ascension and declination (radians).
SkyVector directionOf(double raRad, double decRad);

}  // namespace caelomap
