#include "sky/sidereal_time.h"

#include <cmath>

#include "core/sky_units.h"

namespace caelomap {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
constexpr double kUnixEpochJulianDate = 2440587.5;  // 1970-01-01 00:00
constexpr std::chrono::milliseconds kJ2000SinceUnixEpoch{946728000000};
constexpr double kArcsecondsPerTurn = 1296000.0;

// The Earth rotation angle at J2000.0 and its rate beyond one turn a day,
// in turns (IERS Conventions 2010, eq. 5.15).
constexpr double kRotationAngleAtJ2000 = 0.7790572732640;
constexpr double kRotationExcessPerDay = 0.00273781191135448;

// GMST less the Earth rotation angle, arcseconds, in powers of T (IAU 2006).
constexpr double kGmstPolynomial[] = {0.014506,    4612.156534,  1.3915817,
                                      -0.00000044, -0.000029956, -0.0000000368};

// The fraction of a turn in [0, 1).
double turnFraction(double turns) {
    const double fraction = turns - std::floor(turns);
    return fraction >= 1.0 ? 0.0 : fraction;
}

double hoursOfTurn(double turns) { return turnFraction(turns) * kHoursPerDay; }

// The Earth rotation angle in turns; the whole days drop out first, so the
// fraction keeps its precision far from J2000.
double earthRotationTurns(double days) {
    return kRotationAngleAtJ2000 + turnFraction(days) + kRotationExcessPerDay * days;
}

double gmstLessRotationTurns(double centuries) {
    return polynomialAt(kGmstPolynomial, centuries) / kArcsecondsPerTurn;
}

}  // namespace

double polynomialAt(std::span<const double> coefficients, double t) {
    double value = 0;
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) value = value * t + *c;
    return value;
}

double daysSinceJ2000(UtcMoment moment) {
    const auto sinceJ2000 = moment.time_since_epoch() - kJ2000SinceUnixEpoch;
    return static_cast<double>(sinceJ2000.count()) / kMillisecondsPerDay;
}

double julianDate(UtcMoment moment) {
    return kUnixEpochJulianDate +
           static_cast<double>(moment.time_since_epoch().count()) / kMillisecondsPerDay;
}

double centuriesSinceJ2000(UtcMoment moment) {
    return daysSinceJ2000(moment) / kDaysPerJulianCentury;
}

double greenwichMeanSiderealHours(UtcMoment moment) {
    const double days = daysSinceJ2000(moment);
    return hoursOfTurn(earthRotationTurns(days) +
                       gmstLessRotationTurns(days / kDaysPerJulianCentury));
}

double localSiderealHours(UtcMoment moment, double longitudeDeg) {
    constexpr double kDegreesPerTurn = 360.0;
    return hoursOfTurn(greenwichMeanSiderealHours(moment) / kHoursPerDay +
                       longitudeDeg / kDegreesPerTurn);
}

UtcMoment presentMoment(const Observer& observer, UtcMoment computerNow) {
    if (!observer.setTime) return computerNow;
    if (observer.clockStands) return *observer.setTime;
    return *observer.setTime + (computerNow - observer.startedAt);
}

UtcMoment computerClock() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

}  // namespace caelomap
