/*
 * Holds two constant tables, Greek letters and constellations, and the linear searches over them.
 * A character is turned into its table row by greekLetterOf, which settles a few stray characters
 * first and then compares the small and capital columns. The name search writes out that row's
 * name when it folds text, then reads the spellings, abbreviations and genitives to build its
 * keys. Nothing here changes after start-up, so the pointers handed out stay valid for the whole
 * run, and null means no row matched.
 */
#include "lookup/star_designations.h"

#include <algorithm>

#include "platform/text/ascii_text.h"

namespace caelomap {
namespace {

// Characters beside the Greek blocks that stand for a letter.
constexpr char32_t kMicroSign = 0x00B5;    // mu on many keyboards and in code page 437
// foldForMatching asks greekLetterOf before its own Latin-1 letters, so this character folds to
// "beta"; without the entry it would fold to "ss".
constexpr char32_t kSharpS = 0x00DF;       // code page 437's beta
// A row has room for one small character, and sigma's is U+03C3, so this form and the two symbols
// below need cases of their own. Without them foldForMatching would turn each into "?".
constexpr char32_t kFinalSigma = 0x03C2;   // sigma at the end of a word
constexpr char32_t kThetaSymbol = 0x03D1;  // the cursive theta
constexpr char32_t kPhiSymbol = 0x03D5;    // the straight phi

}  // namespace

// "alf", "tet" and "ksi" are the abbreviations of the large astronomical
// databases; "lamda" is the spelling of the Unicode names.
// clang-format off
const std::array<GreekLetter, kGreekLetterCount> kGreekLetters{{
    {"alpha",   "ALP", 0x03B1, 0x0391, {"alpha", "alp", "alf"}},
    {"beta",    "BET", 0x03B2, 0x0392, {"beta", "bet"}},
    {"gamma",   "GAM", 0x03B3, 0x0393, {"gamma", "gam"}},
    {"delta",   "DEL", 0x03B4, 0x0394, {"delta", "del"}},
    {"epsilon", "EPS", 0x03B5, 0x0395, {"epsilon", "eps"}},
    {"zeta",    "ZET", 0x03B6, 0x0396, {"zeta", "zet"}},
    {"eta",     "ETA", 0x03B7, 0x0397, {"eta"}},
    {"theta",   "THE", 0x03B8, 0x0398, {"theta", "the", "tet"}},
    {"iota",    "IOT", 0x03B9, 0x0399, {"iota", "iot"}},
    {"kappa",   "KAP", 0x03BA, 0x039A, {"kappa", "kap"}},
    {"lambda",  "LAM", 0x03BB, 0x039B, {"lambda", "lam", "lamda"}},
    {"mu",      "MU ", 0x03BC, 0x039C, {"mu"}},
    {"nu",      "NU ", 0x03BD, 0x039D, {"nu"}},
    {"xi",      "XI ", 0x03BE, 0x039E, {"xi", "ksi"}},
    {"omicron", "OMI", 0x03BF, 0x039F, {"omicron", "omi", "o"}},
    {"pi",      "PI ", 0x03C0, 0x03A0, {"pi"}},
    {"rho",     "RHO", 0x03C1, 0x03A1, {"rho"}},
    {"sigma",   "SIG", 0x03C3, 0x03A3, {"sigma", "sig"}},
    {"tau",     "TAU", 0x03C4, 0x03A4, {"tau"}},
    {"upsilon", "UPS", 0x03C5, 0x03A5, {"upsilon", "ups"}},
    {"phi",     "PHI", 0x03C6, 0x03A6, {"phi"}},
    {"chi",     "CHI", 0x03C7, 0x03A7, {"chi"}},
    {"psi",     "PSI", 0x03C8, 0x03A8, {"psi"}},
    {"omega",   "OME", 0x03C9, 0x03A9, {"omega", "ome"}},
}};

// The name search folds both texts of a row, so "Ursae Majoris" is compared as "ursaemajoris" and
// "UMa" as "uma", and both lead to the key part "uma". The row count must equal
// kConstellationCount: too few rows still compile and leave empty texts at the end, and an empty
// folded form would let a bare "58" pass as a complete designation.
const std::array<Constellation, kConstellationCount> kConstellations{{
    {"And", "Andromedae"},         {"Ant", "Antliae"},            {"Aps", "Apodis"},
    {"Aqr", "Aquarii"},            {"Aql", "Aquilae"},            {"Ara", "Arae"},
    {"Ari", "Arietis"},            {"Aur", "Aurigae"},            {"Boo", "Bootis"},
    {"Cae", "Caeli"},              {"Cam", "Camelopardalis"},     {"Cnc", "Cancri"},
    {"CVn", "Canum Venaticorum"},  {"CMa", "Canis Majoris"},      {"CMi", "Canis Minoris"},
    {"Cap", "Capricorni"},         {"Car", "Carinae"},            {"Cas", "Cassiopeiae"},
    {"Cen", "Centauri"},           {"Cep", "Cephei"},             {"Cet", "Ceti"},
    {"Cha", "Chamaeleontis"},      {"Cir", "Circini"},            {"Col", "Columbae"},
    {"Com", "Comae Berenices"},    {"CrA", "Coronae Australis"},  {"CrB", "Coronae Borealis"},
    {"Crv", "Corvi"},              {"Crt", "Crateris"},           {"Cru", "Crucis"},
    {"Cyg", "Cygni"},              {"Del", "Delphini"},           {"Dor", "Doradus"},
    {"Dra", "Draconis"},           {"Equ", "Equulei"},            {"Eri", "Eridani"},
    {"For", "Fornacis"},           {"Gem", "Geminorum"},          {"Gru", "Gruis"},
    {"Her", "Herculis"},           {"Hor", "Horologii"},          {"Hya", "Hydrae"},
    {"Hyi", "Hydri"},              {"Ind", "Indi"},               {"Lac", "Lacertae"},
    {"Leo", "Leonis"},             {"LMi", "Leonis Minoris"},     {"Lep", "Leporis"},
    {"Lib", "Librae"},             {"Lup", "Lupi"},               {"Lyn", "Lyncis"},
    {"Lyr", "Lyrae"},              {"Men", "Mensae"},             {"Mic", "Microscopii"},
    {"Mon", "Monocerotis"},        {"Mus", "Muscae"},             {"Nor", "Normae"},
    {"Oct", "Octantis"},           {"Oph", "Ophiuchi"},           {"Ori", "Orionis"},
    {"Pav", "Pavonis"},            {"Peg", "Pegasi"},             {"Per", "Persei"},
    {"Phe", "Phoenicis"},          {"Pic", "Pictoris"},           {"Psc", "Piscium"},
    {"PsA", "Piscis Austrini"},    {"Pup", "Puppis"},             {"Pyx", "Pyxidis"},
    {"Ret", "Reticuli"},           {"Sge", "Sagittae"},           {"Sgr", "Sagittarii"},
    {"Sco", "Scorpii"},            {"Scl", "Sculptoris"},         {"Sct", "Scuti"},
    {"Ser", "Serpentis"},          {"Sex", "Sextantis"},          {"Tau", "Tauri"},
    {"Tel", "Telescopii"},         {"Tri", "Trianguli"},          {"TrA", "Trianguli Australis"},
    {"Tuc", "Tucanae"},            {"UMa", "Ursae Majoris"},      {"UMi", "Ursae Minoris"},
    {"Vel", "Velorum"},            {"Vir", "Virginis"},           {"Vol", "Volantis"},
    {"Vul", "Vulpeculae"},
}};
// clang-format on

const GreekLetter* greekLetterOf(char32_t character) {
    // These characters lie outside the small and capital columns, so they are sent to their row by
    // its prefix. The strings must equal the table's prefixes exactly, blank included: "MU" for
    // "MU " would give null, and the micro sign would no longer be read as mu.
    switch (character) {
        case kMicroSign: return greekLetterWithPrefix("MU ");
        case kSharpS: return greekLetterWithPrefix("BET");
        case kFinalSigma: return greekLetterWithPrefix("SIG");
        case kThetaSymbol: return greekLetterWithPrefix("THE");
        case kPhiSymbol: return greekLetterWithPrefix("PHI");
        default: break;
    }
    // U+03BF and U+039F both end at the omicron row.
    for (const GreekLetter& letter : kGreekLetters) {
        if (letter.small == character || letter.capital == character) return &letter;
    }
    // Null is the ordinary answer for a character that is not Greek; foldForMatching then goes on
    // to superscripts and accented letters.
    return nullptr;
}

// The comparison is exact in case and length: "MU " finds mu, while "MU" and "mu " find nothing.
// Two-letter names therefore have to arrive padded to three characters.
const GreekLetter* greekLetterWithPrefix(std::string_view prefix) {
    for (const GreekLetter& letter : kGreekLetters) {
        if (letter.prefix == prefix) return &letter;
    }
    return nullptr;
}

// Only the abbreviation column is compared, so a genitive such as "Orionis" gives null, which the
// caller must check before using the result.
const Constellation* constellationWithAbbreviation(std::string_view abbreviation) {
    for (const Constellation& c : kConstellations) {
        if (equalIgnoringAsciiCase(c.abbreviation, abbreviation)) return &c;
    }
    return nullptr;
}

}  // namespace caelomap
