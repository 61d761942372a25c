// Units of the sky shared by the catalogue, the plot, the grid and
// identification, one definition each.
#pragma once

#include <numbers>

namespace caelomap {

// Radians per hour of right ascension throughout the catalogue: slightly more
// than pi / 12. The loader multiplies in double precision, every other user
// in single precision.
constexpr double kRadiansPerHourDouble = 0.261845;
constexpr float kRadiansPerHour = static_cast<float>(kRadiansPerHourDouble);

// A tenth of an hour in the same factor, the step of the grid's hour
// circles (the same float as the literal 0.0261845f).
constexpr float kRadiansPerTenthHour = kRadiansPerHour / 10.0f;

constexpr float kHoursPerDay = 24.0f;  // a full circle of right ascension

// True angles, for the observer's sky and the mean direction of a
// constellation: an hour is exactly pi / 12 here, not the catalogue's
// factor, which the plot applies to hours on both sides alike.
constexpr double kTrueRadiansPerHour = std::numbers::pi / 12.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kRadiansPerArcsecond = kRadiansPerDegree / 3600.0;

}  // namespace caelomap
