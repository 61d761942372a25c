#include "sky/horizontal.h"

#include <cmath>
#include <numbers>

#include "core/sky_units.h"
#include "sky/sidereal_time.h"

namespace caelomap {
namespace {

double inHoursOfADay(double hours) {
    double wrapped = std::fmod(hours, static_cast<double>(kHoursPerDay));
    if (wrapped < 0) wrapped += kHoursPerDay;
    return wrapped >= kHoursPerDay ? 0 : wrapped;
}

}  // namespace

// sin dec = sin lat sin alt + cos lat cos alt cos az; the hour angle from
// sin H cos dec = -sin az cos alt and cos H cos dec = sin alt cos lat -
// cos alt cos az sin lat.
SkyPosition horizontalOfDate(const GeoPlace& place, UtcMoment moment, double azimuthDeg,
                             double altitudeDeg) {
    const double lat = place.latitudeDeg * kRadiansPerDegree;
    const double az = azimuthDeg * kRadiansPerDegree;
    const double alt = altitudeDeg * kRadiansPerDegree;
    const double sinDec =
        std::sin(lat) * std::sin(alt) + std::cos(lat) * std::cos(alt) * std::cos(az);
    const double hourAngle =
        std::atan2(-std::sin(az) * std::cos(alt),
                   std::sin(alt) * std::cos(lat) - std::cos(alt) * std::cos(az) * std::sin(lat));
    const double raHours =
        localSiderealHours(moment, place.longitudeDeg) - hourAngle / kTrueRadiansPerHour;
    return {inHoursOfADay(raHours),
            std::asin(std::fmax(-1.0, std::fmin(1.0, sinDec))) / kRadiansPerDegree};
}

SkyPosition horizontalToJ2000(const GeoPlace& place, UtcMoment moment, double azimuthDeg,
                              double altitudeDeg) {
    return precessToJ2000(horizontalOfDate(place, moment, azimuthDeg, altitudeDeg),
                          centuriesSinceJ2000(moment));
}

double altitudeOf(const GeoPlace& place, UtcMoment moment, const SkyPosition& j2000) {
    const SkyPosition ofDate = precessFromJ2000(j2000, centuriesSinceJ2000(moment));
    const double lat = place.latitudeDeg * kRadiansPerDegree;
    const double dec = ofDate.decDeg * kRadiansPerDegree;
    const double hourAngle =
        (localSiderealHours(moment, place.longitudeDeg) - ofDate.raHours) * kTrueRadiansPerHour;
    const double sinAlt =
        std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, sinAlt))) / kRadiansPerDegree;
}

}  // namespace caelomap
