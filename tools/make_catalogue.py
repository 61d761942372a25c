#!/usr/bin/env python3
r"""Generates the four bundled catalogue files of CAELOMAP from public data.

Sources (none of them is needed to build or run the program; the generated
files are committed):
  * the Yale Bright Star Catalogue, 5th revised edition, J2000, as Debian's
    xplanet package ships it (usr/share/xplanet/stars/BSC), and the
    stick-figure segments of the same package
    (usr/share/xplanet/arcs/constellations). Unpack without installing:
        apt-get download xplanet && dpkg -x xplanet_*.deb /tmp/xplanet
  * the IAU Catalog of Star Names (IAU-CSN.txt), credit "IAU Catalog of Star
    Names (WGSN)".

Usage:
    tools/make_catalogue.py --bsc BSC --arcs constellations --names IAU-CSN.txt \
        --out data --segments tests/data/bundled_figure_segments.txt

Writes CAELOMAP.DAT (star records of 28 characters, HR order), CAELOMAP.NAM
(proper names, brightest first), CAELOMAP.CON (the 88 constellations in three
pages) and CAELOMAP.LIN (one stick figure per constellation), plus the list of
source segments as HR pairs for the tests. It checks its own result (record
lengths, capacities, unique identifiers, the figures expanded back into
segments) and prints a summary with the segments it had to drop. Python 3
standard library only.
"""

import argparse
import collections
import decimal
import math
import os
import sys

STAR_CAPACITY = 1600
NAME_CAPACITY = 200
CONSTELLATION_CAPACITY = 91
FIGURE_CAPACITY = 89          # records after the built-in entry 1
LIST_PAGE_CAPACITY = 52       # entries of one page of the constellation list
LIST_COLUMN_PITCH = 25        # columns between the list's columns
RECORD_LENGTH = 28
MATCH_RADIUS_DEG = 0.02       # a segment end lies this close to its star
T_CRB_HR = 5958               # catalogued at its outburst magnitude: left out
LACERTA_STAR_HR = 8485        # reached by the program's "LACLAC" replacement

# Stars the program itself names: figure prefixes replaced before the lookup,
# and the built-in Big Dipper entry.
REPLACEMENTS = {"PEGPEG": "ALPAND", "LACLAC": "HR8485"}
BUILT_IN_FIGURE = "DIP:ALP-BET-GAM-DEL-EPS-ZET-ETA."

GREEK = {
    "Alp": "ALP", "Bet": "BET", "Gam": "GAM", "Del": "DEL", "Eps": "EPS",
    "Zet": "ZET", "Eta": "ETA", "The": "THE", "Iot": "IOT", "Kap": "KAP",
    "Lam": "LAM", "Mu": "MU ", "Nu": "NU ", "Xi": "XI ", "Omi": "OMI",
    "Pi": "PI ", "Rho": "RHO", "Sig": "SIG", "Tau": "TAU", "Ups": "UPS",
    "Phi": "PHI", "Chi": "CHI", "Psi": "PSI", "Ome": "OME",
}

CONSTELLATIONS = {
    "And": "Andromeda", "Ant": "Antlia", "Aps": "Apus", "Aqr": "Aquarius",
    "Aql": "Aquila", "Ara": "Ara", "Ari": "Aries", "Aur": "Auriga",
    "Boo": "Bootes", "Cae": "Caelum", "Cam": "Camelopardalis", "Cnc": "Cancer",
    "CVn": "Canes Venatici", "CMa": "Canis Major", "CMi": "Canis Minor",
    "Cap": "Capricornus", "Car": "Carina", "Cas": "Cassiopeia",
    "Cen": "Centaurus", "Cep": "Cepheus", "Cet": "Cetus", "Cha": "Chamaeleon",
    "Cir": "Circinus", "Col": "Columba", "Com": "Coma Berenices",
    "CrA": "Corona Australis", "CrB": "Corona Borealis", "Crv": "Corvus",
    "Crt": "Crater", "Cru": "Crux", "Cyg": "Cygnus", "Del": "Delphinus",
    "Dor": "Dorado", "Dra": "Draco", "Equ": "Equuleus", "Eri": "Eridanus",
    "For": "Fornax", "Gem": "Gemini", "Gru": "Grus", "Her": "Hercules",
    "Hor": "Horologium", "Hya": "Hydra", "Hyi": "Hydrus", "Ind": "Indus",
    "Lac": "Lacerta", "Leo": "Leo", "LMi": "Leo Minor", "Lep": "Lepus",
    "Lib": "Libra", "Lup": "Lupus", "Lyn": "Lynx", "Lyr": "Lyra",
    "Men": "Mensa", "Mic": "Microscopium", "Mon": "Monoceros", "Mus": "Musca",
    "Nor": "Norma", "Oct": "Octans", "Oph": "Ophiuchus", "Ori": "Orion",
    "Pav": "Pavo", "Peg": "Pegasus", "Per": "Perseus", "Phe": "Phoenix",
    "Pic": "Pictor", "Psc": "Pisces", "PsA": "Piscis Austrinus",
    "Pup": "Puppis", "Pyx": "Pyxis", "Ret": "Reticulum", "Sge": "Sagitta",
    "Sgr": "Sagittarius", "Sco": "Scorpius", "Scl": "Sculptor",
    "Sct": "Scutum", "Ser": "Serpens", "Sex": "Sextans", "Tau": "Taurus",
    "Tel": "Telescopium", "Tri": "Triangulum", "TrA": "Triangulum Australe",
    "Tuc": "Tucana", "UMa": "Ursa Major", "UMi": "Ursa Minor", "Vel": "Vela",
    "Vir": "Virgo", "Vol": "Volans", "Vul": "Vulpecula",
}

