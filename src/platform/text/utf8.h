// The program's one UTF-8 decoder, for typed text and for names to search,
// and its encoder.
//
// Bad bytes: only well-formed UTF-8 (RFC 3629) decodes to its characters. An
// overlong form, a surrogate, a value past U+10FFFF, a sequence cut short or
// a stray continuation byte is ill-formed; each maximal piece of it that
// could have begun a well-formed sequence (or else each single byte) becomes
// one U+FFFD, and decoding goes on with the next byte, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace caelomap {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from the start of a text.
struct Utf8Character {
    char32_t character;  // U+FFFD for an ill-formed piece
    std::size_t length;  // bytes taken, at least 1
    bool wellFormed;
};

// The character at the start of `text`, which must not be empty.
Utf8Character firstUtf8Character(std::string_view text);

// Every character of `text`, ill-formed pieces as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout.
bool isWellFormedUtf8(std::string_view text);

// The UTF-8 form of a character (at most U+10FFFF, no surrogate).
std::string utf8Of(char32_t character);

}  // namespace caelomap
