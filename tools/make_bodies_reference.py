#!/usr/bin/python3
"""Writes tests/bodies_reference.h: where PyEphem (libastro: VSOP87 for the
planets, ELP 2000-82 for the Moon, a theory other than ERFA's) puts the Sun,
the Moon and the planets, and when they rise, culminate and set.

Run once, from the top of the source tree, with Debian's python3-ephem:
    /usr/bin/python3 tools/make_bodies_reference.py > tests/bodies_reference.h
The tests read the table; they never need Python.

Directions are J2000 astrometric. PyEphem gives the astrometric direction
from the Earth's centre (a_ra, a_dec); from a place, the shift its parallax
makes (apparent topocentric less apparent geocentric, both carried to J2000
by PyEphem's precession) is added to it. Rise and set: the upper limb at
-34 arcminutes, no refraction model (pressure 0), as the program reckons.
"""
import datetime
import math
import random

import ephem

PLACES = [  # name, latitude, longitude (degrees, north and east positive)
    ("Berlin", 52.52, 13.41),
    ("Sydney", -33.87, 151.21),
    ("Tromso", 69.65, 18.96),
]
BODIES = [ephem.Sun, ephem.Moon, ephem.Mercury, ephem.Venus, ephem.Mars,
          ephem.Jupiter, ephem.Saturn, ephem.Uranus, ephem.Neptune]
EVENT_BODIES = [0, 1, 3, 5, 7]  # Sun, Moon, Venus, Jupiter, Uranus
EVENT_MOMENTS = ["2027-01-01T12:00:00Z", "2027-01-01T21:00:00Z", "2027-06-21T12:00:00Z"]
FIXED_MOMENTS = ["2027-01-01T21:00:00Z", "2027-01-15T10:00:00Z", "2000-01-01T12:00:00Z",
                 "1900-01-01T00:00:00Z", "2100-12-31T23:00:00Z"]
FAR_MOMENTS = ["1000-03-01T06:00:00Z", "1000-09-15T18:00:00Z",
               "3000-03-01T06:00:00Z", "3000-09-15T18:00:00Z"]


def moments():
    """The fixed moments and 40 more spread over 1900 to 2100."""
    rng = random.Random(23)
    start = datetime.datetime(1900, 1, 1, tzinfo=datetime.timezone.utc)
    span = (datetime.datetime(2101, 1, 1, tzinfo=datetime.timezone.utc) - start).total_seconds()
    out = list(FIXED_MOMENTS)
    for k in range(40):
        seconds = span * (k + rng.random()) / 40
        t = start + datetime.timedelta(seconds=round(seconds / 60) * 60)
        out.append(t.strftime("%Y-%m-%dT%H:%M:%SZ"))
    return out


# ISO 8601 dates are proleptic Gregorian, as Python's are; PyEphem reads and
# writes dates before 1582 in the Julian calendar. Moments go to it and come
# back as day counts (PyEphem's days start at JD 2415020.0).
J2000 = datetime.datetime(2000, 1, 1, 12, tzinfo=datetime.timezone.utc)
EPHEM_EPOCH_JD = 2415020.0


def ephem_date(iso):
    t = datetime.datetime.strptime(iso[:19], "%Y-%m-%dT%H:%M:%S").replace(
        tzinfo=datetime.timezone.utc)
    return ephem.Date((t - J2000).total_seconds() / 86400 + 2451545.0 - EPHEM_EPOCH_JD)


