// How wide a line of text comes out on the page, without a font library:
// the advance widths of DejaVu Sans (the sans-serif face the print module
// draws with on Debian), measured once and kept here, in thousandths of the
// font size. The oblique face has the regular widths. The print module
// shrinks a text that still comes out wider than this.
#pragma once

#include <string_view>

namespace caelomap {

// The part of the font size above and below the baseline that any letter
// of the labels reaches (DejaVu Sans: ascent 0.929 with accents, capitals
// and ascenders below 0.76, descenders 0.236).
inline constexpr double kTextAscent = 0.76;
inline constexpr double kTextDescent = 0.24;

// The width in points of `utf8` set in `fontSize` points.
double textWidthPt(std::string_view utf8, double fontSize, bool bold = false);

}  // namespace caelomap