# Ptolemy's 48, with Argo Navis on its three parts.
PTOLEMAIC = {
    "And", "Aql", "Aqr", "Ara", "Ari", "Aur", "Boo", "Cap", "Cnc", "CMa", "CMi",
    "Cas", "Cen", "Cep", "Cet", "CrA", "CrB", "Crv", "Crt", "Cyg", "Del", "Dra",
    "Equ", "Eri", "Gem", "Her", "Hya", "Leo", "Lep", "Lib", "Lup", "Lyr", "Oph",
    "Ori", "Peg", "Per", "Psc", "PsA", "Sge", "Sgr", "Sco", "Ser", "Tau", "Tri",
    "UMa", "UMi", "Vir", "Car", "Pup", "Vel",
}

ZODIAC = ["Ari", "Tau", "Gem", "Cnc", "Leo", "Vir", "Lib", "Sco", "Sgr", "Cap", "Aqr", "Psc"]

PAGE_HEADINGS = {
    "north": "*  NORTHERN CONSTELLATIONS",
    "zodiac": "*  CONSTELLATIONS OF THE ZODIAC",
    "south": "*  SOUTHERN CONSTELLATIONS",
}


class ToolError(Exception):
    pass


class Star:
    __slots__ = ("hr", "ra", "dec", "vtext", "v", "flamsteed", "greek", "superscript",
                 "const", "ident", "kind")

    def __init__(self, hr, ra, dec, vtext, name):
        self.hr = hr
        self.ra = ra          # hours, as text-exact Decimal
        self.dec = dec        # degrees, Decimal
        self.vtext = vtext
        self.v = float(vtext)
        number = name[0:3].strip()
        self.flamsteed = int(number) if number.isdigit() else None
        letter = name[3:6].strip()
        self.greek = GREEK.get(letter)
        if letter and self.greek is None:
            raise ToolError(f"HR {hr}: unknown Greek letter {letter!r}")
        sup = name[6:7].strip()
        self.superscript = sup if sup.isdigit() else None
        self.const = name[7:10].strip() or None
        if self.const is not None and self.const not in CONSTELLATIONS:
            raise ToolError(f"HR {hr}: unknown constellation {self.const!r}")
        self.ident = None
        self.kind = None

    def brightness_key(self):
        return (self.v, self.hr)


# ----------------------------------------------------------------- sources

def read_bsc(path):
    stars = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            parts = line.split('"')
            if len(parts) != 3 or len(parts[1]) != 10:
                raise ToolError(f"{path}:{number}: unexpected line {line!r}")
            dec, ra, mag = parts[0].split()
            hr = int(parts[2].split()[0])
            stars.append(Star(hr, decimal.Decimal(ra), decimal.Decimal(dec), mag, parts[1]))
    return stars


def read_arcs(path):
    """Each segment as ((dec1, ra1), (dec2, ra2)) in degrees and hours, in file order."""
    segments = []
    with open(path, encoding="ascii") as f:
        for line in f:
            body = line.split("#", 1)[0].split()
            if not body:
                continue
            d1, r1, d2, r2 = (float(x) for x in body[:4])
            segments.append(((d1, r1), (d2, r2)))
    return segments