def iso_of(date):
    days = float(date) + EPHEM_EPOCH_JD - 2451545.0
    t = J2000 + datetime.timedelta(milliseconds=round(days * 86400000))
    return t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (t.microsecond // 1000)


def observer(iso, place):
    o = ephem.Observer()
    o.lat = str(place[1])
    o.lon = str(place[2])
    o.elevation = 0
    o.pressure = 0
    o.date = ephem_date(iso)
    return o


def to_j2000(ra, dec, date):
    e = ephem.Equatorial(ephem.Equatorial(ra, dec, epoch=date), epoch=ephem.J2000)
    return float(e.ra), float(e.dec)


def position(body_class, iso, place):
    body = body_class()
    if place is None:
        body.compute(ephem_date(iso))
        return float(body.a_ra), float(body.a_dec), body.phase
    o = observer(iso, place)
    body.compute(o)
    topo = to_j2000(body.ra, body.dec, o.date)
    geo = to_j2000(body.g_ra, body.g_dec, o.date)
    shift_ra = math.remainder(topo[0] - geo[0], 2 * math.pi)
    return float(body.a_ra) + shift_ra, float(body.a_dec) + topo[1] - geo[1], body.phase


def position_rows(iso_list):
    rows = []
    for iso in iso_list:
        for place in [None] + PLACES:
            for index, body_class in enumerate(BODIES):
                ra, dec, lit = position(body_class, iso, place)
                name = "Geocentre" if place is None else place[0]
                rows.append('    {"%s", "%s", %d, %.7f, %.7f, %.2f},' %
                            (iso, name, index, math.degrees(ra) % 360, math.degrees(dec), lit))
    return rows


def event_text(function, body):
    try:
        return '"%s"' % iso_of(function(body))
    except ephem.NeverUpError:
        return '"never rises"'
    except ephem.AlwaysUpError:
        return '"never sets"'


def event_rows():
    rows = []
    for iso in EVENT_MOMENTS:
        for place in PLACES:
            for index in EVENT_BODIES:
                o = observer(iso, place)
                o.horizon = "-0:34"
                body = BODIES[index]()
                rows.append('    {"%s", "%s", %d, %s, %s, %s},' % (
                    iso, place[0], index, event_text(o.next_rising, body),
                    event_text(o.next_transit, body), event_text(o.next_setting, body)))
    return rows


STARS = [  # name, J2000 right ascension and declination (degrees), place
    ("Sirius", 101.287155, -16.716116, "Berlin"),
    ("Sirius", 101.287155, -16.716116, "Sydney"),
    ("Canopus", 95.987958, -52.695661, "Tromso"),
    ("Dubhe", 165.931965, 61.751035, "Tromso"),
]


def star_rows():
    rows = []
    for name, ra, dec, place_name in STARS:
        place = [p for p in PLACES if p[0] == place_name][0]
        star = ephem.FixedBody()
        star._ra = math.radians(ra)
        star._dec = math.radians(dec)
        star._epoch = ephem.J2000
        o = observer(EVENT_MOMENTS[0], place)
        o.horizon = "-0:34"
        rows.append('    {"%s", %.6f, %.6f, "%s", %s, %s, %s},' % (
            name, ra, dec, place_name, event_text(o.next_rising, star),
            event_text(o.next_transit, star), event_text(o.next_setting, star)))
    return rows


def main():
    print("// Written by tools/make_bodies_reference.py with PyEphem %s; do not edit." %
          ephem.__version__)
    print("// Where an ephemeris whose theory is not ERFA's puts the Sun, the Moon and")
    print("// the planets (J2000 astrometric, degrees), and when they rise, culminate")
    print("// and set (UTC). Bodies: 0 Sun, 1 Moon, 2 Mercury ... 8 Neptune.")
    print("#pragma once\n")
    print("namespace caelomap::bodies_reference {\n")
    print("struct Place {\n    const char* name;\n    double latitudeDeg;\n    double longitudeDeg;\n};\n")
    print("inline constexpr Place kPlaces[] = {")
    for p in PLACES:
        print('    {"%s", %.2f, %.2f},' % p)
    print("};\n")
    print("// From the \"Geocentre\" or a place.")
    print("struct Position {\n    const char* iso;\n    const char* place;\n    int body;\n"
          "    double raDeg;\n    double decDeg;\n    double litPercent;\n};\n")
    print("inline constexpr Position kPositions[] = {")
    print("\n".join(position_rows(moments())))
    print("};\n")
    print("// Years 1000 and 3000, at the ends of the moments the program reads.")
    print("inline constexpr Position kFarPositions[] = {")
    print("\n".join(position_rows(FAR_MOMENTS)))
    print("};\n")
    print("// Each event a moment, or \"never rises\" / \"never sets\".")
    print("struct Events {\n    const char* iso;\n    const char* place;\n    int body;\n"
          "    const char* rise;\n    const char* transit;\n    const char* set;\n};\n")
    print("inline constexpr Events kEvents[] = {")
    print("\n".join(event_rows()))
    print("};\n")
    print("// Stars after %s." % EVENT_MOMENTS[0])
    print("struct StarEvents {\n    const char* name;\n    double raDeg;\n    double decDeg;\n"
          "    const char* place;\n    const char* rise;\n    const char* transit;\n"
          "    const char* set;\n};\n")
    print("inline constexpr const char* kStarEventsAfter = \"%s\";" % EVENT_MOMENTS[0])
    print("inline constexpr StarEvents kStarEvents[] = {")
    print("\n".join(star_rows()))
    print("};\n")
    print("}  // namespace caelomap::bodies_reference")


if __name__ == "__main__":
    main()
