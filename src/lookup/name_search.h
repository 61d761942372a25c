// The one search behind "/": a pure function over the table of searchable
// names that every layer of the chart adds to (SearchNames), without a
// screen. A name (NameForm::Name) is found as typed, by a unique or
// brightest beginning, or after typing slips that change its letters; a
// designation (NameForm::Designation) only as typed, after the folding and
// after its Greek letter, superscript and constellation are read the ways
// people write them ("alf Ori", "ο² Eri", "omicron 2 Eridani", "58 Ori").
// A slip never changes a digit, a superscript, a Greek letter or the
// constellation, so a designation that is not in the table finds nothing
// rather than a sibling or a neighbour.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_object.h"

namespace caelomap {

enum class MatchKind {
    None,       // nothing matched; `closest` may hold what was nearly typed
    Exact,      // a name or designation as typed
    Prefix,     // the beginning of a name
    Slip,       // one entry is closer than any other within the slips allowed
    Ambiguous,  // several objects are equally close: `closest` names them
};

struct NameMatch {
    MatchKind kind = MatchKind::None;
    ObjectRef ref;         // the object found (Exact, Prefix, Slip)
    std::string taken;     // the entry's text, as the table holds it
    float magnitude = 0;   // the entry's magnitude
    int equalMatches = 0;  // objects that matched equally well; the brightest is taken
    // Ambiguous: the tied names, brightest first. None: the closest name
    // within three slips, if there is one.
    std::vector<std::string> closest;

    bool found() const {
        return kind == MatchKind::Exact || kind == MatchKind::Prefix || kind == MatchKind::Slip;
    }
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

// The key a designation is compared by: for a Greek letter or a Flamsteed
// number followed by a constellation, the letter's name or the number
// without leading zeros, the superscript and the constellation's
// abbreviation ("#omicron2:eri", "#58:ori"); for anything else the folded
// text with the leading zeros of its numbers dropped ("hr127").
std::string designationKey(std::string_view text);

// The search over a table, prepared once; `match` may be asked any number of
// times while the table lives.
class NameSearch {
public:
    explicit NameSearch(const SearchNames& names);
    NameMatch match(std::string_view typed) const;

private:
    struct Prepared {
        std::string folded;  // names: the folded text; designations: the key
        std::string digits;  // the digits of a name, which a slip never changes
    };
    const SearchNames& names_;
    std::vector<Prepared> prepared_;
};

NameMatch matchName(const SearchNames& names, std::string_view typed);

}  // namespace caelomap
