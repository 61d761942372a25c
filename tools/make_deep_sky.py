#!/usr/bin/env python3
r"""Generates CAELOMAP.DSO, the bundled deep-sky objects, from OpenNGC.

Source: the OpenNGC database by Mattia Verga and others (CC-BY-SA-4.0), its
files NGC.csv and addendum.csv as kept in data/sources/openngc/.

Usage:
    tools/make_deep_sky.py --ngc data/sources/openngc/NGC.csv \
        --addendum data/sources/openngc/addendum.csv --out data/CAELOMAP.DSO

The file holds every Messier object (M102 as a second designation of M101,
which OpenNGC takes it to be), every other galaxy, cluster and nebula of
visual (else blue) magnitude below 10, and a few objects that people look for
by name although the magnitude rule leaves them out (EXTRA_OBJECTS). Records
are written in right ascension order; the format is described in
data/README.md. The tool prints the counts by kind. Python 3 standard
library only.
"""

import argparse
import collections
import csv
import re
import sys

MAGNITUDE_LIMIT = 10.0

# OpenNGC's types, by the kind the chart draws them as.
KIND_OF_TYPE = {
    "G": "GX", "GPair": "GX", "GTrpl": "GX", "GGroup": "GX",
    "OCl": "OC",
    "GCl": "GC",
    "PN": "PN",
    "HII": "BN", "EmN": "BN", "Neb": "BN", "RfN": "BN",
    "DrkN": "DN",
    "SNR": "SR",
    "Cl+N": "CN",
}
OTHER_KIND = "OT"  # a Messier object of another type: an asterism, a double star
KIND_ORDER = ["GX", "OC", "GC", "PN", "BN", "DN", "SR", "CN", "OT"]
KIND_WORDS = {
    "GX": "galaxies", "OC": "open clusters", "GC": "globular clusters",
    "PN": "planetary nebulae", "BN": "bright nebulae", "DN": "dark nebulae",
    "SR": "supernova remnants", "CN": "clusters with nebula", "OT": "other",
}

# Kept whatever their magnitude: the Magellanic Clouds and the Hyades (the
# Small Cloud passes the magnitude rule on its own), the Double Cluster as
# the pair that people call by that name, and IC 434, the glow behind the
# Horsehead that is found by its number.
EXTRA_OBJECTS = ["ESO056-115", "NGC0292", "C041", "C014", "IC0434"]
# Short names in common use that OpenNGC does not list.
EXTRA_NAMES = {"ESO056-115": ["LMC"], "NGC0292": ["SMC"]}
# The name shown where OpenNGC lists a longer form first.
SHOWN_NAME = {"NGC1976": "Orion Nebula"}
# The Double Cluster is listed as an association; it is drawn as the open
# clusters it is made of.
KIND_OF_NAME = {"C014": "OC"}

# Other catalogues whose numbers are kept as designations, by the prefix
# OpenNGC writes and the one the file writes.
KEPT_IDENTIFIERS = {"C": "C", "Mel": "Mel", "Cl": "Cr", "LBN": "LBN", "UGC": "UGC",
                    "PGC": "PGC", "SH": "Sh"}
# OpenNGC's object names are a catalogue's letters and a number ("NGC0224",
# "Mel022", "ESO056-115"); Collinder's "Cl" is written the usual way.
NAME_PREFIX_SHOWN = {"Cl": "Cr"}

RECORD_HEAD = 43  # characters before the designations


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter=";"))


def without_zeros(number):
    """'0224' -> '224', '056-115' -> '56-115', '2-155' unchanged."""
    return "-".join(part.lstrip("0") or "0" for part in number.split("-"))


def designation_of_name(name):
    match = re.fullmatch(r"([A-Za-z]+)(\d+(?:-\d+)?)", name)
    if not match:
        return None
    prefix = NAME_PREFIX_SHOWN.get(match.group(1), match.group(1))
    return f"{prefix} {without_zeros(match.group(2))}"


def kept_identifier(identifier):
    match = re.fullmatch(r"([A-Za-z]+) ?(\d+(?:-\d+)?)", identifier.strip())
    if not match or match.group(1) not in KEPT_IDENTIFIERS:
        return None
    return f"{KEPT_IDENTIFIERS[match.group(1)]} {without_zeros(match.group(2))}"


def split_list(field):
    return [item.strip() for item in field.split(",") if item.strip()]


def magnitude(row):
    for field in ("V-Mag", "B-Mag"):
        if row[field].strip():
            return float(row[field])
    return None


