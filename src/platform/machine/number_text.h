// Number fields and number entry as text, without a screen: what
// ScreenServices::writeNumber writes and how readNumber reads a typed line.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/parsed.h"

namespace caelomap {

// The text writeNumber writes: through a pattern of "#" digit positions and an
// optional ".", or in the plain form (a blank or "-", the digits, a blank).
// A value too wide for its pattern, or not finite, fills the pattern's width
// with "*".
std::string formatNumber(std::string_view pattern, double value);
std::string formatPlainNumber(double value);

// The value of one typed number (surrounding blanks, optional sign, digits with
// at most one point, optional exponent); a failure when the text is not one
// number or lies outside the single-precision range. All blanks read as 0.
Parsed<float> parseNumberEntry(std::string_view text);

}  // namespace caelomap
