// The angle between two directions on the sky, for the tests that compare
// positions with the reference values (sky_reference.h). It goes through the
// chord between the two unit vectors, which keeps the smallest angles that
// an arc cosine would round to zero.
#pragma once

#include <cmath>
#include <numbers>

#include "sky/zenith.h"

namespace caelomap::testing {

inline double separationDeg(const SkyPosition& a, const SkyPosition& b) {
    constexpr double kRadPerHour = std::numbers::pi / 12, kRadPerDeg = std::numbers::pi / 180;
    const double ra1 = a.raHours * kRadPerHour, ra2 = b.raHours * kRadPerHour;
    const double d1 = a.decDeg * kRadPerDeg, d2 = b.decDeg * kRadPerDeg;
    const double x = std::cos(d1) * std::cos(ra1) - std::cos(d2) * std::cos(ra2);
    const double y = std::cos(d1) * std::sin(ra1) - std::cos(d2) * std::sin(ra2);
    const double z = std::sin(d1) - std::sin(d2);
    const double chord = std::sqrt(x * x + y * y + z * z);
    return 2 * std::asin(chord / 2) / kRadPerDeg;
}

inline double separationArcsec(const SkyPosition& a, const SkyPosition& b) {
    return separationDeg(a, b) * 3600;
}

}  // namespace caelomap::testing
