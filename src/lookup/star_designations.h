// How people write the designations of stars: the 24 Greek letters with the
// spellings and abbreviations in use, and the 88 constellations with their
// abbreviations and Latin genitives. The search by name reads these tables;
// the catalogue's identifiers use the letters' three-character prefixes and
// the abbreviations in capitals.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace caelomap {

constexpr std::size_t kGreekLetterCount = 24;
constexpr std::size_t kConstellationCount = 88;
constexpr std::size_t kMostSpellingsPerLetter = 4;

struct GreekLetter {
    std::string_view name;    // "alpha": the spelling shown
    std::string_view prefix;  // "ALP", "MU ": characters 1-3 of an identifier
    char32_t small;           // the small Greek character, U+03B1 ...
    char32_t capital;         // the capital, U+0391 ...
    // Every spelling accepted, lower case, the name first; unused entries empty.
    std::array<std::string_view, kMostSpellingsPerLetter> spellings;
};

struct Constellation {
    std::string_view abbreviation;  // "UMa"
    std::string_view genitive;      // "Ursae Majoris"
};

extern const std::array<GreekLetter, kGreekLetterCount> kGreekLetters;
extern const std::array<Constellation, kConstellationCount> kConstellations;

// The letter of a Greek character (small or capital, final sigma, the micro
// sign for mu, and the sharp s that code page 437 shares with beta), or null.
const GreekLetter* greekLetterOf(char32_t character);

// The letter whose identifier prefix is `prefix` ("ALP", "MU "), or null.
const GreekLetter* greekLetterWithPrefix(std::string_view prefix);

// The constellation whose abbreviation is `abbreviation` in any case, or null.
const Constellation* constellationWithAbbreviation(std::string_view abbreviation);

}  // namespace caelomap
