// The search by name over the bundled catalogue, without a screen: every way
// of writing a star it takes, the tiers (exact, a name's beginning, the slips),
// ties going to the brightest, and the folding and distance it is built on.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "headless_harness.h"
#include "lookup/find_star.h"
#include "lookup/find_star_prompt.h"
#include "lookup/star_designations.h"

namespace caelomap {
namespace {

using testing::bundledStars;

const char* kindName(MatchKind kind) {
    switch (kind) {
        case MatchKind::None: return "none";
        case MatchKind::Exact: return "exact";
        case MatchKind::Ambiguous: return "ambiguous";
        case MatchKind::Prefix: return "prefix";
        case MatchKind::Slip: return "slip";
    }
    return "?";
}

// The identifier of the star found, "con:" and the abbreviation of a
// constellation found, or "".
std::string foundOf(const StarTable& stars, const StarMatch& m) {
    if (m.star > 0) return stars.starId[m.star];
    if (m.constellation > 0) return "con:" + stars.constellationNames[m.constellation].substr(0, 3);
    return "";
}

struct MatchCase {
    const char* typed;
    const char* id;  // "" when nothing may match
    MatchKind kind;
    const char* taken;
    int equalMatches;
};

TEST(FindStar, EachWayOfWritingAStarFindsIt) {
    constexpr auto E = MatchKind::Exact;
    constexpr auto P = MatchKind::Prefix;
    constexpr auto S = MatchKind::Slip;
    // clang-format off
    const std::vector<MatchCase> cases = {
        // Proper names, without regard to case, accents, spaces, hyphens, apostrophes.
        {"Betelgeuse",            "ALPORI", E, "Betelgeuse", 1},
        {"BETELGEUSE",            "ALPORI", E, "Betelgeuse", 1},
        {"B\xC3\xA9telgeuse",     "ALPORI", E, "Betelgeuse", 1},  // UTF-8 e acute
        {"B\x82telgeuse",         "ALPORI", E, "Betelgeuse", 1},  // code page 437 e acute
        {"Betel'geuse",           "ALPORI", E, "Betelgeuse", 1},
        {"Rigil Kentaurus",       "ALPCEN", E, "Rigil Kentaurus", 1},
        {"rigil-kentaurus",       "ALPCEN", E, "Rigil Kentaurus", 1},
        {"  rigilkentaurus ",     "ALPCEN", E, "Rigil Kentaurus", 1},
        // The beginning of one name; of several, the brightest.
        {"betel",                 "ALPORI", P, "Betelgeuse", 1},
        {"alni",                  "EPSORI", P, "Alnilam", 3},  // Alnilam, Alnitak, Alniyat
        {"menk",                  "BETAUR", P, "Menkalinan", 4},  // Menkalinan, Menkent, Menkar, Menkib
        // Greek letters spelt, abbreviated, or as the character.
        {"alpha orionis",         "ALPORI", E, "\xCE\xB1 Ori", 1},
        {"alpha Ori",             "ALPORI", E, "\xCE\xB1 Ori", 1},
        {"alp ori",               "ALPORI", E, "\xCE\xB1 Ori", 1},
        {"alf ori",               "ALPORI", E, "\xCE\xB1 Ori", 1},
        {"\xCE\xB1 Ori",          "ALPORI", E, "\xCE\xB1 Ori", 1},  // UTF-8 alpha
        {"\xE0 Ori",              "ALPORI", E, "\xCE\xB1 Ori", 1},  // code page 437 alpha
        {"\xE1 Ori",              "BETORI", E, "\xCE\xB2 Ori", 1},       // code page 437 beta
        {"\xCE\xBC UMa",          "MU UMA", E, "\xCE\xBC UMa", 1},  // Greek mu
        {"\xC2\xB5 UMa",          "MU UMA", E, "\xCE\xBC UMa", 1},  // micro sign
        {"theta scorpii",         "THESCO", E, "\xCE\xB8 Sco", 1},
        {"tet sco",               "THESCO", E, "\xCE\xB8 Sco", 1},
        {"psi ori",               "PSIORI", E, "psi Ori", 1},
        {"lamda sco",             "LAMSCO", E, "\xCE\xBB Sco", 1},  // the Unicode names' spelling
        {"ksi pup",               "XI PUP", E, "\xCE\xBE Pup", 1},  // the databases' abbreviation  // the identifier's; the catalogue has psi2 only
        // Latin genitives, of one word or two.
        {"eta ursae majoris",     "ETAUMA", E, "\xCE\xB7 UMa", 1},
        {"Alpha Canis Majoris",   "ALPCMA", E, "\xCE\xB1 CMa", 1},
        {"omega orionis",         "OMEORI", E, "\xCF\x89 Ori", 1},
        // Superscripts: the catalogue's own; another one is no slip.
        {"pi4 ori",               "PI4ORI", E, "\xCF\x80\xE2\x81\xB4 Ori", 1},
        {"pi 4 ori",              "PI4ORI", E, "\xCF\x80\xE2\x81\xB4 Ori", 1},
        {"\xCF\x80\xE2\x81\xB4 Ori", "PI4ORI", E, "\xCF\x80\xE2\x81\xB4 Ori", 1},  // UTF-8 pi, superscript four
        // Flamsteed, HR and the identifier itself.
        {"51 and",                "051AND", E, "51 And", 1},
        {"51 Andromedae",         "051AND", E, "51 And", 1},
        {"HR 8485",               "HR8485", E, "HR 8485", 1},
        {"hr8485",                "HR8485", E, "HR 8485", 1},
        {"hr 127",                "HR0127", E, "HR 127", 1},
        {"ALPORI",                "ALPORI", E, "\xCE\xB1 Ori", 1},
        {"pi2ori",                "PI2ORI", E, "\xCF\x80\xC2\xB2 Ori", 1},
        // One slip, when nothing else matches.
        {"betelguese",            "ALPORI", S, "Betelgeuse", 1},  // two letters swapped
        {"ebtelgeuse",            "ALPORI", S, "Betelgeuse", 1},  // the first two swapped
        {"betlegeuze",            "ALPORI", S, "Betelgeuse", 1},  // two slips in ten letters
        {"sirus",                 "ALPCMA", S, "Sirius", 1},
        {"rigil kentarus",        "ALPCEN", S, "Rigil Kentaurus", 1},
        {"alpha orinis",          "ALPORI", S, "\xCE\xB1 Ori", 1},
        {"51 adn",                "051AND", S, "51 And", 1},
        // Nothing.
        {"xyzzy",                 "", MatchKind::None, "", 0},
        {"ursae majoris",         "con:UMA", E, "Ursae Majoris", 1},  // the constellation, not mu UMa
        {"hr 8484",               "", MatchKind::None, "", 0},  // no number is a slip
        {"52 and",                "CHIAND", E, "52 And", 1},  // chi And by its Flamsteed number
        {"54 and",                "", MatchKind::None, "", 0},
        {"pi7 ori",               "", MatchKind::None, "", 0},  // a sibling is not a slip
        {"' - '",                 "", MatchKind::None, "", 0},
    };
    // clang-format on
    const StarTable& stars = bundledStars();
    for (const MatchCase& c : cases) {
        const StarMatch m = matchStar(stars, c.typed);
        EXPECT_EQ(foundOf(stars, m), c.id) << c.typed;
        EXPECT_STREQ(kindName(m.kind), kindName(c.kind)) << c.typed;
        EXPECT_EQ(m.taken, c.taken) << c.typed;
        EXPECT_EQ(m.equalMatches, c.equalMatches) << c.typed;
    }
}

TEST(FindStar, EqualMatchesGoToTheBrightestThenTheFirst) {
    StarTable stars = bundledStars();
    // The last star of the table becomes a second ALPORI. The name matches
    // only the first (the names file names the first star of an identifier);
    // the identifier matches both, and the brighter is taken.
    const int first = testing::starIndex(stars, "ALPORI");
    const int copy = stars.starCount;
    ASSERT_GT(copy, first);
    stars.starId[copy] = "ALPORI";
    stars.starMagCode[copy] = static_cast<std::int16_t>(stars.starMagCode[first] - 1);
    EXPECT_EQ(matchStar(stars, "betelgeuse").star, first);
    const StarMatch both = matchStar(stars, "alpori");
    EXPECT_EQ(both.star, copy);
    EXPECT_EQ(both.equalMatches, 2);
    stars.starMagCode[copy] = stars.starMagCode[first];
    EXPECT_EQ(matchStar(stars, "alpori").star, first) << "equally bright: the lower index";
}

TEST(FindStar, AnEmptyTableFindsNothing) {
    StarTable stars;
    stars.allocate();
    EXPECT_EQ(matchStar(stars, "betelgeuse").star, 0);
    EXPECT_EQ(matchStar(stars, "").kind, MatchKind::None);
}

// Any bytes the keyboard or a key script can give, up to the prompt's length:
// the search ends with a star of the table or none, never out of range, and
// the folded text holds no blank, hyphen or apostrophe and no upper case.
TEST(FindStar, AnyTypedBytesGiveAStarOfTheTableOrNone) {
    const StarTable& stars = bundledStars();
    std::mt19937 random(18);
    // Bytes drawn mostly from letters, digits, blanks and the upper half.
    const std::string alphabet = "aeiorstnlu AOR-'0123456789\x80\x82\xB1\xC3\xCE\xE0\xE1\xFD\xFF";
    for (int n = 0; n < 150; ++n) {
        std::string typed;
        const std::size_t length = 1 + random() % kFindTextLength;
        for (std::size_t i = 0; i < length; ++i) typed += alphabet[random() % alphabet.size()];
        const std::string folded = foldForMatching(typed);
        EXPECT_EQ(folded.find_first_of(" -'ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
            << typed;
        const StarMatch m = matchStar(stars, typed);
        EXPECT_GE(m.star, 0) << typed;
        EXPECT_LE(m.star, stars.starCount) << typed;
        EXPECT_EQ(m.star == 0, !m.found()) << typed;
        EXPECT_EQ(m.star == 0, m.equalMatches == 0) << typed;
    }
}

TEST(FindStar, FoldingKeepsLettersAndDigitsOnly) {
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Rigil Kentaurus", "rigilkentaurus"},
        {"O'Neil-Star x", "oneilstarx"},
        {"\xC3\x89\xC3\xA8\xC3\xA6\xC3\xB1\xC3\xBC", "eeaenu"},  // UTF-8
        {"\x90\x8A\x91\xA4\x81", "eeaenu"},                      // the same in code page 437
        {"\xCE\xB1\xCE\xA9\xCF\x82\xCF\x91", "alphaomegasigmatheta"},
        {"\xE0\xE3\xE4\xEA\xEB\xEE\xE6", "alphapisigmaomegadeltaepsilonmu"},  // code page 437
        {"\xC2\xB9\xC2\xB2\xC2\xB3\xE2\x81\xB0\xE2\x81\xB9", "12309"},
        {"\xFD", "2"},                                             // code page 437 superscript two
        {"a*b", "a*b"},
        {"\xC3\x97", "?"},                                         // not a letter
    };
    // clang-format on
    for (const auto& [text, folded] : cases) EXPECT_EQ(foldForMatching(text), folded) << text;
}

TEST(FindStar, EditDistanceCountsASwapAsOne) {
    struct DistanceCase {
        const char* a;
        const char* b;
        int limit;
        int distance;
    };
    // clang-format off
    const std::vector<DistanceCase> cases = {
        {"vega", "vega", 2, 0},
        {"vega", "vgea", 2, 1},    // swap
        {"vega", "vea", 2, 1},     // deletion
        {"vega", "veega", 2, 1},   // insertion
        {"vega", "vela", 2, 1},    // substitution
        {"vega", "evag", 2, 2},
        {"sirius", "suris", 2, 2},
        {"abcdef", "uvwxyz", 2, 3},  // beyond the limit: limit + 1
        {"ab", "abcde", 2, 3},       // lengths too far apart
        {"", "ab", 2, 2},
        {"ca", "abc", 5, 3},         // a swap is not edited again
    };
    // clang-format on
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b, c.limit), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(editDistance(c.b, c.a, c.limit), c.distance) << c.b << " " << c.a;
    }
}

TEST(FindStar, ShortTextsForgiveFewerSlips) {
    const std::vector<std::pair<std::size_t, int>> cases = {{0, 0}, {2, 0}, {3, 1},
                                                            {5, 1}, {6, 2}, {30, 2}};
    for (const auto& [length, slips] : cases) EXPECT_EQ(slipsAllowed(length), slips) << length;
}

TEST(FindStar, TheTablesHoldTheLettersAndEveryConstellationOfTheCatalogue) {
    std::set<std::string> abbreviations;
    for (const Constellation& c : kConstellations) {
        std::string upper(c.abbreviation);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        abbreviations.insert(upper);
        EXPECT_FALSE(c.genitive.empty()) << c.abbreviation;
    }
    EXPECT_EQ(abbreviations.size(), kConstellationCount) << "no abbreviation twice";
    std::set<std::string> inFile;
    const StarTable& stars = bundledStars();
    for (int i = 1; i <= stars.constellationCount; ++i) {
        const std::string& line = stars.constellationNames[i];
        if (line.empty() || line[0] == '*') continue;
        inFile.insert(line.substr(0, 3));
    }
    EXPECT_EQ(abbreviations, inFile);

    std::set<std::string_view> prefixes;
    for (const GreekLetter& letter : kGreekLetters) {
        prefixes.insert(letter.prefix);
        EXPECT_EQ(letter.spellings[0], letter.name);
        EXPECT_EQ(greekLetterOf(letter.small), &letter);
        EXPECT_EQ(greekLetterOf(letter.capital), &letter);
    }
    EXPECT_EQ(prefixes.size(), kGreekLetterCount);
    // Every Greek identifier of the catalogue is one of the letters.
    for (int k = 1; k <= stars.starCount; ++k) {
        const std::string& id = stars.starId[k];
        if (id[0] >= '0' && id[0] <= '9') continue;
        if (id.compare(0, 2, "HR") == 0) continue;
        const std::string head =
            id[2] >= '0' && id[2] <= '9' ? id.substr(0, 2) + " " : id.substr(0, 3);
        EXPECT_NE(greekLetterWithPrefix(head), nullptr) << id;
        EXPECT_NE(constellationWithAbbreviation(id.substr(3)), nullptr) << id;
    }
}

TEST(FindStar, TheNoteSaysWhatWasTakenAndHowManyMatchedWhereItFits) {
    struct NoteCase {
        MatchKind kind;
        const char* taken;
        int equalMatches;
        int room;
        const char* note;
    };
    // clang-format off
    const std::vector<NoteCase> cases = {
        {MatchKind::Exact, "Vega", 1, 62, ""},
        {MatchKind::Prefix, "Vega", 1, 62, ""},
        {MatchKind::Prefix, "Alnilam", 3, 62, " (brightest of 3)"},
        {MatchKind::Prefix, "Alnilam", 3, 16, ""},  // "brightest" only where it fits
        {MatchKind::Slip, "Betelgeuse", 1, 62, " (read as Betelgeuse)"},
        {MatchKind::Slip, "Betelgeuse", 1, 21, " (read as Betelgeuse)"},
        {MatchKind::Slip, "Betelgeuse", 1, 20, " (corrected)"},
        {MatchKind::Slip, "Betelgeuse", 1, 11, ""},
        {MatchKind::Slip, "Vega", 2, 62, " (read as Vega, brightest of 2)"},
        {MatchKind::Slip, "Vega", 2, 20, " (read as Vega)"},
    };
    // clang-format on
    for (const NoteCase& c : cases) {
        NameMatch m;
        m.kind = c.kind;
        m.taken = c.taken;
        m.equalMatches = c.equalMatches;
        EXPECT_EQ(matchNote(m, c.room), c.note) << c.taken << " in " << c.room;
    }
}

}  // namespace
}  // namespace caelomap