def read_iau_names(path):
    """(ASCII name, HR number) for every name with an HR designation."""
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(("#", "$")) or not line.strip():
                continue
            name = line[0:18].strip()
            designation = line[36:49].split()
            if len(designation) == 2 and designation[0] == "HR":
                names.append((name, int(designation[1])))
    return names


# ------------------------------------------------------------- identifiers

def assign_identifiers(stars):
    """Gives every star a unique six-character identifier (see data/README.md)."""
    taken = set()
    by_letter = collections.defaultdict(list)
    for s in stars:
        if s.greek and s.const:
            by_letter[(s.greek, s.const)].append(s)

    def claim(star, ident, kind):
        if ident in taken:
            return False
        taken.add(ident)
        star.ident, star.kind = ident, kind
        return True

    # The brightest star of each letter keeps the plain Greek form.
    displaced = []
    for group in by_letter.values():
        group.sort(key=Star.brightness_key)
        head = group[0]
        claim(head, head.greek + head.const.upper(), "greek")
        displaced.extend(group[1:])
    # The others of a two-letter letter carry the superscript in the third place.
    for s in sorted(displaced, key=Star.brightness_key):
        if s.greek.endswith(" ") and s.superscript:
            claim(s, s.greek[:2] + s.superscript + s.const.upper(), "superscript")
    # Then the Flamsteed numbers, then the HR numbers.
    for s in sorted(stars, key=Star.brightness_key):
        if s.ident is None and s.flamsteed is not None and s.const:
            claim(s, f"{s.flamsteed:03d}{s.const.upper()}", "flamsteed")
    for s in stars:
        if s.ident is None and not claim(s, f"HR{s.hr:04d}", "hr"):
            raise ToolError(f"HR {s.hr}: no identifier left")


# ----------------------------------------------------------------- figures

