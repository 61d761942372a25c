// The search behind "/": a star found from the text a person types for it,
// over the loaded tables and without a screen. It takes a proper name of the
// names file or a unique beginning of one, a Bayer designation (the Greek
// letter spelt, abbreviated or as the character, an optional superscript
// digit, the constellation's abbreviation or Latin genitive), a Flamsteed
// number with the constellation, "HR" with the number, or the six-character
// identifier; when nothing matches, a typing slip is forgiven (two in a
// longer text, see slipsAllowed).
#pragma once

#include <string>
#include <string_view>

#include "core/star_table.h"

namespace caelomap {

enum class MatchKind {
    None,        // nothing matched
    Exact,       // a name, designation or identifier as typed
    LetterOnly,  // the catalogue has no star with that superscript: the letter's plain star
    Prefix,      // the beginning of a proper name
    Slip,        // the closest name or designation within the slips allowed
};

struct StarMatch {
    int star = 0;  // index into the table; 0 when nothing matched
    MatchKind kind = MatchKind::None;
    std::string taken;     // the name or designation that matched, as it is shown
    int equalMatches = 0;  // stars that matched equally well; the brightest of them is taken
};

// The text as it is compared: lower-case ASCII letters and digits, without
// spaces, hyphens and apostrophes, accents taken off, a Greek character
// spelt out ("alpha") and a superscript digit made a plain one. The text is
// read as UTF-8 when it is valid UTF-8, otherwise as code page 437, the
// bytes the keyboard gives.
std::string foldForMatching(std::string_view text);

// Edits between two texts: insertions, deletions, substitutions, and swaps
// of two neighbouring characters, each counting one. Values above `limit`
// come back as limit + 1.
int editDistance(std::string_view a, std::string_view b, int limit);

// The slips forgiven in a text of `length` folded characters: none below
// three characters, one below six, two from six on.
int slipsAllowed(std::size_t length);

StarMatch matchStar(const StarTable& stars, std::string_view typed);

}  // namespace caelomap
