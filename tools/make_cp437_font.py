#!/usr/bin/env python3
r"""Converts an 8 x 8 PSF1 console font with a Unicode table into the C++ source
src/platform/machine/cp437_font.cpp: 256 glyphs in code-page-437 order (8 bytes each,
top row first, bit 7 the leftmost pixel) and the CP437-to-Unicode table.

The glyph of each CP437 code is found through the fonts' Unicode tables, so the
fonts' own glyph order does not matter; a few glyphs are drawn here. The tool
fails when a code has no glyph.

Usage (the font is a public-domain VGA8 console font of Debian's
console-setup-linux package; it is not installed, only unpacked):
    apt-get download console-setup-linux
    dpkg -x console-setup-linux_*.deb pkg
    tools/make_cp437_font.py "console-setup-linux 1.221" \
        pkg/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz \
        pkg/usr/share/consolefonts/Uni2-VGA8.psf.gz > src/platform/machine/cp437_font.cpp

FullCyrSlav comes first because its box-drawing characters are genuine (Uni2
shows the double lines as single ones); Uni2 fills in the rest.
"""

import gzip
import os
import sys

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE_512 = 0x01
PSF1_MODE_HAS_TABLE = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_SEQUENCE_START = 0xFFFE
CELL_HEIGHT = 8

# The graphic characters of CP437 codes 0-31 and 127; 0 is shown as a blank.
LOW_CODES = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
HOUSE = 0x2302  # code 127

# Glyphs drawn for this program, in the IBM PC shapes. They replace the font for
# characters no VGA8 font of the package carries (the pointers 16 and 17 among
# them) and for the Greek and mathematical block 224-240, where the fonts'
# Unicode tables point at unrelated glyphs (box pieces, other letters).
DRAWN_GLYPHS = {
    0x25BA: [0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00],  # 16 right pointer
    0x25C4: [0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00],  # 17 left pointer
    0x20A7: [0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7],  # 158 peseta
    0x2310: [0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00],  # 169 reversed not
    0x03B1: [0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00],  # 224 alpha
    0x0393: [0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00],  # 226 Gamma
    0x03C0: [0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00],  # 227 pi
    0x03A3: [0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00],  # 228 Sigma
    0x03C3: [0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00],  # 229 sigma
    0x03C4: [0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00],  # 231 tau
    0x03A6: [0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC],  # 232 Phi
    0x0398: [0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00],  # 233 Theta
    0x03A9: [0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00],  # 234 Omega
    0x03B4: [0x1E, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00],  # 235 delta
    0x221E: [0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00],  # 236 infinity
    0x03C6: [0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0],  # 237 phi
    0x03B5: [0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00],  # 238 epsilon
    0x2229: [0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00],  # 239 intersection
    0x2261: [0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00],  # 240 identical to
}


def cp437_to_unicode():
    table = list(LOW_CODES)
    table += list(range(0x20, 0x7F))
    table.append(HOUSE)
    table += [ord(bytes([c]).decode("cp437")) for c in range(0x80, 0x100)]
    return table


def read_psf1(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:2] != PSF1_MAGIC:
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != CELL_HEIGHT:
        sys.exit(f"{path}: glyphs are {height} rows high, not {CELL_HEIGHT}")
    if not mode & PSF1_MODE_HAS_TABLE:
        sys.exit(f"{path}: the font has no Unicode table")
    count = 512 if mode & PSF1_MODE_512 else 256
    glyph_end = 4 + count * height
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    unicode_to_glyph = {}
    pos, glyph = glyph_end, 0
    in_sequence = False
    while pos + 1 < len(data) and glyph < count:
        value = data[pos] | (data[pos + 1] << 8)
        pos += 2
        if value == PSF1_SEPARATOR:
            glyph += 1
            in_sequence = False
        elif value == PSF1_SEQUENCE_START:
            in_sequence = True
        elif not in_sequence:
            unicode_to_glyph.setdefault(value, glyph)
    return glyphs, unicode_to_glyph


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    package, paths = sys.argv[1], sys.argv[2:]
    fonts = [(os.path.basename(path), *read_psf1(path)) for path in paths]
    table = cp437_to_unicode()

    def glyph_of(u):
        if u in DRAWN_GLYPHS:
            return bytes(DRAWN_GLYPHS[u]), "drawn"
        for name, glyphs, unicode_to_glyph in fonts:
            if u in unicode_to_glyph:
                return glyphs[unicode_to_glyph[u]], name
        return None, None

    missing = [f"{code} (U+{u:04X})" for code, u in enumerate(table) if glyph_of(u)[0] is None]
    if missing:
        sys.exit("no glyph for CP437 " + ", ".join(missing))
    drawn = [str(code) for code, u in enumerate(table) if glyph_of(u)[1] == "drawn"]

    out = sys.stdout
    out.write("// Generated by tools/make_cp437_font.py; do not edit.\n")
    names = ", then ".join(name for name, _, _ in fonts)
    out.write(f"// Source: the 8 x 8 VGA console fonts of the Debian package {package}\n")
    out.write(f"// (/usr/share/consolefonts; public domain): {names}.\n")
    out.write("// Each code's glyph is found through the fonts' Unicode tables, the first\n")
    out.write(f"// font that has the character winning; codes {', '.join(drawn)}\n")
    out.write("// were drawn for this program (tools/make_cp437_font.py).\n")
    out.write('#include "platform/machine/cp437_font.h"\n\nnamespace caelomap {\n\n')
    out.write("const std::array<Glyph, kCp437CodeCount> kCp437Font = {{\n")
    for code, u in enumerate(table):
        glyph, origin = glyph_of(u)
        rows = ", ".join(f"0x{b:02X}" for b in glyph)
        note = f" ({origin})"
        out.write(f"    {{{{{rows}}}}},  // {code:3d} U+{u:04X}{note}\n")
    out.write("}};\n\n")
    out.write("const std::array<char32_t, kCp437CodeCount> kCp437ToUnicode = {{\n")
    for start in range(0, 256, 8):
        out.write("    " + ", ".join(f"0x{u:04X}" for u in table[start:start + 8]) + ",\n")
    out.write("}};\n\n}  // namespace caelomap\n")


if __name__ == "__main__":
    main()