def angular_distance(ra1, dec1, ra2, dec2):
    a1, b1, a2, b2 = (math.radians(x) for x in (ra1 * 15, dec1, ra2 * 15, dec2))
    c = math.sin(b1) * math.sin(b2) + math.cos(b1) * math.cos(b2) * math.cos(a1 - a2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


class StarFinder:
    def __init__(self, stars):
        self.bands = collections.defaultdict(list)
        for s in stars:
            self.bands[math.floor(float(s.dec))].append(s)

    def find(self, dec, ra):
        """The brightest star within the match radius (in a close double, the brighter)."""
        band = math.floor(dec)
        near = [s for b in (band - 1, band, band + 1) for s in self.bands[b]
                if angular_distance(ra, dec, float(s.ra), float(s.dec)) <= MATCH_RADIUS_DEG]
        if not near:
            raise ToolError(f"no star near dec {dec} ra {ra}")
        return min(near, key=Star.brightness_key)


def group_segments(arcs, finder):
    """Source segments by constellation: {Const: [(star, star), ...]} in file order.

    The file runs constellation by constellation; a segment belongs to the
    constellation its named stars share, and a segment between two
    constellations (a star shared by two figures) or between unnamed stars
    to the constellation of the segments around it."""
    groups = collections.OrderedDict()
    current = None
    for end1, end2 in arcs:
        a, b = finder.find(*end1), finder.find(*end2)
        named = {s.const for s in (a, b) if s.const}
        if len(named) == 1:
            current = named.pop()
        elif len(named) == 2 and current not in named:
            raise ToolError(f"segment HR {a.hr}-HR {b.hr} between constellations")
        if current is None:
            raise ToolError(f"segment HR {a.hr}-HR {b.hr} before any constellation")
        groups.setdefault(current, []).append((a, b))
    return groups


def figure_prefix(star, key):
    """The three characters that name `star` in the figure of `key`, or None."""
    for composed, target in REPLACEMENTS.items():
        if composed[3:] == key and star.ident == target:
            return composed[:3]
    if star.ident[3:] == key:
        return star.ident[:3]
    return None


def euler_trails(edges):
    """Covers the edges with as few trails as the graph allows: in each connected
    part, pair up the odd-degree stars with virtual edges, walk an Euler circuit
    and cut it at the virtual edges. Returns lists of vertices."""
    adjacency = collections.defaultdict(list)
    for v, w in edges:
        adjacency[v].append(w)
        adjacency[w].append(v)
    seen = set()
    trails = []
    for start in sorted(adjacency):
        if start in seen:
            continue
        part, stack = [], [start]
        seen.add(start)
        while stack:
            v = stack.pop()
            part.append(v)
            for w in adjacency[v]:
                if w not in seen:
                    seen.add(w)
                    stack.append(w)
        members = set(part)
        part_edges = [(v, w, False) for v, w in edges if v in members]
        odd = sorted(v for v in part if len(adjacency[v]) % 2)
        part_edges += [(odd[i], odd[i + 1], True) for i in range(0, len(odd), 2)]
        trails.extend(cut_circuit(part_edges, odd[0] if odd else min(part)))
    return trails


def cut_circuit(part_edges, start):
    incident = collections.defaultdict(list)
    for index, (v, w, _) in enumerate(part_edges):
        incident[v].append((w, index))
        incident[w].append((v, index))
    for v in incident:
        incident[v].sort(reverse=True)   # pop() takes the smallest neighbour first
    used = [False] * len(part_edges)
    # Hierholzer's walk, remembering the edge used to reach each vertex.
    stack, circuit = [(start, None)], []
    while stack:
        v, via = stack[-1]
        while incident[v] and used[incident[v][-1][1]]:
            incident[v].pop()
        if incident[v]:
            w, index = incident[v].pop()
            used[index] = True
            stack.append((w, index))
        else:
            circuit.append(stack.pop())
    circuit.reverse()
    virtual = [i for i, (_, via) in enumerate(circuit) if via is not None and part_edges[via][2]]
    if not virtual:
        return [[v for v, _ in circuit]]
    # Rotate the closed walk so that it begins just after a virtual edge.
    first = virtual[0]
    steps = circuit[first:] + circuit[1:first + 1]
    trails, current = [], [steps[0][0]]
    for v, via in steps[1:]:
        if part_edges[via][2]:
            trails.append(current)
            current = [v]
        else:
            current.append(v)
    trails.append(current)
    return [t for t in trails if len(t) > 1]


def encode_figure(key, trails, prefix_of):
    parts = [key]
    for i, trail in enumerate(trails):
        for j, star in enumerate(trail):
            if i == 0 and j == 0:
                separator = ":"
            elif j == len(trail) - 1 and i < len(trails) - 1:
                separator = "="
            else:
                separator = "-"
            parts.append(separator + prefix_of[star])
    return "".join(parts) + "."


def expand_figure(record, ident_to_hr, key=None):
    """The segments (as HR pairs) that the program draws from a figure record
    when every star is on the screen; also the prefixes it could not find.
    The built-in entry's stars are those of Ursa Major."""
    key = key or record[:3]
    pen = None
    segments, missing = [], []
    p = 3
    while p < len(record) and record[p] != ".":
        ident = record[p + 1:p + 4] + key
        ident = REPLACEMENTS.get(ident, ident)
        hr = ident_to_hr.get(ident)
        if hr is None:
            missing.append(ident)
        elif pen is None:
            pen = hr
        else:
            segments.append((pen, hr))
            pen = None if record[p] == "=" else hr
        p += 4
    return segments, missing


def pair(a, b):
    return (a, b) if a <= b else (b, a)


# ------------------------------------------------------------------ output

def round_decimal(value, exponent):
    return value.quantize(decimal.Decimal(exponent), rounding=decimal.ROUND_HALF_UP)


def star_record(s):
    tenths = int(round_decimal(s.ra * 600, "1")) % (24 * 600)
    minutes = int(round_decimal(abs(s.dec) * 60, "1"))
    sign = "-" if s.dec < 0 and minutes > 0 else "+"
    magnitude = round_decimal(decimal.Decimal(s.vtext), "0.1")
    record = (f"{s.ident} {tenths // 600:02d}{tenths % 600:03d}{sign}"
              f"{minutes // 60:02d}{minutes % 60:02d} {magnitude:>4}{s.hr:>6}")
    if len(record) != RECORD_LENGTH:
        raise ToolError(f"HR {s.hr}: record {record!r} is not {RECORD_LENGTH} characters")
    return record


def constellation_pages(stars):
    """The constellations by page: the northern, the zodiacal and the southern."""
    decs = collections.defaultdict(list)
    for s in stars:
        if s.const:
            decs[s.const].append(float(s.dec))
    pages = {"north": [], "zodiac": [], "south": []}
    pages["zodiac"] = list(ZODIAC)   # in the order of the signs
    for abbr in CONSTELLATIONS:
        if abbr not in ZODIAC:
            middle = (min(decs[abbr]) + max(decs[abbr])) / 2
            pages["north" if middle >= 0 else "south"].append(abbr)
    for page in ("north", "south"):
        pages[page].sort(key=lambda a: CONSTELLATIONS[a])
    return pages


def constellation_line(abbr):
    return f"{abbr.upper()} {CONSTELLATIONS[abbr]}" + ("*" if abbr in PTOLEMAIC else "")


def write_lines(path, lines):
    for line in lines:
        if "," in line or "\n" in line or "\r" in line:
            raise ToolError(f"{path}: record {line!r} holds a comma or a line end")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))


