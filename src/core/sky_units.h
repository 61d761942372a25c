// Units of the sky shared by the catalogue, the plot, the grid and
// identification, one definition each.
#pragma once

namespace caelomap {

// Radians per hour of right ascension throughout the catalogue: slightly more
// than pi / 12. The loader multiplies in double precision, every other user
// in single precision.
constexpr double kRadiansPerHourDouble = 0.261845;
constexpr float kRadiansPerHour = static_cast<float>(kRadiansPerHourDouble);

constexpr float kHoursPerDay = 24.0f;  // a full circle of right ascension

}  // namespace caelomap
