// The zenith of a place at a moment in the catalogue's frame: the zenith of
// date (right ascension the local sidereal time, declination the latitude)
// carried from the mean equator and equinox of date to J2000 by the IAU 2006
// precession. Nutation is left out: it moves the zenith by less than 0.005
// degrees, a hundredth of a pixel at the widest fields.
#pragma once

#include "core/observer.h"

namespace caelomap {

// A direction on the sky: right ascension in hours (0 to 24), declination
// in degrees.
struct SkyPosition {
    double raHours = 0;
    double decDeg = 0;
};

// From J2000 to the mean equator and equinox `centuries` Julian centuries
// after J2000.0, and back.
SkyPosition precessFromJ2000(const SkyPosition& j2000, double centuries);
SkyPosition precessToJ2000(const SkyPosition& ofDate, double centuries);

// The zenith of date, and the same point in J2000.
SkyPosition zenithOfDate(const GeoPlace& place, UtcMoment moment);
SkyPosition zenithJ2000(const GeoPlace& place, UtcMoment moment);

}  // namespace caelomap
