/*
 * Finds the point of the sky straight above a place, in J2000 coordinates. A position becomes a
 * unit vector, is turned by one matrix built from three precession angles, and is read back as
 * hours and degrees. Going back to J2000 uses the transpose of the same matrix, so the two
 * directions undo each other up to rounding. The code here keeps no state between calls.
 */
#include "sky/zenith.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "core/sky_units.h"
#include "sky/sidereal_time.h"

namespace caelomap {
namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// The sky room works in true angles (kTrueRadiansPerHour), not in the
// catalogue's factor.

// The IAU 2006 equatorial precession angles zeta_A, z_A and theta_A in
// arcseconds, in powers of T (IERS Conventions 2010, eq. 5.40).
constexpr double kZeta[] = {2.650545,   2306.083227,  0.2988499,
                            0.01801828, -0.000005971, -0.0000003173};
// The constant terms of kZeta and kZ are opposite and that of kTheta is 0, so at T = 0 the two
// turns about z cancel and the matrix is the identity.
constexpr double kZ[] = {-2.650545,  2306.077181,  1.0927348,
                         0.01826837, -0.000028596, -0.0000002904};
constexpr double kTheta[] = {0.0,         2004.191903,  -0.4294934,
                             -0.04182264, -0.000007089, -0.0000001274};

double polynomialRadians(std::span<const double> coefficients, double centuries) {
    return polynomialAt(coefficients, centuries) * kRadiansPerArcsecond;
}

// Rotations of the frame about its z and y axes.
Matrix aboutZ(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The axes turn, not the vector: at 90 degrees (1, 0, 0) becomes (0, -1, 0).
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}
Matrix aboutY(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

// Applied to a vector, product(a, b) turns by b first and then by a, so the order of the arguments
// matters.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

Vector applied(const Matrix& m, const Vector& v) {
    Vector r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i] += m[i][k] * v[k];
    return r;
}

// The rows of a rotation are orthonormal, so its transpose is its inverse and no general inversion
// is needed.
Matrix transposed(const Matrix& m) {
    Matrix t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
    return t;
}

// J2000 to the mean equator and equinox of date: R3(-z_A) R2(theta_A) R3(-zeta_A).
Matrix precessionMatrix(double centuries) {
    return product(product(aboutZ(-polynomialRadians(kZ, centuries)),
                           aboutY(polynomialRadians(kTheta, centuries))),
                   aboutZ(-polynomialRadians(kZeta, centuries)));
}

Vector unitVector(const SkyPosition& p) {
    const double ra = p.raHours * kTrueRadiansPerHour;
    const double dec = p.decDeg * kRadiansPerDegree;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

SkyPosition positionOf(const Vector& v) {
    double ra = std::atan2(v[1], v[0]);
    // atan2 gives -pi to pi; the lower half moves up, so -6 h becomes 18 h.
    if (ra < 0) ra += 2 * std::numbers::pi;
    double raHours = ra / kTrueRadiansPerHour;
    // A tiny negative angle plus 2 pi can round to the full turn; 24 h is written as 0 to keep the
    // range half open.
    if (raHours >= kHoursPerDay) raHours = 0;
    // Taking the declination from both components stays accurate near the poles, where an arcsine
    // would lose digits.
    return {raHours, std::atan2(v[2], std::hypot(v[0], v[1])) / kRadiansPerDegree};
}

}  // namespace

SkyPosition precessFromJ2000(const SkyPosition& j2000, double centuries) {
    return positionOf(applied(precessionMatrix(centuries), unitVector(j2000)));
}

SkyPosition precessToJ2000(const SkyPosition& ofDate, double centuries) {
    return positionOf(applied(transposed(precessionMatrix(centuries)), unitVector(ofDate)));
}

SkyPosition zenithOfDate(const GeoPlace& place, UtcMoment moment) {
    return {localSiderealHours(moment, place.longitudeDeg), place.latitudeDeg};
}

SkyPosition zenithJ2000(const GeoPlace& place, UtcMoment moment) {
    return precessToJ2000(zenithOfDate(place, moment), centuriesSinceJ2000(moment));
}

}  // namespace caelomap
