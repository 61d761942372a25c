// The search works in tiers, and the first tier that finds something
// decides: exact (a name folded, a designation by its key), the beginning of
// a name, then the slips a text of its length allows, over the names and
// over the spelling of a designation's constellation only.
#include "lookup/name_search.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "lookup/star_designations.h"
#include "platform/machine/cp437_font.h"
#include "platform/text/ascii_text.h"
#include "platform/text/utf8.h"

namespace caelomap {
namespace {

// --- Folding ----------------------------------------------------------------

constexpr char32_t kAsciiEnd = 0x80;
constexpr char32_t kLatin1Start = 0xC0;
constexpr char32_t kRightSingleQuote = 0x2019;
constexpr char32_t kLeftSingleQuote = 0x2018;
constexpr char32_t kAcuteAccent = 0x00B4;
constexpr char32_t kSuperscriptOne = 0x00B9;
constexpr char32_t kSuperscriptTwo = 0x00B2;
constexpr char32_t kSuperscriptThree = 0x00B3;
constexpr char32_t kSuperscriptZero = 0x2070;
constexpr char32_t kSuperscriptFour = 0x2074;
constexpr char32_t kSuperscriptNine = 0x2079;
constexpr char kUnmatchable = '?';  // stands for a character no name holds

// The letters U+00C0 to U+00FF without their accents, two characters each
// ("ae", "th"); a blank second character is dropped, "?" is not a letter.
// clang-format off
constexpr std::string_view kLatin1Letters =
    "a a a a a a aec e e e e i i i i d n o o o o o ? o u u u u y thss"
    "a a a a a a aec e e e e i i i i d n o o o o o ? o u u u u y thy ";
// clang-format on

bool ignoredInMatching(char32_t c) {
    return c == ' ' || c == '-' || c == '\'' || c == '`' || c == kRightSingleQuote ||
           c == kLeftSingleQuote || c == kAcuteAccent;
}

std::optional<char> superscriptDigit(char32_t c) {
    if (c == kSuperscriptOne) return '1';
    if (c == kSuperscriptTwo) return '2';
    if (c == kSuperscriptThree) return '3';
    if (c == kSuperscriptZero) return '0';
    if (c >= kSuperscriptFour && c <= kSuperscriptNine)
        return static_cast<char>('4' + (c - kSuperscriptFour));
    return std::nullopt;
}

void appendFolded(std::string& out, char32_t c) {
    if (ignoredInMatching(c)) return;
    if (c < kAsciiEnd) {
        const auto ascii = static_cast<char>(c);
        out += asciiLower(ascii);
    } else if (const GreekLetter* letter = greekLetterOf(c)) {
        out += letter->name;
    } else if (const auto digit = superscriptDigit(c)) {
        out += *digit;
    } else if (c >= kLatin1Start && c < kLatin1Start + kLatin1Letters.size() / 2) {
        const std::string_view pair = kLatin1Letters.substr(2 * (c - kLatin1Start), 2);
        out += pair[0];
        if (pair[1] != ' ') out += pair[1];
    } else {
        out += kUnmatchable;
    }
}

std::u32string decodeCp437(std::string_view text) {
    std::u32string out;
    for (const char byte : text) out += kCp437ToUnicode[static_cast<unsigned char>(byte)];
    return out;
}

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (isAsciiDigit(c)) digits += c;
    return digits;
}

// The text with the leading zeros of each run of digits dropped ("hr0127"
// is "hr127"; a run of zeros keeps one).
std::string withoutLeadingZeros(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool runStart = i == 0 || !isAsciiDigit(text[i - 1]);
        if (runStart && text[i] == '0') {
            std::size_t j = i;
            while (j < text.size() && text[j] == '0') ++j;
            if (j == text.size() || !isAsciiDigit(text[j])) out += '0';
            i = j - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

// --- Designations ---------------------------------------------------------------

// Every folded way of writing a constellation in a designation (the
// abbreviation and the genitive) and the abbreviation in lower case.
struct ConstellationForm {
    std::string folded;
    std::string abbreviation;
};

const std::vector<ConstellationForm>& constellationForms() {
    static const std::vector<ConstellationForm> forms = [] {
        std::vector<ConstellationForm> all;
        for (const Constellation& c : kConstellations) {
            const std::string abbreviation = foldForMatching(c.abbreviation);
            all.push_back({abbreviation, abbreviation});
            all.push_back({foldForMatching(c.genitive), abbreviation});
        }
        return all;
    }();
    return forms;
}

const std::unordered_map<std::string, std::string>& constellationByForm() {
    static const std::unordered_map<std::string, std::string> byForm = [] {
        std::unordered_map<std::string, std::string> map;
        for (const ConstellationForm& form : constellationForms())
            map.emplace(form.folded, form.abbreviation);
        return map;
    }();
    return byForm;
}

// The start of a designation: a Greek letter with its superscript
// ("omicron2") or a Flamsteed number ("58"), and where the rest begins.
struct DesignationHead {
    std::string head;
    std::size_t restStart;
};

constexpr std::size_t kMostSuperscriptDigits = 1;
constexpr std::size_t kMostFlamsteedDigits = 3;

std::vector<DesignationHead> headsOf(std::string_view folded) {
    std::vector<DesignationHead> heads;
    for (const GreekLetter& letter : kGreekLetters) {
        for (const std::string_view spelling : letter.spellings) {
            if (spelling.empty() || !folded.starts_with(spelling)) continue;
            std::size_t end = spelling.size();
            while (end < folded.size() && end - spelling.size() < kMostSuperscriptDigits &&
                   isAsciiDigit(folded[end]))
                ++end;
            const std::string superscript(folded.substr(spelling.size(), end - spelling.size()));
            heads.push_back({std::string(letter.name) + superscript, end});
        }
    }
    std::size_t end = 0;
    while (end < folded.size() && isAsciiDigit(folded[end])) ++end;
    if (end > 0 && end <= kMostFlamsteedDigits)
        heads.push_back({withoutLeadingZeros(folded.substr(0, end)), end});
    return heads;
}

std::string keyOf(const std::string& head, const std::string& abbreviation) {
    return "#" + head + ":" + abbreviation;
}

// The key of a Greek or Flamsteed designation whose constellation is
// written exactly, if the folded text is one.
std::optional<std::string> exactDesignationKey(std::string_view folded) {
    const auto& byForm = constellationByForm();
    for (const DesignationHead& h : headsOf(folded)) {
        const auto con = byForm.find(std::string(folded.substr(h.restStart)));
        if (con != byForm.end()) return keyOf(h.head, con->second);
    }
    return std::nullopt;
}

// A component letter written after a designation ("Alpha Centauri B"): the
// text before the last blank, and the letter.
struct Component {
    std::string_view designation;
    char letter;
};

std::optional<Component> componentOf(std::string_view text) {
    const std::size_t blank = text.find_last_of(' ');
    if (blank == std::string_view::npos || blank + 2 != text.size()) return std::nullopt;
    char letter = text.back();
    letter = asciiLower(letter);
    if (!isLetter(letter)) return std::nullopt;
    return Component{text.substr(0, blank), letter};
}

// The key, and whether the text has the shape of a Greek or Flamsteed
// designation (then nothing but that designation may be found for it).
struct TypedKey {
    std::string key;
    bool structured = false;
};

TypedKey typedKeyOf(std::string_view text) {
    if (const auto component = componentOf(text)) {
        if (const auto key = exactDesignationKey(foldForMatching(component->designation)))
            return {*key + "/" + component->letter, true};
    }
    const std::string folded = foldForMatching(text);
    if (const auto key = exactDesignationKey(folded)) return {*key, true};
    return {withoutLeadingZeros(folded), false};
}

// The key of a Greek or Flamsteed designation whose constellation is
// misspelt, with the slips it took, when one constellation is closest.
struct SlippedKey {
    std::string key;
    int slips;
};

std::optional<SlippedKey> slippedDesignationKey(std::string_view folded) {
    std::optional<SlippedKey> best;
    bool tied = false;
    for (const DesignationHead& h : headsOf(folded)) {
        const std::string_view rest = folded.substr(h.restStart);
        const int allowed = slipsAllowed(rest.size());
        if (allowed == 0 || !digitsOf(rest).empty()) continue;
        for (const ConstellationForm& form : constellationForms()) {
            const int d = editDistance(rest, form.folded, allowed);
            if (d > allowed) continue;
            const std::string key = keyOf(h.head, form.abbreviation);
            if (!best || d < best->slips) {
                best = SlippedKey{key, d};
                tied = false;
            } else if (d == best->slips && key != best->key) {
                tied = true;
            }
        }
    }
    if (tied) return std::nullopt;
    return best;
}

bool sameStart(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    if (a[0] == b[0]) return true;
    return a.size() > 1 && b.size() > 1 && a[0] == b[1] && a[1] == b[0];
}

// --- Choosing -------------------------------------------------------------------

constexpr int kSuggestionSlips = 3;

bool brighter(const SearchName& a, const SearchName& b) { return a.magnitude < b.magnitude; }

// The entries that matched equally, as one answer: the brightest of them
// (the first of equals), and the number of distinct objects.
NameMatch brightestOf(const SearchNames& names, const std::vector<std::size_t>& matched,
                      MatchKind kind) {
    NameMatch result;
    if (matched.empty()) return result;
    std::vector<ObjectRef> distinct;
    std::size_t best = matched.front();
    for (const std::size_t i : matched) {
        if (std::find(distinct.begin(), distinct.end(), names[i].ref) == distinct.end())
            distinct.push_back(names[i].ref);
        if (brighter(names[i], names[best])) best = i;
    }
    result.kind = kind;
    result.ref = names[best].ref;
    result.taken = names[best].text;
    result.magnitude = names[best].magnitude;
    result.equalMatches = static_cast<int>(distinct.size());
    return result;
}

// The text of each distinct object among the entries, brightest first.
std::vector<std::string> distinctTexts(const SearchNames& names, std::vector<std::size_t> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](std::size_t a, std::size_t b) { return brighter(names[a], names[b]); });
    std::vector<ObjectRef> seen;
    std::vector<std::string> texts;
    for (const std::size_t i : entries) {
        if (std::find(seen.begin(), seen.end(), names[i].ref) != seen.end()) continue;
        seen.push_back(names[i].ref);
        texts.push_back(names[i].text);
    }
    return texts;
}

// Entries at the smallest distance seen so far.
struct Closest {
    int distance;
    std::vector<std::size_t> entries;

