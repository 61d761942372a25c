// The search by name works on a list of candidates built from the tables:
// every proper name, and every way of writing each star's designation that
// its identifier allows, each folded the way the typed text is. The typed
// text is compared with them in tiers, and the first tier that matches
// decides: exact, the letter without its superscript, a name's beginning,
// then the slips a text of its length allows.
#include "lookup/find_star.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "lookup/star_designations.h"
#include "platform/machine/cp437_font.h"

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
        out += (ascii >= 'A' && ascii <= 'Z') ? static_cast<char>(ascii - 'A' + 'a') : ascii;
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

// The characters of valid UTF-8 text, or nothing when it is not valid.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        int following = 0;
        char32_t c = lead;
        if (lead >= 0xF8) {
            return std::nullopt;
        } else if (lead >= 0xF0) {
            following = 3;
            c = lead & 0x07u;
        } else if (lead >= 0xE0) {
            following = 2;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC2) {
            following = 1;
            c = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        for (int n = 0; n < following; ++n) {
            if (i >= text.size()) return std::nullopt;
            const auto byte = static_cast<unsigned char>(text[i++]);
            if ((byte & 0xC0u) != 0x80u) return std::nullopt;
            c = (c << 6) | (byte & 0x3Fu);
        }
        out += c;
    }
    return out;
}

std::u32string decodeCp437(std::string_view text) {
    std::u32string out;
    for (const char byte : text) out += kCp437ToUnicode[static_cast<unsigned char>(byte)];
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (isDigit(c)) digits += c;
    return digits;
}

// --- Candidates ---------------------------------------------------------------

enum class Form { Name, Designation, Bayer };

struct Candidate {
    int star;
    Form form;
    std::string folded;
    std::string shown;
};

using Candidates = std::vector<Candidate>;

void addCandidate(Candidates& out, int star, Form form, const std::string& shown) {
    out.push_back({star, form, foldForMatching(shown), shown});
}

// The first star with each identifier: what the names file refers to.
std::unordered_map<std::string_view, int> firstStarOfEachId(const StarTable& stars) {
    std::unordered_map<std::string_view, int> first;
    for (int k = stars.starCount; k >= 1; --k) first[stars.starId[k]] = k;
    return first;
}

