// Reads the text grid back from a page's pixels, cell by cell.
#pragma once

#include <string>

namespace caelomap {

class ScreenServices;

// The --text form of a page: 43 lines of 80 characters (UTF-8 of the
// code-page-437 character whose glyph fills the cell exactly in one attribute
// over attribute 0, a space for an all-background cell, "?" otherwise), an
// empty line, then 43 lines of 80 attribute marks (an upper-case hex digit,
// "." for all-background, "?" for anything that is not one glyph).
std::string decodeTextGrid(const ScreenServices& screen, int page);

}  // namespace caelomap