# -------------------------------------------------------------------- main

def build(args):
    all_stars = read_bsc(args.bsc)
    stars = [s for s in all_stars if s.hr != T_CRB_HR]
    assign_identifiers(stars)
    by_hr = {s.hr: s for s in stars}

    # Figures: source segments by constellation, keeping those whose two stars
    # the figure can name.
    groups = group_segments(read_arcs(args.arcs), StarFinder(stars))
    kept, dropped = {}, []
    reference = []
    for const, segs in groups.items():
        key = const.upper()
        unique = []
        for a, b in segs:
            if a is b:
                raise ToolError(f"{key}: segment from HR {a.hr} to itself")
            if pair(a.hr, b.hr) not in {pair(x.hr, y.hr) for x, y in unique}:
                unique.append((a, b))
        kept[key] = []
        for a, b in unique:
            if figure_prefix(a, key) and figure_prefix(b, key):
                kept[key].append((a.hr, b.hr))
                reference.append(f"{key} {a.hr} {b.hr} kept")
            else:
                dropped.append((key, a, b))
                reference.append(f"{key} {a.hr} {b.hr} dropped")

    # Stars: every figure star, the program's Lacerta star, the brightest star
    # of any constellation still without one, then the brightest of the rest.
    chosen = {hr for segs in kept.values() for edge in segs for hr in edge}
    chosen.add(LACERTA_STAR_HR)
    for abbr in CONSTELLATIONS:
        if not any(by_hr[hr].const == abbr and by_hr[hr].kind != "hr" for hr in chosen):
            carriers = [s for s in stars if s.const == abbr and s.kind != "hr"]
            carrier = min(carriers, key=Star.brightness_key)
            chosen.add(carrier.hr)
            print(f"added {carrier.ident}: no figure star carries {abbr}")
    figure_star_count = len(chosen)
    faintest = None
    for s in sorted(stars, key=Star.brightness_key):
        if len(chosen) >= STAR_CAPACITY:
            break
        if s.hr not in chosen:
            chosen.add(s.hr)
            faintest = s
    catalogue = sorted(chosen)
    dat = [star_record(by_hr[hr]) for hr in catalogue]
    ident_to_hr = {by_hr[hr].ident: hr for hr in catalogue}

    # Names: the brightest named stars first.
    in_catalogue = set(catalogue)
    named = [(by_hr[hr], name) for name, hr in read_iau_names(args.names) if hr in in_catalogue]
    named.sort(key=lambda t: t[0].brightness_key())
    nam = [f"{s.ident} {name}" for s, name in named[:NAME_CAPACITY]]

    # Constellations in three pages.
    pages = constellation_pages(stars)
    con = []
    for page in ("north", "zodiac", "south"):
        con.append(PAGE_HEADINGS[page])
        con.extend(constellation_line(a) for a in pages[page])

    # Figures as polylines with the fewest pen lifts.
    lin = []
    polyline_total = minimum_total = 0
    for key, segs in kept.items():
        if not segs:
            continue
        edges = [pair(a, b) for a, b in segs]
        trails = euler_trails(edges)
        prefix_of = {hr: figure_prefix(by_hr[hr], key) for e in edges for hr in e}
        lin.append(encode_figure(key, trails, prefix_of))
        polyline_total += len(trails)
        minimum_total += minimum_trails(edges)

    check(dat, nam, con, lin, kept, ident_to_hr, pages, polyline_total, minimum_total)

    os.makedirs(args.out, exist_ok=True)
    write_lines(os.path.join(args.out, "CAELOMAP.DAT"), dat)
    write_lines(os.path.join(args.out, "CAELOMAP.NAM"), nam)
    write_lines(os.path.join(args.out, "CAELOMAP.CON"), con)
    write_lines(os.path.join(args.out, "CAELOMAP.LIN"), lin)
    if args.segments:
        os.makedirs(os.path.dirname(args.segments) or ".", exist_ok=True)
        write_lines(args.segments, reference)

    kinds = collections.Counter(by_hr[hr].kind for hr in catalogue)
    kept_count = sum(len(s) for s in kept.values())
    print(f"stars: {len(dat)} ({figure_star_count} figure and guaranteed stars, "
          f"the rest to V {faintest.vtext}; T CrB left out)")
    print("identifiers: " + ", ".join(f"{kinds[k]} {k}" for k in ("greek", "superscript",
                                                                   "flamsteed", "hr")))
    print(f"names: {len(nam)} of {len(named)} named catalogue stars")
    print(f"constellations: {len(con) - 3} in {len(con)} lines "
          f"({sum(len(p) for p in pages.values() if p)} entries; pages of "
          + ", ".join(str(len(pages[p]) + 1) for p in ("north", "zodiac", "south")) + ")")
    print(f"figures: {len(lin)}, {polyline_total} polylines (the minimum {minimum_total})")
    print(f"segments: {kept_count} kept, {len(dropped)} dropped")
    for key, a, b in dropped:
        print(f"  dropped {key}: HR {a.hr} {a.ident} - HR {b.hr} {b.ident}")