void addNames(const StarTable& stars, Candidates& out) {
    const auto first = firstStarOfEachId(stars);
    constexpr std::size_t kNameStart = kStarIdLength + 1;
    for (int i = 1; i <= stars.properNameCount; ++i) {
        const std::string& line = stars.properNames[i];
        if (line.size() <= kNameStart) continue;
        const auto star = first.find(std::string_view(line).substr(0, kStarIdLength));
        if (star == first.end()) continue;
        addCandidate(out, star->second, Form::Name, line.substr(kNameStart));
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

int numberOf(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

// The Greek letter and superscript digit of an identifier's first three
// characters ("ALP", "PI2"), when it has them.
struct BayerLetter {
    const GreekLetter* letter = nullptr;
    std::string superscript;
};

BayerLetter bayerLetterOf(std::string_view head) {
    if (const GreekLetter* letter = greekLetterWithPrefix(head)) return {letter, ""};
    if (isDigit(head[2])) {
        const std::string twoLetters = std::string(head.substr(0, 2)) + ' ';
        if (const GreekLetter* letter = greekLetterWithPrefix(twoLetters))
            return {letter, std::string(1, head[2])};
    }
    return {};
}

// Every way of writing the designation the identifier stands for.
void addDesignations(int star, std::string_view id, Candidates& out) {
    addCandidate(out, star, Form::Designation, std::string(id));
    if (id.size() != kStarIdLength) return;
    if (id.substr(0, 2) == "HR" && allDigits(id.substr(2))) {
        addCandidate(out, star, Form::Designation, "HR " + std::to_string(numberOf(id.substr(2))));
        return;
    }
    const std::string_view head = id.substr(0, 3);
    const Constellation* con = constellationWithAbbreviation(id.substr(3, 3));
    if (con == nullptr) return;
    if (allDigits(head)) {
        const std::string number = std::to_string(numberOf(head)) + ' ';
        addCandidate(out, star, Form::Designation, number + std::string(con->abbreviation));
        addCandidate(out, star, Form::Designation, number + std::string(con->genitive));
        return;
    }
    const BayerLetter bayer = bayerLetterOf(head);
    if (bayer.letter == nullptr) return;
    for (const std::string_view spelling : bayer.letter->spellings) {
        if (spelling.empty()) continue;
        // Shown with the letter's name, whichever spelling matched.
        const std::string letter = std::string(bayer.letter->name) + bayer.superscript + ' ';
        const std::string folded = std::string(spelling) + bayer.superscript;
        for (const std::string_view constellation : {con->abbreviation, con->genitive}) {
            const std::string shown = letter + std::string(constellation);
            out.push_back({star, Form::Bayer, folded + foldForMatching(constellation), shown});
        }
    }
}

Candidates candidatesOf(const StarTable& stars) {
    Candidates out;
    addNames(stars, out);
    for (int k = 1; k <= stars.starCount; ++k) addDesignations(k, stars.starId[k], out);
    return out;
}

// --- Choosing -----------------------------------------------------------------

bool brighter(const StarTable& stars, int a, int b) {
    if (stars.starMagCode[a] != stars.starMagCode[b])
        return stars.starMagCode[a] < stars.starMagCode[b];
    return a < b;
}

// The brightest of the matched candidates; the count of distinct stars.
StarMatch brightestOf(const StarTable& stars, const std::vector<const Candidate*>& matched,
                      MatchKind kind) {
    StarMatch result;
    if (matched.empty()) return result;
    std::vector<int> distinct;
    const Candidate* best = nullptr;
    for (const Candidate* c : matched) {
        if (std::find(distinct.begin(), distinct.end(), c->star) == distinct.end())
            distinct.push_back(c->star);
        if (best == nullptr || brighter(stars, c->star, best->star)) best = c;
    }
    result.star = best->star;
    result.kind = kind;
    result.taken = best->shown;
    result.equalMatches = static_cast<int>(distinct.size());
    return result;
}

template <typename Keep>
std::vector<const Candidate*> select(const Candidates& all, Keep keep) {
    std::vector<const Candidate*> kept;
    for (const Candidate& c : all)
        if (keep(c)) kept.push_back(&c);
    return kept;
}

// "pi3ori" without its digit ("piori"), when it begins with a Greek letter's
// spelling followed by one digit.
std::vector<std::string> withoutSuperscript(const std::string& folded) {
    std::vector<std::string> plain;
    for (const GreekLetter& letter : kGreekLetters) {
        for (const std::string_view spelling : letter.spellings) {
            if (spelling.empty() || folded.size() <= spelling.size() + 1) continue;
            if (folded.compare(0, spelling.size(), spelling) != 0) continue;
            if (!isDigit(folded[spelling.size()])) continue;
            std::string without = folded;
            without.erase(spelling.size(), 1);
            plain.push_back(without);
        }
    }
    return plain;
}

bool sameStart(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    if (a[0] == b[0]) return true;
    return a.size() > 1 && b.size() > 1 && a[0] == b[1] && a[1] == b[0];
}

std::vector<const Candidate*> closestWithinTheSlips(const Candidates& all,
                                                    const std::string& folded) {
    const int allowed = slipsAllowed(folded.size());
    const std::string digits = digitsOf(folded);
    std::vector<const Candidate*> closest;
    int best = allowed + 1;
    for (const Candidate& c : all) {
        // A slip never changes a number (another digit names another star),
        // nor the first letter but by a swap: "ursae majoris" is not a slip
        // of "mu ursae majoris".
        if (digitsOf(c.folded) != digits || !sameStart(folded, c.folded)) continue;
        const int d = editDistance(folded, c.folded, allowed);
        if (d > allowed || d > best) continue;
        if (d < best) {
            best = d;
            closest.clear();
        }
        closest.push_back(&c);
    }
    return closest;
}

}  // namespace

std::string foldForMatching(std::string_view text) {
    std::string folded;
    // Plain ASCII, as every candidate of the bundled tables is, needs no decoding.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < kAsciiEnd; })) {
        for (const char c : text) appendFolded(folded, static_cast<char32_t>(c));
        return folded;
    }
    const std::optional<std::u32string> utf8 = decodeUtf8(text);
    const std::u32string characters = utf8 ? *utf8 : decodeCp437(text);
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

StarMatch matchStar(const StarTable& stars, std::string_view typed) {
    const std::string folded = foldForMatching(typed);
    if (folded.empty()) return {};
    const Candidates all = candidatesOf(stars);

    auto exact = select(all, [&](const Candidate& c) { return c.folded == folded; });
    if (!exact.empty()) return brightestOf(stars, exact, MatchKind::Exact);

    const std::vector<std::string> plain = withoutSuperscript(folded);
    auto letterOnly = select(all, [&](const Candidate& c) {
        return c.form == Form::Bayer &&
               std::find(plain.begin(), plain.end(), c.folded) != plain.end();
    });
    if (!letterOnly.empty()) return brightestOf(stars, letterOnly, MatchKind::LetterOnly);

    auto prefix = select(all, [&](const Candidate& c) {
        return c.form == Form::Name && c.folded.compare(0, folded.size(), folded) == 0;
    });
    if (!prefix.empty()) return brightestOf(stars, prefix, MatchKind::Prefix);

    return brightestOf(stars, closestWithinTheSlips(all, folded), MatchKind::Slip);
}

}  // namespace caelomap