    void offer(std::size_t entry, int d) {
        if (d > distance) return;
        if (d < distance) {
            distance = d;
            entries.clear();
        }
        entries.push_back(entry);
    }
};

}  // namespace

std::string foldForMatching(std::string_view text) {
    std::string folded;
    // Plain ASCII, as every candidate of the bundled tables is, needs no decoding.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < kAsciiEnd; })) {
        for (const char c : text) appendFolded(folded, static_cast<char32_t>(c));
        return folded;
    }
    const std::u32string characters = isWellFormedUtf8(text) ? decodeUtf8(text) : decodeCp437(text);
    for (const char32_t c : characters) appendFolded(folded, c);
    return folded;
}

int editDistance(std::string_view a, std::string_view b, int limit) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    // Three rows of the table: two back for the swaps, one back, this one.
    std::vector<int> older(m + 1), previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j) previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = current[0];
        for (int j = 1; j <= m; ++j) {
            const int substitution = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, older[j - 2] + 1);
            current[j] = d;
            rowBest = std::min(rowBest, d);
        }
        if (rowBest > limit) return limit + 1;
        std::swap(older, previous);
        std::swap(previous, current);
    }
    return std::min(previous[m], limit + 1);
}

int slipsAllowed(std::size_t length) {
    constexpr std::size_t kLettersPerSlip = 3;
    constexpr int kMostSlips = 2;
    return static_cast<int>(std::min<std::size_t>(kMostSlips, length / kLettersPerSlip));
}

