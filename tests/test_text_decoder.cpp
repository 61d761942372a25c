/*
 * Writes text and single pixels to a screen on a fake backend and checks what the decoder makes of
 * them when it reads the page back as characters and colours. The decoded text is cut into lines,
 * and two small helpers find the character line and the attribute line of a screen row. The tests
 * go from a blank page through all 256 codes to cells that match no glyph and to a second page.
 * The last test checks the font and the Unicode table by themselves.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "platform/machine/cp437_font.h"
#include "platform/machine/screen_services.h"
#include "platform/machine/text_decoder.h"
#include "sky_fixture.h"

namespace caelomap {
namespace {

// The decoded grid as its 43 character lines, the empty line and 43 attribute lines.
std::vector<std::string> decodedLines(const ScreenServices& screen, int page = 0) {
    std::vector<std::string> lines;
    std::istringstream in(decodeTextGrid(screen, page));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
const std::string& characterLine(const std::vector<std::string>& lines, int row) {
    // Rows count from 1 as on the screen, while the vector counts from 0.
    return lines[row - 1];
}
const std::string& attributeLine(const std::vector<std::string>& lines, int row) {
    return lines[kTextRows + row];
}

class TextDecoder : public ::testing::Test {
protected:
    // The backend must be declared before the screen, which is built from it; members are
    // constructed in the order of their declaration.
    testing::FakeBackend backend;
    ScreenServices screen{backend};
};

TEST_F(TextDecoder, BlankPageHasTheDocumentedShape) {
    const auto lines = decodedLines(screen);
    ASSERT_EQ(lines.size(), 2u * kTextRows + 1);
    EXPECT_EQ(lines[kTextRows], "");
    for (int row = 1; row <= kTextRows; ++row) {
        EXPECT_EQ(characterLine(lines, row), std::string(kTextColumns, ' '));
        EXPECT_EQ(attributeLine(lines, row), std::string(kTextColumns, '.'));
    }
}

TEST_F(TextDecoder, ReadsBackTextColoursAndTheSpecialCharacters) {
    screen.moveCursor(2, 5, false);
    screen.setTextColour(14);
    screen.writeText("Star 42", false);
    screen.setTextColour(9);
    screen.writeText(
        std::string{kCharRightPointer, kCharLeftPointer, kCharUpDownArrow, kCharCross, kCharDegree},
        true);
    // Four characters from column 77 end at column 80, so the last cell of the last row is read
    // too.
    screen.moveCursor(43, 77, false);
    screen.setTextColour(15);
    screen.writeText("END!", false);

    const auto lines = decodedLines(screen);
    EXPECT_EQ(characterLine(lines, 2), "    Star 42►◄↕┼°" + std::string(kTextColumns - 16, ' '));
    // Colours are one hexadecimal digit, 14 being E. The space inside "Star 42" shows a dot,
    // because a cell without lit pixels has no colour to report.
    EXPECT_EQ(attributeLine(lines, 2), "....EEEE.EE99999" + std::string(kTextColumns - 16, '.'));
    EXPECT_EQ(characterLine(lines, 43).substr(76), "END!");
    EXPECT_EQ(attributeLine(lines, 43).substr(76), "FFFF");
}

TEST_F(TextDecoder, EveryCodeReadsBackAsItself) {
    // Each non-blank glyph of the font is distinct, so every code survives the
    // round trip; the three blank codes read as an empty cell. Code n stands in
    // cell n of the grid (rows 1-4), and one decoding reads them all.
    for (int code = 0; code < kCp437CodeCount; ++code) {
        // Code 80 opens row 2, and code 255 falls on row 4, column 16.
        screen.moveCursor(1 + code / kTextColumns, 1 + code % kTextColumns, false);
        // The colours run from 1 to 15 and skip 0, since a glyph drawn in 0 could not be told from
        // the background.
        screen.setTextColour(1 + code % 15);
        screen.writeText(std::string(1, static_cast<char>(code)), false);
    }
    const auto lines = decodedLines(screen);
    for (int code = 0; code < kCp437CodeCount; ++code) {
        const int row = 1 + code / kTextColumns;
        const std::size_t column = static_cast<std::size_t>(code % kTextColumns);
        const bool blank = code == 0 || code == 32 || code == 255;
        const std::string expected = blank ? " " : cp437ToUtf8(static_cast<unsigned char>(code));
        // The characters take one to three bytes in UTF-8, so the line is split into cells before
        // it is indexed. The attribute line is plain ASCII and can be indexed directly.
        EXPECT_EQ(testing::cellsOf(characterLine(lines, row)).at(column), expected)
            << "code " << code;
        EXPECT_EQ(attributeLine(lines, row)[column],
                  blank ? '.' : "0123456789ABCDEF"[1 + code % 15])
            << "code " << code;
    }
}

TEST_F(TextDecoder, CellsThatAreNotOneGlyphReadAsUnknown) {
    screen.setTextColour(7);
    screen.moveCursor(1, 1, false);
    screen.writeText("AB", false);
    screen.plotPixel(1, 1, 12);     // a second attribute inside "A"
    // Cells are 8 pixels wide: x = 15 is the last column of cell 2, and x = 20 below lies in cell
    // 3.
    screen.plotPixel(8 + 7, 7, 7);  // a stray pixel of the text colour inside "B"
    screen.plotPixel(20, 3, 4);     // a lone dot in cell 3
    const auto lines = decodedLines(screen);
    EXPECT_EQ(characterLine(lines, 1).substr(0, 4), "??? ");
    EXPECT_EQ(attributeLine(lines, 1).substr(0, 4), "???.");
}

TEST_F(TextDecoder, ReadsTheRequestedPage) {
    // Page 1 is drawn on while page 0 is shown, so the decoder has to go by the page asked for and
    // not by the one in view.
    screen.setGraphicsPages(1, 0);
    screen.setTextColour(2);
    screen.writeText("page one", false);
    EXPECT_EQ(characterLine(decodedLines(screen, 1), 1).substr(0, 8), "page one");
    EXPECT_EQ(characterLine(decodedLines(screen, 0), 1).substr(0, 8), std::string(8, ' '));
}

TEST(Cp437Font, UnicodeTableMatchesThePointersAndSymbolsInUse) {
    EXPECT_EQ(kCp437ToUnicode[16], U'►');
    EXPECT_EQ(kCp437ToUnicode[17], U'◄');
    EXPECT_EQ(kCp437ToUnicode[18], U'↕');
    EXPECT_EQ(kCp437ToUnicode[197], U'┼');
    EXPECT_EQ(kCp437ToUnicode[248], U'°');
    EXPECT_EQ(kCp437ToUnicode['A'], U'A');
    EXPECT_EQ(kCp437ToUnicode[224], U'α');
    EXPECT_EQ(cp437ToUtf8(248), "°");
    EXPECT_EQ(cp437ToUtf8(16), "►");
    // The cross is a full-width bar crossed by a full-height one.
    const Glyph& cross = kCp437Font[197];
    int fullRows = 0;
    std::uint8_t column = 0xFF;
    for (std::uint8_t row : cross) {
        fullRows += row == 0xFF;
        // ANDing the rows leaves the bits that are set in every row, which is the upright bar. The
        // full row is 0xFF and takes nothing away.
        column &= row;
    }
    EXPECT_EQ(fullRows, 1);
    EXPECT_NE(column, 0);
}

}  // namespace
}  // namespace caelomap
