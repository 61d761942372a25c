#!/usr/bin/python3
"""Writes tests/overhead_reference.h: the bundled catalogue's stars above
and below the horizon of Sydney on 2027-01-02 at 22:00 +11:00, their
altitudes computed with astropy (Debian's python3-astropy), the independent
reference the overhead tests compare with. The tests only read the header;
run this again only to change the case:

    /usr/bin/python3 tools/make_overhead_reference.py > tests/overhead_reference.h

The place is the zone table's Sydney (-33 52, +151 13). The stars are the
catalogue's positions as the program reads them (hours and tenths of a
minute, degrees and minutes, J2000), taken as ICRS; the altitude is
geometric (no refraction), UT1 taken as UTC. A star is listed above when it
stands more than 0.5 degrees above the horizon, below when more than 0.5
degrees under it.
"""
import warnings
from pathlib import Path

import astropy.units as u
from astropy.coordinates import AltAz, EarthLocation, SkyCoord
from astropy.time import Time
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

CATALOGUE = Path(__file__).resolve().parent.parent / "data" / "CAELOMAP.DAT"
LATITUDE = -(33 + 52 / 60)
LONGITUDE = 151 + 13 / 60
MOMENT = "2027-01-02T11:00:00"  # 22:00 +11:00
MARGIN_DEG = 0.5


def stars():
    for line in CATALOGUE.read_text().splitlines():
        if len(line) < 17 or not line[7:9].strip():
            continue
        ra_hours = int(line[7:9]) + int(line[9:12]) / 600.0
        dec = int(line[13:15]) + int(line[15:17]) / 60.0
        if line[12] == "-":
            dec = -dec
        yield line[0:6], ra_hours, dec


def main():
    catalogue = list(stars())
    coords = SkyCoord(ra=[s[1] * 15 for s in catalogue] * u.deg,
                      dec=[s[2] for s in catalogue] * u.deg, frame="icrs")
    place = EarthLocation(lat=LATITUDE * u.deg, lon=LONGITUDE * u.deg, height=0 * u.m)
    frame = AltAz(obstime=Time(MOMENT, scale="utc"), location=place)
    altitudes = coords.transform_to(frame).alt.deg
    above = [(s[0], a) for s, a in zip(catalogue, altitudes) if a > MARGIN_DEG]
    below = [(s[0], a) for s, a in zip(catalogue, altitudes) if a < -MARGIN_DEG]
    print("// Made by tools/make_overhead_reference.py with astropy; do not edit by hand.")
    print("#pragma once")
    print()
    print("namespace caelomap::overhead_reference {")
    print()
    print("struct StarAltitude {")
    print("    const char* id;")
    print("    double altitudeDeg;")
    print("};")
    print()
    print("// Sydney, 2027-01-02 22:00 +11:00: the catalogue's stars more than 0.5")
    print("// degrees above the horizon, and more than 0.5 degrees below it.")
    for name, rows in (("kSydneyAbove", above), ("kSydneyBelow", below)):
        print(f"constexpr StarAltitude {name}[] = {{")
        for star_id, altitude in rows:
            print(f'    {{"{star_id}", {altitude:.3f}}},')
        print("};")
    print()
    print("}  // namespace caelomap::overhead_reference")


if __name__ == "__main__":
    main()
