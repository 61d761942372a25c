// The observer's horizontal frame: azimuth (from north through east) and
// altitude above the horizon, without refraction, and the catalogue's J2000
// frame, through the equator of date (precession as in zenith.h; nutation,
// under 0.005 degrees, left out).
#pragma once

#include "core/observer.h"
#include "sky/zenith.h"

namespace caelomap {

// The direction at `azimuthDeg`, `altitudeDeg` for the place and moment:
// of date, and in J2000.
SkyPosition horizontalOfDate(const GeoPlace& place, UtcMoment moment, double azimuthDeg,
                             double altitudeDeg);
SkyPosition horizontalToJ2000(const GeoPlace& place, UtcMoment moment, double azimuthDeg,
                              double altitudeDeg);

// The altitude in degrees of a J2000 direction for the place and moment.
double altitudeOf(const GeoPlace& place, UtcMoment moment, const SkyPosition& j2000);

}  // namespace caelomap
