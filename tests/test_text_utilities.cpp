// The one UTF-8 decoder and its policy for bad bytes, and the ASCII tests,
// trimming and case folding that the readers share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ascii_text.h"
#include "platform/text/utf8.h"

namespace caelomap {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

TEST(Utf8, DecodesWellFormedTextAndReplacesEachIllFormedPiece) {
    // A broken sequence gives one replacement for the part that could still have become a
    // character: E2 82 before a letter gives one, and the letter survives. E0 80 AF gives three,
    // because 80 may not follow E0 and each byte then fails alone. Some literals are split before
    // the A because a hex escape would take that letter as another digit.
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string characters;
        bool wellFormed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"ASCII and two bytes",          "A\xC3\xA9",             {U'A', 0xE9},              true},
        {"three bytes",                  "\xE2\x82\xAC",          {0x20AC},                  true},
        {"four bytes",                   "\xF0\x9F\x98\x80",      {0x1F600},                 true},
        {"the last character",           "\xF4\x8F\xBF\xBF",      {0x10FFFF},                true},
        {"overlong two bytes",           "\xC0\xAF",              {kBad, kBad},              false},
        {"overlong three bytes",         "\xE0\x80\xAF",          {kBad, kBad, kBad},        false},
        {"a surrogate",                  "\xED\xA0\x80",          {kBad, kBad, kBad},        false},
        {"past U+10FFFF",                "\xF4\x90\x80\x80",      {kBad, kBad, kBad, kBad},  false},
        {"a byte that never leads",      "\xF5" "A",              {kBad, U'A'},              false},
        {"a stray continuation",         "A\x80",                 {U'A', kBad},              false},
        {"cut short before a letter",    "\xE2\x82" "A",          {kBad, U'A'},              false},
        {"cut short at the end",         "\xF0\x9F\x98",          {kBad},                    false},
        {"code page 437 letters",        "\x82\x8A",              {kBad, kBad},              false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.what;
        EXPECT_EQ(isWellFormedUtf8(c.bytes), c.wellFormed) << c.what;
    }
    // One character for each encoded length, from one byte to four, goes out through utf8Of and
    // must come back unchanged.
    for (const char32_t c : {U'A', char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}}) {
        EXPECT_EQ(decodeUtf8(utf8Of(c)), std::u32string(1, c))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_TRUE(decodeUtf8("").empty());
    EXPECT_TRUE(isWellFormedUtf8(""));
}

TEST(AsciiText, TrimsSpacesAndFoldsOnlyAsciiLetters) {
    EXPECT_EQ(trimmedSpaces("  52.5N, 13.4E  "), "52.5N, 13.4E");
    EXPECT_EQ(trimmedSpaces("    "), "");
    EXPECT_EQ(trimmedSpaces("\tA\t"), "\tA\t") << "only spaces are trimmed";

    EXPECT_EQ(asciiUpper('z'), 'Z');
    EXPECT_EQ(asciiLower('A'), 'a');
    // 0xE9 is a small e acute in Latin-1. Folding it would damage text in UTF-8 or code page 437,
    // where the byte means something else.
    EXPECT_EQ(asciiUpper('\xE9'), '\xE9') << "a byte past ASCII folds to itself";
    EXPECT_EQ(asciiLowerCased("Application/VND.HP-PCL"), "application/vnd.hp-pcl");
    EXPECT_TRUE(equalIgnoringAsciiCase("Letter", "LETTER"));
    // The shorter text is a prefix of the longer, so the lengths have to count as well as the
    // letters.
    EXPECT_FALSE(equalIgnoringAsciiCase("A4", "A45"));
    EXPECT_FALSE(equalIgnoringAsciiCase("\xC9", "\xE9")) << "Latin-1 E acute is not folded";

    EXPECT_TRUE(isAsciiDigit('0') && isAsciiDigit('9'));
    // The slash and the colon are the neighbours of 0 and 9 in ASCII and catch a range that is one
    // too wide. 0xB2 is the superscript two of Latin-1.
    EXPECT_FALSE(isAsciiDigit('/') || isAsciiDigit(':') || isAsciiDigit('\xB2'));
}

}  // namespace
}  // namespace caelomap
