// Unicode text on the code-page-437 cells: each character as the code whose
// glyph it is, or a stand-in that looks like it where the code page has none
// (a Greek small letter without a glyph as its capital or a Latin look-alike,
// a superscript digit as the digit), "?" for anything else.
#pragma once

#include <string>
#include <string_view>

namespace caelomap {

// The code that shows `c`: its own glyph or the stand-in.
unsigned char cp437CodeFor(char32_t c);

// The UTF-8 text as code-page-437 bytes for the cells; text that is not
// well-formed UTF-8 is taken to be code page 437 already and kept as it is.
std::string cp437FromUtf8(std::string_view text);

// The characters of the text: of UTF-8 when it is well-formed, else bytes.
std::size_t characterCount(std::string_view text);

}  // namespace caelomap
