// A small sky for the constellation, title, help and motion tests: a few
// constellations of a few stars each, a constellation file and a figure file,
// and helpers that read the decoded text grid cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "fake_backend.h"
#include "headless_harness.h"
#include "program_rig.h"

namespace caelomap::testing {

// Ursa Major (the Big Dipper's seven stars), Lynx beside it on the first
// chart, six further constellations for the slot cycle, and Pisces with stars
// at 22 h, 23 h, 1 h and 2 h on both sides of 0 h.
inline std::vector<std::string> skyStars() {
    return {
        starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8),
        starRecord("BETUMA", 11, 18, '+', 56, 23, 2.4),
        starRecord("GAMUMA", 11, 538, '+', 53, 42, 2.4),
        starRecord("DELUMA", 12, 154, '+', 57, 2, 3.3),
        starRecord("EPSUMA", 12, 541, '+', 55, 58, 1.8),
        starRecord("ZETUMA", 13, 239, '+', 54, 56, 2.3),
        starRecord("ETAUMA", 13, 476, '+', 49, 19, 1.9),
        starRecord("ALPLYN", 9, 212, '+', 34, 23, 3.1),
        starRecord("BETLYN", 8, 300, '+', 43, 11, 4.3),
        starRecord("ALPORI", 5, 552, '+', 7, 24, 0.5),
        starRecord("BETORI", 5, 145, '-', 8, 12, 0.1),
        starRecord("GAMORI", 5, 251, '+', 6, 21, 1.6),
        starRecord("ALPCAS", 0, 405, '+', 56, 32, 2.2),
        starRecord("BETCAS", 0, 91, '+', 59, 9, 2.3),
        starRecord("ALPLEO", 10, 84, '+', 11, 58, 1.4),
        starRecord("BETLEO", 11, 490, '+', 14, 34, 2.1),
        starRecord("ALPCYG", 20, 414, '+', 45, 17, 1.3),
        starRecord("GAMCYG", 20, 222, '+', 40, 15, 2.2),
        starRecord("ALPLYR", 18, 369, '+', 38, 47, 0.0),
        starRecord("BETLYR", 18, 501, '+', 33, 22, 3.5),
        starRecord("ALPTAU", 4, 359, '+', 16, 31, 0.9),
        starRecord("BETTAU", 5, 263, '+', 28, 36, 1.7),
        starRecord("ALPPSC", 22, 0, '+', 2, 0, 4.5),
        starRecord("BETPSC", 23, 0, '+', 4, 0, 4.5),
        starRecord("GAMPSC", 1, 0, '+', 6, 0, 4.5),
        starRecord("DELPSC", 2, 0, '+', 8, 0, 4.5),
    };
}

inline std::vector<std::string> skyConstellations() {
    return {"CAS Cassiopeia*", "CYG Cygnus*", "LEO Leo*",    "LYN Lynx",       "LYR Lyra*",
            "ORI Orion*",      "PSC Pisces*", "TAU Taurus*", "UMA Ursa Major*"};
}

inline std::vector<std::string> skyFigures() {
    return {"UMA:ALP-BET-GAM-DEL-EPS-ZET-ETA.", "ORI:ALP-GAM-BET."};
}

// F4 switches the grid off, so that later charts take no keys from a script.
inline const std::string kGridOff = "F4 ";

// The sky written into a fresh folder; the constellation file can be replaced.
struct SkyFolder {
    explicit SkyFolder(std::vector<std::string> constellations = skyConstellations(),
                       std::vector<std::string> stars = skyStars()) {
        writeCatalogue(
            folder, {std::move(stars), {"ALPUMA Dubhe"}, std::move(constellations), skyFigures()});
    }
    // Runs `keys` after the first chart; "(grid)" lets a grid finish
    // (withGridPolls).
    HeadlessRun run(const std::string& keys, bool mouse = false) const {
        HeadlessOptions options;
        options.mouse = mouse;
        return runHeadless(withGridPolls("(grid) " + keys), folder.path(), options);
    }
    TempFolder folder;
};

// The whole program built on a test backend over a sky's catalogue, not yet
// run, for tests that look into it while it runs. `Backend` may be a
// FakeBackend that also records what the display shows.
template <typename Backend = FakeBackend>
struct SkyProgram : ProgramRig<Backend> {
    explicit SkyProgram(const SkyFolder& sky, bool pointer = false)
        : ProgramRig<Backend>(sky.folder.path(), sky.folder.path() / "printer.out", pointer) {}
};

// The 80 cells of a decoded text row, one UTF-8 character each.
inline std::vector<std::string> cellsOf(const std::string& utf8Row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < utf8Row.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8Row[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(utf8Row.substr(i, length));
        i += length;
    }
    return cells;
}

// `length` cells of text row `row` from column `column` (both from 1).
inline std::string textAt(const HeadlessRun& run, int row, int column, int length) {
    const std::vector<std::string> cells = cellsOf(run.textRow(row));
    std::string text;
    for (int c = column; c < column + length && c <= static_cast<int>(cells.size()); ++c) {
        text += cells[c - 1];
    }
    return text;
}

// The attribute marks of `length` cells from `column` (hex digit, "." blank).
inline std::string coloursAt(const HeadlessRun& run, int row, int column, int length) {
    return run.colourRow(row).substr(column - 1, length);
}

// The marks `text` would show written in `colour`: blanks read as ".".
inline std::string marksFor(const std::string& text, int colour) {
    const char mark = "0123456789ABCDEF"[colour];
    std::string marks;
    for (const std::string& cell : cellsOf(text)) marks += (cell == " ") ? '.' : mark;
    return marks;
}

// A text at its row and column (both from 1), written in one colour.
struct PlacedText {
    int row;
    int column;
    int colour;
    std::string text;
};

// The text stands at its place on the shown page, in its colour.
inline void expectPlaced(const HeadlessRun& run, const PlacedText& t) {
    const int length = static_cast<int>(cellsOf(t.text).size());
    EXPECT_EQ(textAt(run, t.row, t.column, length), t.text)
        << "row " << t.row << " col " << t.column;
    EXPECT_EQ(coloursAt(run, t.row, t.column, length), marksFor(t.text, t.colour))
        << "row " << t.row << " col " << t.column << ": " << t.text;
}

// Pixels of attribute `colour` on `page` inside the rectangle.
inline int countPixels(const HeadlessRun& run, int page, int colour, int x1, int y1, int x2,
                       int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) count += run.pixelOnPage(page, x, y) == colour;
    return count;
}

}  // namespace caelomap::testing