std::string designationKey(std::string_view text) { return typedKeyOf(text).key; }

NameSearch::NameSearch(const SearchNames& names) : names_(names) {
    prepared_.reserve(names.size());
    for (const SearchName& entry : names) {
        if (entry.form == NameForm::Designation) {
            prepared_.push_back({designationKey(entry.text), ""});
        } else {
            std::string folded = foldForMatching(entry.text);
            std::string digits = digitsOf(folded);
            prepared_.push_back({std::move(folded), std::move(digits)});
        }
    }
}

NameMatch NameSearch::match(std::string_view typed) const {
    const std::string folded = foldForMatching(typed);
    if (folded.empty()) return {};
    const TypedKey key = typedKeyOf(typed);
    const auto isName = [&](std::size_t i) { return names_[i].form == NameForm::Name; };
    const std::size_t count = names_.size();

    std::vector<std::size_t> exact;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& wanted = isName(i) ? folded : key.key;
        if (prepared_[i].folded == wanted) exact.push_back(i);
    }
    if (!exact.empty()) return brightestOf(names_, exact, MatchKind::Exact);
    // A designation as such: its own star or none, never a sibling; a
    // component written after a name ("Sirius B") is not a slip of it.
    if (key.structured || componentOf(typed)) return {};

    std::vector<std::size_t> prefix;
    for (std::size_t i = 0; i < count; ++i)
        if (isName(i) && prepared_[i].folded.starts_with(folded)) prefix.push_back(i);
    if (!prefix.empty()) return brightestOf(names_, prefix, MatchKind::Prefix);

    // A slip never changes a number (another digit names another object),
    // nor the first letter but by a swap: "ursae majoris" is not a slip of
    // "mu ursae majoris".
    const int allowed = slipsAllowed(folded.size());
    const std::string digits = digitsOf(folded);
    Closest closest{allowed, {}};
    for (std::size_t i = 0; i < count; ++i) {
        if (!isName(i) || prepared_[i].digits != digits) continue;
        if (!sameStart(folded, prepared_[i].folded)) continue;
        closest.offer(i, editDistance(folded, prepared_[i].folded, allowed));
    }
    if (const auto slipped = slippedDesignationKey(folded)) {
        for (std::size_t i = 0; i < count; ++i)
            if (!isName(i) && prepared_[i].folded == slipped->key) closest.offer(i, slipped->slips);
    }
    if (!closest.entries.empty()) {
        NameMatch result = brightestOf(names_, closest.entries, MatchKind::Slip);
        if (result.equalMatches > 1) {
            result = NameMatch{};
            result.kind = MatchKind::Ambiguous;
            result.closest = distinctTexts(names_, closest.entries);
        }
        return result;
    }

    // Nothing: the name nearest what was typed, or the beginning of one.
    const int near = std::min(kSuggestionSlips, std::max(1, allowed + 1));
    Closest suggestion{near, {}};
    for (std::size_t i = 0; i < count; ++i) {
        if (!isName(i) || prepared_[i].digits != digits) continue;
        const std::string& name = prepared_[i].folded;
        if (!sameStart(folded, name)) continue;
        const int whole = editDistance(folded, name, near);
        const int start =
            editDistance(folded, std::string_view(name).substr(0, folded.size()), near);
        suggestion.offer(i, std::min(whole, start));
    }
    NameMatch none;
    none.closest = distinctTexts(names_, suggestion.entries);
    return none;
}

NameMatch matchName(const SearchNames& names, std::string_view typed) {
    return NameSearch(names).match(typed);
}

}  // namespace caelomap
