#!/usr/bin/python3
"""Writes tests/sky_reference.h: sidereal times, precessed positions and
zeniths computed with ERFA (Debian's python3-erfa), the independent
reference the sky tests compare with. The tests only read the header; run
this again only to change the cases:

    /usr/bin/python3 tools/make_sky_reference.py > tests/sky_reference.h
    clang-format -i tests/sky_reference.h

UT1 is taken as UTC, TT as UTC + 69.184 s.
"""
import calendar
import math
from datetime import datetime, timezone

import erfa
import numpy as np

TT_MINUS_UTC_DAYS = 69.184 / 86400.0
MJD_ZERO = 2400000.5


def unix_seconds(iso):
    return calendar.timegm(datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ")
                           .replace(tzinfo=timezone.utc).timetuple())


def julian_parts(iso):
    """(UT1 parts, TT parts) of a UTC moment, as two-part Julian dates."""
    mjd = unix_seconds(iso) / 86400.0 + 40587.0
    return (MJD_ZERO, mjd), (MJD_ZERO, mjd + TT_MINUS_UTC_DAYS)


def unit(ra_hours, dec_deg):
    ra = math.radians(ra_hours * 15.0)
    dec = math.radians(dec_deg)
    return np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])


def angles(v):
    ra = math.atan2(v[1], v[0]) % (2 * math.pi)
    return math.degrees(ra) / 15.0, math.degrees(math.atan2(v[2], math.hypot(v[0], v[1])))


def precession(tt):
    _, rp, _ = erfa.bp06(*tt)
    return rp  # mean J2000 to mean of date, without the frame bias


MOMENTS = ["2000-01-01T12:00:00Z", "1987-04-10T00:00:00Z", "1987-04-10T19:21:00Z",
           "2026-12-24T22:00:00Z", "2026-06-21T03:30:00Z", "1850-03-01T06:15:00Z",
           "2150-09-09T17:45:00Z"]

STARS = [("Polaris", 2.530301, 89.264109), ("Sirius", 6.752477, -16.716116),
         ("Vega", 18.615649, 38.783689), ("Acrux", 12.443311, -63.099093),
         ("equinox", 0.0, 0.0)]
# Julian centuries from J2000.0 of the epochs the stars are carried to.
EPOCHS = [("2050", 0.5), ("1900", -1.0)]

PLACES = [("Berlin", 52.52, 13.41), ("Sydney", -33.87, 151.21), ("Quito", -0.18, -78.47),
          ("Longyearbyen", 78.22, 15.65), ("McMurdo", -77.85, 166.67),
          ("Honolulu", 21.31, -157.86)]
# Moments about J2000.0 (2000-01-01 12:00 TT): at it nothing moves, half a
# day off it a star moves by 0.07 arcseconds, a year off by 50.
NEAR_J2000_MOMENTS = ["2000-01-01T12:00:00Z", "2000-01-01T00:00:00Z", "2000-01-02T00:00:00Z",
                      "1999-01-01T12:00:00Z", "2001-01-01T12:00:00Z"]
ZENITH_MOMENTS = ["2026-12-24T22:00:00Z", "2000-01-01T12:00:00Z", "2026-06-21T03:30:00Z",
                  "2150-09-09T17:45:00Z", "1850-03-01T06:15:00Z"]


def main():
    print("// Made by tools/make_sky_reference.py with ERFA; do not edit by hand.")
    print("#pragma once\n\nnamespace caelomap::sky_reference {\n")
    print("struct SiderealCase {\n    const char* iso;\n    long long unixSeconds;\n"
          "    double gmstHours;\n};")
    print("constexpr SiderealCase kSidereal[] = {")
    for iso in MOMENTS:
        ut, tt = julian_parts(iso)
        gmst = erfa.gmst06(*ut, *tt) * 12.0 / math.pi
        print(f'    {{"{iso}", {unix_seconds(iso)}, {gmst:.12f}}},')
    print("};\n")

    print("struct PrecessionCase {\n    const char* star;\n    const char* epoch;\n"
          "    double centuries;\n    double raHours, decDeg;         // J2000\n"
          "    double raHoursOfDate, decDegOfDate;  // mean of the epoch\n};")
    print("constexpr PrecessionCase kPrecession[] = {")
    for epoch, t in EPOCHS:
        rp = precession((2451545.0, t * 36525.0))
        for name, ra, dec in STARS:
            ra2, dec2 = angles(rp @ unit(ra, dec))
            print(f'    {{"{name}", "{epoch}", {t}, {ra}, {dec}, {ra2:.10f}, {dec2:.10f}}},')
    print("};\n")

    print("struct NearJ2000Case {\n    const char* star;\n    const char* iso;\n"
          "    double raHours, decDeg;              // J2000\n"
          "    double raHoursOfDate, decDegOfDate;  // mean of the moment\n};")
    print("constexpr NearJ2000Case kNearJ2000[] = {")
    for iso in NEAR_J2000_MOMENTS:
        _, tt = julian_parts(iso)
        rp = precession(tt)
        for name, ra, dec in STARS:
            if name in ("Polaris", "Vega", "equinox"):
                ra2, dec2 = angles(rp @ unit(ra, dec))
                print(f'    {{"{name}", "{iso}", {ra}, {dec}, {ra2:.12f}, {dec2:.12f}}},')
    print("};\n")

    print("struct ZenithOfDateCase {\n    const char* place;\n"
          "    double latitudeDeg, longitudeDeg;\n    const char* iso;\n"
          "    double localSiderealHours;  // mean, from ERFA's GMST and the longitude\n};")
    print("constexpr ZenithOfDateCase kZenithOfDate[] = {")
    for name, lat, lon in PLACES:
        for iso in ZENITH_MOMENTS[:3]:
            ut, tt = julian_parts(iso)
            lst = (erfa.gmst06(*ut, *tt) * 12.0 / math.pi + lon / 15.0) % 24.0
            print(f'    {{"{name}", {lat}, {lon}, "{iso}", {lst:.12f}}},')
    print("};\n")

    print("struct ZenithCase {\n    const char* place;\n    double latitudeDeg, longitudeDeg;\n"
          "    const char* iso;\n"
          "    double raHours, decDeg;          // mean zenith of date carried to J2000\n"
          "    double trueRaHours, trueDecDeg;  // the vertical in GCRS, with nutation\n};")
    print("constexpr ZenithCase kZenith[] = {")
    for name, lat, lon in PLACES:
        for iso in ZENITH_MOMENTS:
            ut, tt = julian_parts(iso)
            lst = (erfa.gmst06(*ut, *tt) * 12.0 / math.pi + lon / 15.0) % 24.0
            ra, dec = angles(precession(tt).T @ unit(lst, lat))
            rc2t = erfa.c2t06a(*tt, *ut, 0.0, 0.0)
            vertical = unit(lon / 15.0, lat)  # the geodetic normal in the terrestrial frame
            true_ra, true_dec = angles(rc2t.T @ vertical)
            print(f'    {{"{name}", {lat}, {lon}, "{iso}", {ra:.10f}, {dec:.10f}, '
                  f'{true_ra:.10f}, {true_dec:.10f}}},')
    print("};\n\n}  // namespace caelomap::sky_reference")


if __name__ == "__main__":
    main()
