// Julian dates and sidereal time, in double precision. UT1 is taken as UTC:
// they differ by less than 0.9 s, in which the sky turns by less than 0.004
// degrees. TT is taken as UTC in the slow terms, where the minute between
// them changes sidereal time by less than 0.0001 arcsecond.
#pragma once

#include <span>

#include "core/observer.h"

namespace caelomap {

constexpr double kJ2000JulianDate = 2451545.0;  // 2000-01-01 12:00
constexpr double kDaysPerJulianCentury = 36525.0;

// The Julian date of a moment (the days since 4713 BC January 1, 12:00).
double julianDate(UtcMoment moment);
// Days since 2000-01-01 12:00, exact to the millisecond.
double daysSinceJ2000(UtcMoment moment);
// Julian centuries since J2000.0.
double centuriesSinceJ2000(UtcMoment moment);

// The polynomial with these coefficients, the constant first, at t (by
// Horner's rule): the form of the precession expressions.
double polynomialAt(std::span<const double> coefficients, double t);

// Greenwich mean sidereal time in hours, 0 to 24: the IAU 2006 expression,
// the Earth rotation angle plus the precession polynomial.
double greenwichMeanSiderealHours(UtcMoment moment);
// Local mean sidereal time in hours, 0 to 24, at a longitude east of
// Greenwich (west negative).
double localSiderealHours(UtcMoment moment, double longitudeDeg);

// The present moment of an observer's clock, given the computer's clock now:
// the computer's clock itself, the set time while the clock stands, or the
// set time plus the time since the run began.
UtcMoment presentMoment(const Observer& observer, UtcMoment computerNow);

// The computer's clock (the one routine here that is not a pure function).
UtcMoment computerClock();

}  // namespace caelomap