def minimum_trails(edges):
    """Sum over connected parts of max(1, odd-degree stars / 2)."""
    parent = {}

    def root(v):
        while parent.setdefault(v, v) != v:
            v = parent[v]
        return v

    degree = collections.Counter()
    for v, w in edges:
        parent[root(v)] = root(w)
        degree[v] += 1
        degree[w] += 1
    odd = collections.Counter(root(v) for v in degree if degree[v] % 2)
    return sum(max(1, odd[r] // 2) for r in {root(v) for v in degree})


def check(dat, nam, con, lin, kept, ident_to_hr, pages, polyline_total, minimum_total):
    if len(dat) > STAR_CAPACITY or len(nam) > NAME_CAPACITY:
        raise ToolError("star or name file over capacity")
    if len(con) > CONSTELLATION_CAPACITY or len(lin) > FIGURE_CAPACITY:
        raise ToolError("constellation or figure file over capacity")
    idents = [r[:6] for r in dat]
    if len(set(idents)) != len(idents) or any(i.startswith(" ") for i in idents):
        raise ToolError("identifiers not unique or starting with a blank")
    if any(len(r) != RECORD_LENGTH for r in dat):
        raise ToolError("a star record is not 28 characters")
    if any(r[:6] not in ident_to_hr for r in nam):
        raise ToolError("a name's identifier is not in the star file")
    for page in pages.values():
        if len(page) + 1 > LIST_PAGE_CAPACITY:
            raise ToolError("a constellation page holds too many entries")
    if any(len(line) >= LIST_COLUMN_PITCH for line in con if not line.startswith("*")):
        raise ToolError("a constellation name does not fit its list column")
    carried = {i[3:] for i in idents}
    for line in con:
        if not line.startswith("*") and line[:3] not in carried:
            raise ToolError(f"no star carries {line[:3]}")
    if polyline_total != minimum_total:
        raise ToolError("a figure has more pen lifts than it needs")
    for record in lin + [BUILT_IN_FIGURE]:
        key = "UMA" if record is BUILT_IN_FIGURE else record[:3]
        segments, missing = expand_figure(record, ident_to_hr, key)
        if missing:
            raise ToolError(f"{record[:3]}: figure stars not in the catalogue: {missing}")
        if record is BUILT_IN_FIGURE:
            continue
        drawn = sorted(pair(a, b) for a, b in segments)
        wanted = sorted(pair(a, b) for a, b in kept[record[:3]])
        if drawn != wanted:
            raise ToolError(f"{record[:3]}: the figure does not expand to its segments")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bsc", required=True, help="xplanet's stars/BSC")
    parser.add_argument("--arcs", required=True, help="xplanet's arcs/constellations")
    parser.add_argument("--names", required=True, help="IAU-CSN.txt")
    parser.add_argument("--out", required=True, help="folder for the four catalogue files")
    parser.add_argument("--segments", help="file for the source segments as HR pairs")
    args = parser.parse_args()
    try:
        build(args)
    except (ToolError, OSError) as error:
        print(f"make_catalogue: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
