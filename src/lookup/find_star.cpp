/*
 * Turns the star table into entries for the name search and translates a match back into a star or
 * a constellation line. Each entry joins a text with a ref into the star layer, a name form and a
 * magnitude. Both kinds of object share that layer, told apart by sign: stars have positive
 * indexes, constellations negative ones. addStarSearchNames gathers the entries from the names
 * file, the designations, the identifiers and the constellation file, and matchStar searches them
 * alone and splits the ref again.
 */
#include "lookup/find_star.h"

#include <unordered_map>

#include "catalogue/catalogue_records.h"
#include "lookup/star_designations.h"
#include "platform/text/ascii_text.h"

namespace caelomap {
namespace {

constexpr float kMagnitudePerCode = 10.0f;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// Needs digits only, as allDigits checks first; leading zeros vanish, so "051" gives 51.
int numberOf(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

float magnitudeOf(const StarTable& stars, int k) {
    return static_cast<float>(stars.starMagCode[k]) / kMagnitudePerCode;
}

// The first star with each identifier: what the names file refers to.
std::unordered_map<std::string_view, int> firstStarOfEachId(const StarTable& stars) {
    std::unordered_map<std::string_view, int> first;
    // Counting down lets the lowest index overwrite later duplicates. The keys are views into the
    // table's own identifiers, so the map must not outlive the table or a change to them.
    for (int k = stars.starCount; k >= 1; --k) first[stars.starId[k]] = k;
    return first;
}

void addProperNames(const StarTable& stars, SearchNames& names) {
    const auto first = firstStarOfEachId(stars);
    constexpr std::size_t kNameStart = kStarIdLength + 1;
    for (int i = 1; i <= stars.properNameCount; ++i) {
        const std::string& line = stars.properNames[i];
        // A line needs at least one character after the identifier and its separator, or there is
        // no name to add.
        if (line.size() <= kNameStart) continue;
        const auto star = first.find(std::string_view(line).substr(0, kStarIdLength));
        if (star == first.end()) continue;
        names.push_back({line.substr(kNameStart),
                         {LayerId::Stars, star->second},
                         NameForm::Name,
                         magnitudeOf(stars, star->second)});
    }
}

// The Greek letter and superscript digit of an identifier's first three
// characters ("ALP", "PI2"), when it has them.
struct BayerLetter {
    const GreekLetter* letter = nullptr;
    std::string superscript;
};

// Reads head[2], so the caller must pass at least three characters.
BayerLetter bayerLetterOf(std::string_view head) {
    if (const GreekLetter* letter = greekLetterWithPrefix(head)) return {letter, ""};
    if (isAsciiDigit(head[2])) {
        // The digit takes the third place, so a blank stands in for it in the second lookup: "PI2"
        // is looked up as "PI " and returns that letter with superscript "2".
        const std::string twoLetters = std::string(head.substr(0, 2)) + ' ';
        if (const GreekLetter* letter = greekLetterWithPrefix(twoLetters))
            return {letter, std::string(1, head[2])};
    }
    return {};
}

// English names of constellations in wide use (I. Ridpath, Star Tales,
// 1988, and the IAU's list of the 88 with their Latin names).
struct EnglishName {
    std::string_view abbreviation;
    std::string_view name;
};
// Compared exactly, case included, with the abbreviation of the Constellation record.
constexpr EnglishName kEnglishConstellationNames[] = {
    {"Cru", "Southern Cross"},    {"UMa", "Great Bear"},     {"UMi", "Little Bear"},
    {"CrB", "Northern Crown"},    {"CrA", "Southern Crown"}, {"PsA", "Southern Fish"},
    {"TrA", "Southern Triangle"},
};

constexpr std::size_t kAbbreviationLength = 3;
constexpr char kPtolemaicMark = '*';

// The brightest magnitude among the stars of each constellation, by the
// identifier's characters 4-6.
std::unordered_map<std::string_view, float> brightestOfEachConstellation(const StarTable& stars) {
    std::unordered_map<std::string_view, float> brightest;
    for (int k = 1; k <= stars.starCount; ++k) {
        const std::string& id = stars.starId[k];
        // Guards substr(3), which throws on an identifier shorter than three characters, and keeps
        // every key three characters long.
        if (id.size() != kStarIdLength) continue;
        const float m = magnitudeOf(stars, k);
        const auto [at, added] = brightest.emplace(std::string_view(id).substr(3), m);
        // A smaller magnitude is brighter; emplace leaves an existing entry alone, so it is
        // lowered here.
        if (!added && m < at->second) at->second = m;
    }
    return brightest;
}

// Each constellation of the constellation file by its Latin name, its
// abbreviation, its genitive and its English name, ranked by its brightest
// star; a constellation without a star in the catalogue is left out.
void addConstellationNames(const StarTable& stars, SearchNames& names) {
    const auto brightest = brightestOfEachConstellation(stars);
    for (int k = 1; k <= stars.constellationCount; ++k) {
        const std::string& line = stars.constellationNames[k];
        // A leading mark drops the whole line, while a trailing one is only cut from the Latin
        // name below.
        if (line.size() <= kAbbreviationLength + 1 || line[0] == kPtolemaicMark) continue;
        const auto magnitude =
            brightest.find(std::string_view(line).substr(0, kAbbreviationLength));
        if (magnitude == brightest.end()) continue;
        std::string latin = line.substr(kAbbreviationLength + 1);
        if (!latin.empty() && latin.back() == kPtolemaicMark) latin.pop_back();
        const ObjectRef ref = constellationRef(k);
        names.push_back({latin, ref, NameForm::Name, magnitude->second});
        const Constellation* con =
            constellationWithAbbreviation(line.substr(0, kAbbreviationLength));
        // Without a Constellation record the Latin name already added remains the only entry.
        if (con == nullptr) continue;
        names.push_back(
            {std::string(con->abbreviation), ref, NameForm::Designation, magnitude->second});
        names.push_back({std::string(con->genitive), ref, NameForm::Name, magnitude->second});
        // The loop goes on after a match, so a constellation may have several English names.
        for (const EnglishName& english : kEnglishConstellationNames) {
            if (english.abbreviation == con->abbreviation)
                names.push_back(
                    {std::string(english.name), ref, NameForm::Name, magnitude->second});
        }
    }
}

}  // namespace

// Lines count from 1, so -k never meets a star's index; 0 would be neither.
ObjectRef constellationRef(int k) { return {LayerId::Stars, -k}; }

std::string searchNameOf(const StarTable& stars, int k) {
    for (const StarSearchText& record : stars.searchTexts)
        if (record.star == k && record.form == NameForm::Name) return record.text;
    return "";
}

std::string designationOfIdentifier(std::string_view id) {
    if (id.size() != kStarIdLength) return std::string(id);
    // Tested before the constellation lookup, because the last three characters are digits here:
    // "HR0127" becomes "HR 127".
    if (id.substr(0, 2) == "HR" && allDigits(id.substr(2)))
        return "HR " + std::to_string(numberOf(id.substr(2)));
    const Constellation* con = constellationWithAbbreviation(id.substr(3, 3));
    if (con == nullptr) return std::string(id);
    const std::string_view head = id.substr(0, 3);
    const std::string abbreviation(con->abbreviation);
    if (allDigits(head)) return std::to_string(numberOf(head)) + ' ' + abbreviation;
    const BayerLetter bayer = bayerLetterOf(head);
    if (bayer.letter == nullptr) return std::string(id);
    return std::string(bayer.letter->name) + bayer.superscript + ' ' + abbreviation;
}

void addStarSearchNames(const StarTable& stars, SearchNames& names) {
    addProperNames(stars, names);
    for (const StarSearchText& record : stars.searchTexts) {
        // Skips records whose star is outside the table, since magnitudeOf indexes it unchecked.
        if (record.star < 1 || record.star > stars.starCount) continue;
        names.push_back({record.text,
                         {LayerId::Stars, record.star},
                         record.form,
                         magnitudeOf(stars, record.star)});
    }
    for (int k = 1; k <= stars.starCount; ++k) {
        names.push_back({designationOfIdentifier(stars.starId[k]),
                         {LayerId::Stars, k},
                         NameForm::Designation,
                         magnitudeOf(stars, k)});
    }
    addConstellationNames(stars, names);
}

// Collects all entries anew on each call, so its cost grows with the catalogue even for a short
// text.
StarMatch matchStar(const StarTable& stars, std::string_view typed) {
    SearchNames names;
    addStarSearchNames(stars, names);
    StarMatch match;
    // Assigns only the NameMatch part; star and constellation keep their defaults until the sign
    // of the index decides which one is set. An index of -5 gives constellation 5 and leaves star
    // at kNoStar.
    static_cast<NameMatch&>(match) = matchName(names, typed);
    if (match.found() && match.ref.index > 0) match.star = match.ref.index;
    if (match.found() && match.ref.index < 0) match.constellation = -match.ref.index;
    return match;
}

}  // namespace caelomap
