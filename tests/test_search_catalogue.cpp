// The search over the whole bundled catalogue, checked against the sources
// the designations file is made from rather than against the file itself:
// the queries that once went to a wrong star, and sweeps over every IAU
// name, HR number, Flamsteed and Bayer designation of a catalogue star.
// Each must find its own star; none may find another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "headless_harness.h"
#include "lookup/find_star.h"
#include "lookup/star_designations.h"

namespace caelomap {
namespace {

using testing::bundledCatalogue;
using testing::bundledStars;

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The catalogue's star index of each HR number (CAELOMAP.DAT, columns 23-28).
const std::map<int, int>& starOfHr() {
    static const std::map<int, int> stars = [] {
        std::map<int, int> byHr;
        const std::vector<std::string> records = linesOf(bundledCatalogue() / "CAELOMAP.DAT");
        for (std::size_t i = 0; i < records.size(); ++i)
            byHr[std::stoi(records[i].substr(22, 6))] = static_cast<int>(i) + 1;
        return byHr;
    }();
    return stars;
}

int starWithHr(int hr) {
    const auto found = starOfHr().find(hr);
    return found == starOfHr().end() ? 0 : found->second;
}

// One star of the Yale catalogue: its numbers and its name field.
struct YaleStar {
    int hr;
    int hd;
    std::string flamsteed;    // "58", or ""
    std::string letter;       // "Alp", "Mu", or ""
    std::string superscript;  // "2", or ""
    std::string constellation;
};

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const std::vector<YaleStar>& yaleStars() {
    static const std::vector<YaleStar> stars = [] {
        std::vector<YaleStar> all;
        for (const std::string& line : linesOf(bundledCatalogue() / "sources" / "BSC")) {
            const std::size_t open = line.find('"');
            if (line.empty() || line[0] == '#' || open == std::string::npos) continue;
            const std::string name = line.substr(open + 1, 10);
            std::istringstream numbers(line.substr(open + 12));
            YaleStar star{};
            numbers >> star.hr >> star.hd;
            star.flamsteed = trimmed(name.substr(0, 3));
            star.letter = trimmed(name.substr(3, 3));
            star.superscript = trimmed(name.substr(6, 1));
            star.constellation = name.substr(7, 3);
            all.push_back(star);
        }
        return all;
    }();
    return stars;
}

// The Greek letter of the Yale catalogue's abbreviation ("Alp", "Mu").
const GreekLetter& letterOf(const std::string& abbreviation) {
    std::string prefix = abbreviation;
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    prefix.resize(3, ' ');
    const GreekLetter* letter = greekLetterWithPrefix(prefix);
    if (letter == nullptr) throw std::runtime_error("no Greek letter " + abbreviation);
    return *letter;
}

// The UTF-8 of a Greek small letter (all below U+0800).
std::string utf8Of(char32_t c) {
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

// What a sweep saw: found its own star, found the brighter star of two that
// share the designation, found another star, found none.
struct Sweep {
    int own = 0;
    int sharedBrighter = 0;
    int wrong = 0;
    int missed = 0;
    std::vector<std::string> faults;

    // `bearers`: the catalogue's stars written this way, `star` among them.
    void check(const NameSearch& search, const std::string& typed, int star,
               const std::vector<int>& bearers) {
        const NameMatch m = search.match(typed);
        const int found = m.found() ? m.ref.index : 0;
        if (found == star) {
            ++own;
        } else if (found <= 0) {
            ++missed;
            faults.push_back(typed + ": nothing");
        } else if (std::find(bearers.begin(), bearers.end(), found) != bearers.end() &&
                   m.equalMatches == static_cast<int>(bearers.size())) {
            ++sharedBrighter;
        } else {
            ++wrong;
            faults.push_back(typed + ": " + bundledStars().starId[found]);
        }
    }
    std::string report() const {
        std::string text = std::to_string(own) + " own, " + std::to_string(sharedBrighter) +
                           " shared, " + std::to_string(wrong) + " wrong, " +
                           std::to_string(missed) + " missed";
        for (std::size_t i = 0; i < faults.size() && i < 10; ++i) text += "\n  " + faults[i];
        return text;
    }
};

// Every typed form of the catalogue's stars by one kind of designation,
// each checked against the stars that share it.
Sweep sweepOver(const std::map<std::string, std::vector<int>>& starsOfText) {
    SearchNames names;
    addStarSearchNames(bundledStars(), names);
    const NameSearch search(names);
    Sweep sweep;
    for (const auto& [typed, stars] : starsOfText)
        for (const int star : stars) sweep.check(search, typed, star, stars);
    return sweep;
}

TEST(SearchCatalogue, EveryIauNameOfACatalogueStarFindsIt) {
    std::map<int, int> hrOfHd;
    for (const YaleStar& y : yaleStars()) hrOfHd[y.hd] = y.hr;
    std::map<std::string, std::vector<int>> starsOfName;
    for (const std::string& line : linesOf(bundledCatalogue() / "sources" / "IAU-CSN.txt")) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = trimmed(line.substr(0, 18));
        // The columns after the names shift with their accented letters:
        // the designation is the first "HR n" after them, the HD number the
        // fourth field from the end.
        const std::size_t designation = line.find(" HR ", 18);
        int hr = 0;
        if (designation != std::string::npos && designation < 60) {
            hr = std::stoi(line.substr(designation + 4));
        } else {
            std::istringstream fields(line);
            std::vector<std::string> all;
            for (std::string f; fields >> f;) all.push_back(f);
            if (all.back() == "*") all.pop_back();
            const std::string hd = all[all.size() - 4];
            const bool number = !hd.empty() && std::all_of(hd.begin(), hd.end(), ::isdigit);
            if (number && hrOfHd.count(std::stoi(hd))) hr = hrOfHd[std::stoi(hd)];
        }
        if (const int star = starWithHr(hr)) starsOfName[name].push_back(star);
    }
    const Sweep sweep = sweepOver(starsOfName);
    EXPECT_EQ(sweep.wrong + sweep.missed, 0) << sweep.report();
    EXPECT_GE(sweep.own, 300) << sweep.report();
    std::cout << "IAU names: " << sweep.report() << "\n";
}

TEST(SearchCatalogue, EveryStarsHrNumberFindsIt) {
    std::map<std::string, std::vector<int>> starsOfText;
    for (const auto& [hr, star] : starOfHr()) starsOfText["HR " + std::to_string(hr)] = {star};
    const Sweep sweep = sweepOver(starsOfText);
    EXPECT_EQ(sweep.own, bundledStars().starCount) << sweep.report();
    std::cout << "HR n: " << sweep.report() << "\n";
}

TEST(SearchCatalogue, EveryFlamsteedNumberFindsItsStarInItsConstellation) {
    std::map<std::string, std::vector<int>> starsOfText;
    for (const YaleStar& y : yaleStars()) {
        const int star = starWithHr(y.hr);
        if (star == 0 || y.flamsteed.empty()) continue;
        starsOfText[y.flamsteed + " " + y.constellation].push_back(star);
    }
    const Sweep sweep = sweepOver(starsOfText);
    EXPECT_EQ(sweep.wrong + sweep.missed, 0) << sweep.report();
    EXPECT_GT(sweep.own, 1000) << sweep.report();
    std::cout << "N Con: " << sweep.report() << "\n";
}

TEST(SearchCatalogue, EveryBayerDesignationWithItsSuperscriptFindsItsStar) {
    // The letter spelt with the superscript as a digit ("tau4 Eri"), and the
    // Greek character with the superscript character ("τ⁴ Eri").
    static const std::vector<std::string> kSuperscripts = {"\u2070", "\u00b9", "\u00b2", "\u00b3",
                                                           "\u2074", "\u2075", "\u2076", "\u2077",
                                                           "\u2078", "\u2079"};
    std::map<std::string, std::vector<int>> spelt;
    std::map<std::string, std::vector<int>> characters;
    for (const YaleStar& y : yaleStars()) {
        const int star = starWithHr(y.hr);
        if (star == 0 || y.letter.empty()) continue;
        const GreekLetter& letter = letterOf(y.letter);
        spelt[std::string(letter.name) + y.superscript + " " + y.constellation].push_back(star);
        std::string utf8 = utf8Of(letter.small);
        if (!y.superscript.empty())
            utf8 += kSuperscripts[static_cast<std::size_t>(y.superscript[0] - '0')];
        characters[utf8 + " " + y.constellation].push_back(star);
    }
    for (const auto* forms : {&spelt, &characters}) {
        const Sweep sweep = sweepOver(*forms);
        EXPECT_EQ(sweep.wrong + sweep.missed, 0) << sweep.report();
        EXPECT_GT(sweep.own, 950) << sweep.report();
        std::cout << "letter[digit] Con: " << sweep.report() << "\n";
    }
}

// The queries that went to a wrong star, and the ones that found nothing
// where a person expects a hit: each now finds the star meant (by its HR
// number), or nothing where the catalogue does not have it.
TEST(SearchCatalogue, TheQueriesThatWentWrongFindTheStarMeantOrNone) {
    struct Query {
        const char* typed;
        int hr;  // 0: no star
    };
    // clang-format off
    const std::vector<Query> queries = {
        // Flamsteed numbers stay in their constellation.
        {"19 Ori", 1713}, {"40 Ori", 1907}, {"53 Ori", 2004}, {"58 Ori", 2061},
        {"54 Peg", 8781}, {"10 CMi", 2943}, {"40 Eri", 1325},
        // Superscripts as people write them; one the catalogue lacks finds nothing.
        {"omicron2 Eri", 1325}, {"\xCE\xBF\xC2\xB2 Eri", 1325}, {"o2 Eri", 1325},
        {"omi2 Eri", 1325}, {"omicron 2 Eridani", 1325}, {"omicron1 Eri", 1298},
        {"pi-3 Ori", 1543}, {"\xCF\x80\xC2\xB3 Ori", 1543}, {"tau 4 Eri", 1003},
        {"tau1 Eri", 818}, {"tau2 Eri", 850}, {"tau3 Eri", 919}, {"tau4 Eri", 1003},
        {"tau5 Eri", 1088}, {"tau6 Eri", 1173}, {"tau7 Eri", 0}, {"tau8 Eri", 1213},
        {"tau9 Eri", 1240}, {"tau10 Eri", 0}, {"pi7 Ori", 0},
        {"alpha1 Cen", 5459}, {"alpha2 Cen", 5460}, {"\xCE\xB1\xC2\xB2 Cen", 5460},
        // Names the IAU gives, common names, components.
        {"Alshain", 7602}, {"Alcor", 5062}, {"Thuban", 5291}, {"Merope", 1156},
        {"Porrima", 4825}, {"Etamin", 6705}, {"North Star", 424}, {"Pole Star", 424},
        {"Dog Star", 2491}, {"Demon Star", 936}, {"Garnet Star", 8316}, {"Agena", 5267},
        {"Rigel Kent", 5459}, {"Rigil Kent", 5459}, {"Toliman", 5460}, {"Regor", 3207},
        {"Benetnasch", 5191}, {"Alpha Centauri B", 5460}, {"Alpha Centauri A", 5459},
        // Catalogue numbers.
        {"HR 2061", 2061}, {"HD 39801", 2061}, {"hr 5460", 5460},
        // Not in the catalogue, or not a star: nothing, never a neighbour.
        {"Eta Carinae", 0}, {"Alpha Centauri C", 0}, {"Alphirk", 0}, {"HR 4210", 0},
        {"HD 39802", 0}, {"sirius b", 0},
    };
    // clang-format on
    const StarTable& stars = bundledStars();
    for (const Query& q : queries) {
        const StarMatch m = matchStar(stars, q.typed);
        EXPECT_EQ(m.star, starWithHr(q.hr))
            << q.typed << " found " << (m.star > 0 ? stars.starId[m.star] : "nothing");
        if (q.hr != 0) {
            EXPECT_NE(starWithHr(q.hr), 0) << q.typed << ": HR " << q.hr;
        }
    }
}

TEST(SearchCatalogue, ConstellationsByNameAbbreviationGenitiveOrEnglishName) {
    const StarTable& stars = bundledStars();
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Orion", "ORI"}, {"Orionis", "ORI"},    {"Ori", "ORI"},   {"Southern Cross", "CRU"},
        {"Crux", "CRU"},  {"ursa major", "UMA"}, {"Orian", "ORI"},  // a slip in a name
    };
    for (const auto& [typed, abbreviation] : cases) {
        const StarMatch m = matchStar(stars, typed);
        ASSERT_GT(m.constellation, 0) << typed;
        EXPECT_EQ(stars.constellationNames[m.constellation].substr(0, 3), abbreviation) << typed;
    }
}

}  // namespace
}  // namespace caelomap