def designations(row, extra_messier):
    found = []
    if row["M"].strip():
        found.append(f"M {int(row['M'])}")
    found.extend(f"M {m}" for m in extra_messier)
    own = designation_of_name(row["Name"])
    if own:
        found.append(own)
    found.extend(f"NGC {without_zeros(n)}" for n in split_list(row["NGC"]))
    found.extend(f"IC {without_zeros(n)}" for n in split_list(row["IC"]))
    for identifier in split_list(row["Identifiers"]):
        kept = kept_identifier(identifier)
        if kept:
            found.append(kept)
    unique = list(dict.fromkeys(found))
    # The shown designation: Messier, then NGC, IC, then the rest.
    rank = {"M": 0, "NGC": 1, "IC": 2}
    return sorted(unique, key=lambda d: rank.get(d.split(" ")[0], 3))


def common_names(row):
    names = [n[4:] if n.startswith("the ") else n for n in split_list(row["Common names"])]
    shown = SHOWN_NAME.get(row["Name"])
    if shown:
        names.insert(0, shown)
    return list(dict.fromkeys(names + EXTRA_NAMES.get(row["Name"], [])))


def sexagesimal(text):
    sign = -1 if text.startswith("-") else 1
    parts = [float(p) for p in text.lstrip("+-").split(":")]
    return sign, parts[0] + parts[1] / 60 + parts[2] / 3600


def position_fields(row):
    _, hours = sexagesimal(row["RA"])
    tenths = round(hours * 36000)
    ra = f"{tenths // 36000:02d}{tenths // 600 % 60:02d}{tenths % 600 / 10:04.1f}"
    sign, degrees = sexagesimal(row["Dec"])
    seconds = round(degrees * 3600)
    dec = f"{'-' if sign < 0 else '+'}{seconds // 3600:02d}{seconds // 60 % 60:02d}{seconds % 60:02d}"
    return ra, dec


def size_fields(row):
    major = float(row["MajAx"]) if row["MajAx"].strip() else 0.0
    minor = float(row["MinAx"]) if row["MinAx"].strip() else major
    angle = int(row["PosAng"]) % 180 if row["PosAng"].strip() else 0
    return major, minor, angle


def record(row, extra_messier):
    kind = KIND_OF_NAME.get(row["Name"], KIND_OF_TYPE.get(row["Type"], OTHER_KIND))
    ra, dec = position_fields(row)
    major, minor, angle = size_fields(row)
    mag = magnitude(row)
    mag_text = f"{mag:4.1f}" if mag is not None else "    "
    head = f"{kind} {ra} {dec} {major:6.1f} {minor:6.1f} {angle:3d} {mag_text} "
    assert len(head) == RECORD_HEAD, head
    found = designations(row, extra_messier)
    if not found:
        sys.exit(f"{row['Name']}: no designation to write")
    text = head + "|".join(found)
    names = common_names(row)
    if names:
        text += ";" + "|".join(names)
    assert "," not in text and text.isascii(), text
    return kind, row["RA"], text


def wanted(row):
    if row["M"].strip() or row["Name"] in EXTRA_OBJECTS:
        return True
    mag = magnitude(row)
    return row["Type"] in KIND_OF_TYPE and mag is not None and mag < MAGNITUDE_LIMIT


def select(rows):
    """The objects to write, each with the Messier numbers OpenNGC gives it
    through a duplicate entry (M102 -> M101)."""
    extra_messier = collections.defaultdict(list)
    by_messier = {}
    chosen = []
    for row in rows:
        if row["Type"] == "Dup":
            if row["Name"].startswith("M"):
                extra_messier[row["M"].strip()].append(int(row["Name"][1:]))
            continue
        if wanted(row):
            chosen.append(row)
            if row["M"].strip():
                by_messier[row["M"].strip()] = row
    for m in extra_messier:
        if m not in by_messier:
            sys.exit(f"duplicate Messier entry points at M{m}, which is not kept")
    return [(row, extra_messier.get(row["M"].strip(), [])) for row in chosen]


def check_messier(records):
    numbers = sorted(int(d[2:]) for _, _, text in records
                     for d in text[RECORD_HEAD:].split(";")[0].split("|") if d.startswith("M "))
    if numbers != list(range(1, 111)):
        sys.exit(f"Messier numbers are not 1-110 once each: {numbers}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ngc", required=True)
    parser.add_argument("--addendum", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    rows = read_rows(args.ngc) + read_rows(args.addendum)
    records = [record(row, extra) for row, extra in select(rows)]
    records.sort(key=lambda r: (r[1], r[2]))
    check_messier(records)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        for _, _, text in records:
            f.write(text + "\n")

    counts = collections.Counter(kind for kind, _, _ in records)
    print(f"{args.out}: {len(records)} objects")
    for kind in KIND_ORDER:
        print(f"  {KIND_WORDS[kind]}: {counts[kind]}")


if __name__ == "__main__":
    main()
