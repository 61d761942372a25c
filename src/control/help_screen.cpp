// The help screen: a one-page key summary with sample star glyphs, drawn on
// the display page the chart does not use, so that the chart comes back
// unchanged when the user leaves it with any key. The upper right block and
// two left lines differ with and without the mouse.
#include "control/help_screen.h"

#include <array>
#include <string_view>
#include <vector>

#include "chart/star_glyph.h"
#include "control/key_bindings.h"
#include "core/program.h"
#include "furniture/crosshair.h"
#include "furniture/pages.h"

namespace caelomap {
namespace {

using Piece = HelpPiece;
using Pieces = std::vector<Piece>;

// Pieces placed with the cursor: the first at (row, column), the others
// following it.
struct PlacedLine {
    int row;
    int column;
    Pieces pieces;
};

constexpr int kLowerBlockFirstRow = 12;
constexpr int kRightBlockColumn = 40;

// The two boxes of the function-key map.
struct Box {
    int x1, y1, x2, y2, colour;
};
constexpr Box kUpperRightBox{305, 4, 606, 42, 2};
constexpr Box kLowerRightBox{305, 45, 606, 82, 6};

// Sample glyphs under the labels ">6.0" to ">0.5".
constexpr std::array<int, 7> kSampleMagCodes{51, 41, 31, 24, 16, 6, 1};
constexpr int kSampleColour = 15;
constexpr int kSampleFirstX = 94;
constexpr int kSampleSpacing = 64;
constexpr int kSampleYFromCursorRow = 13;  // 8 x row - 13: a pixel line of the label row

// The blinking prompt of the wait loop.
constexpr int kPollsPerPromptChange = 3000;
constexpr int kPromptColourA = 4;
constexpr int kPromptColourB = 12;
constexpr int kPromptBoxColour = 4;
constexpr int kPromptBoxLeft = 4;
constexpr int kPromptBoxRight = 208;
constexpr int kPromptBoxAbove = 10;  // pixels above the status row's top line 8 x 43
constexpr int kPromptBoxBelow = 2;

const Pieces kRow3Start{{8, "HELP"}, {7, "---------"}, {6, "F1   "}};
const Pieces kRow3EndKeyboard{{6, "F2"}, {7, "--"}, {2, "CURSOR"}, {7, "/"}, {6, "PAN"}};
const Pieces kRow3EndMouse{{2, "F2"}, {7, "--"}, {2, "MOUSE"}, {7, " off"}};

// Left block rows 4 to 9, written from the cursor, each ending with a line end.
const std::vector<Pieces> kLeftBlockRows4To9{
    {{12, "\xC5"}, {7, " Coords-----"}, {6, "F3   F4"}, {7, "--"}, {9, "GRID"}, {7, " on/off"}},
    {{7, "New Coords---"}, {6, "F5   F6"}, {7, "--"}, {8, "DRAW "}, {8, "\x12"}, {7, " on/off"}},
    {{7, "Color Const--"}, {6, "F7   F8"}, {7, "--Locate "}, {2, "STAR"}},
    {{7, "Add'l Const--"}, {6, "F9  F10"}, {7, "--Plot Const"}},
    {},
    {{6, "     Fn"}, {7, " = Normal Function Key"}},
};
const Pieces kAltLegendRow{{2, "     Fn"}, {7, " = "}, {2, "ALT"}, {7, " + Function Key"}};

const std::vector<PlacedLine> kUpperRightKeyboard{
    {2, kRightBlockColumn, {{7, "In "}, {2, "CURSOR "}, {7, "mode, the arrow keys move"}}},
    {3, kRightBlockColumn, {{7, "the crosshair around the screen and"}}},
    {4, kRightBlockColumn, {{7, "the HOME key returns the crosshair"}}},
    {5, kRightBlockColumn, {{7, "to its original position."}}},
};
const std::vector<PlacedLine> kUpperRightMouse{
    {2, kRightBlockColumn, {{7, "When a "}, {2, "MOUSE"}, {7, " is installed, the mouse"}}},
    {3, kRightBlockColumn, {{7, "cursor may be freely moved about the"}}},
    {4, kRightBlockColumn, {{7, "screen. The "}, {2, "LEFT"}, {7, " button is used to"}}},
    {5, kRightBlockColumn, {{7, "invoke the FINDSTAR function."}}},
};
const std::vector<PlacedLine> kLowerRight{
    {7, kRightBlockColumn, {{7, "In"}}},
    {7, 43, {{6, "PAN"}}},
    {7, 47, {{7, "mode, the arrow keys move the"}}},
    {8, kRightBlockColumn, {{7, "field of stars in the direction of"}}},
    {9, kRightBlockColumn, {{7, "the key. PgUp zooms IN, PgDn zooms"}}},
    {10, kRightBlockColumn, {{7, "OUT. The screen is always redrawn."}}},
};

// Lower block rows 12 to 24 (the sample labels), then rows 26 to 36.
const std::vector<Pieces> kLowerBlockToLabels{
    {{6, "F7    "},
     {7, "Add "},
     {5, "next"},
     {7, " color to requested constellation, repaint the screen."}},
    {{6, "F8    "},
     {7, "Locate a "},
     {2, "STAR "},
     {7, "by 6-letter name, color it "},
     {2, "GREEN"},
     {7, ", and redraw screen."}},
    {{6, "F9    "},
     {7, "Add "},
     {5, "next"},
     {7, " color to requested constellation, redraw screen."}},
    {{6, "F10   "},
     {7, "Clear all colors and plot requested constellation in "},
     {6, "YELLOW"},
     {7, "."}},
    {{6, "ESC   "}, {7, "Cancel STAR or CONSTALLATION lookup "}, {4, "(F7-F8-F9-F10)"}},
    {},
    {{6, "Enter "},
     {7, "Repaint the screen (and the coordinate "},
     {9, "GRID"},
     {7, ", if enabled)."}},
    {},
    {{6, "Del   "}, {7, "Change minimum magnitude stars displayed. "}, {2, "(>5,>4,>3,>5...)"}},
    {},
    {{2, "      Sample star magnitudes displayed:"}},
    {},
    {{2, "       >6.0    >5.0    >4.0    >3.0    >2.3    >1.5    >0.5"}},
};
const std::vector<Pieces> kLowerBlockAfterSamples{
    {{6, "M     "}, {7, "Automatic time motion, 15 minute intervals. SPACE BAR"}, {7, " cancels."}},
    {},
    {{6, "S     "},
     {7, "Identify the "},
     {2, "STAR "},
     {7, "nearest to the crosshair and color it "},
     {2, "GREEN"},
     {7, ". In the"}},
    {{8, "      DRAW "},
     {8, "\x12"},
     {7, " mode, also marks line segment end point."},
     {2, " (Same as LEFT MOUSE"}},
    {{2, "      BUTTON if mouse is enabled.)"}},
    {},
    {{6, "R     "}, {7, "Replot the screen using the last star coordinates."}},
    {},
    {{6, "Z     "},
     {7, "Clear all star colors.           "},
     {6, "H     "},
     {7, "Show visual horizon "},
     {4, "(if W>=180\xF8)"}},
    {},
    {{12, "Q     Quit "},
     {7, "program CAELOMAP.           "},
     {6, "W     "},
     {7, "Set new field width."}},
};

void writePieces(Program& p, const Pieces& pieces) {
    for (const Piece& piece : pieces) {
        p.screen.setTextColour(piece.colour);
        p.screen.writeText(piece.text, false);
    }
}

void endLine(Program& p) { p.screen.writeText("", true); }

// Rows written from the cursor, each ending with a line end (an empty row is
// a line end alone).
void writeRows(Program& p, const std::vector<Pieces>& rows) {
    for (const Pieces& row : rows) {
        writePieces(p, row);
        endLine(p);
    }
}

// The places of the further keys' lines: the rows below the lower block,
// right half first. The original page leaves them empty.
// clang-format off
constexpr std::array<HelpSlot, 8> kFurtherKeySlots{{
    {38, kRightBlockColumn, 41}, {39, kRightBlockColumn, 41},
    {40, kRightBlockColumn, 41}, {41, kRightBlockColumn, 41},
    {38, 1, 39}, {39, 1, 39}, {40, 1, 39}, {41, 1, 39},
}};
// clang-format on

// The help-page lines of the key table, in its order, one slot each.
void writeFurtherKeys(Program& p) {
    std::size_t slot = 0;
    for (const KeyBinding& binding : keyBindings()) {
        if (binding.helpPageLine.empty() || (binding.lineNeedsObserver && !p.observer) ||
            (binding.lineNeedsMoment && !p.skyMoment))
            continue;
        const HelpSlot& place = kFurtherKeySlots.at(slot++);
        p.screen.moveCursor(place.row, place.column, false);
        for (const HelpPiece& piece : binding.helpPageLine) {
            p.screen.setTextColour(piece.colour);
            p.screen.writeText(piece.text, false);
        }
    }
}

void writePlaced(Program& p, const std::vector<PlacedLine>& lines) {
    for (const PlacedLine& line : lines) {
        p.screen.moveCursor(line.row, line.column, false);
        writePieces(p, line.pieces);
    }
}

void drawBox(Program& p, const Box& box) {
    p.screen.drawBox(box.x1, box.y1, box.x2, box.y2, box.colour);
}

void writeLeftBlock(Program& p, bool mouse) {
    writePieces(p, kRow3Start);
    writePieces(p, mouse ? kRow3EndMouse : kRow3EndKeyboard);
    endLine(p);
    writeRows(p, kLeftBlockRows4To9);
    if (mouse) {
        writePieces(p, kAltLegendRow);
        endLine(p);
    }
}

// One glyph per sample magnitude along the pixel line inside the label row.
void drawSampleGlyphs(Program& p) {
    ChartState& s = p.state;
    s.glyphColour = kSampleColour;
    s.glyphY = static_cast<Integer>(kCellSize * p.screen.cursorRow() - kSampleYFromCursorRow);
    s.glyphX = kSampleFirstX;
    for (int code : kSampleMagCodes) {
        s.glyphMagCode = static_cast<Integer>(code);
        drawStarGlyph(p);
        s.glyphX = static_cast<Integer>(s.glyphX + kSampleSpacing);
    }
    endLine(p);
}

void drawHelpPage(Program& p) {
    const bool mouse = p.state.mouseActive == 1;
    p.screen.clearScreen();
    restoreFigureColour(p);
    // Two line ends lead from the top left corner to the left block on row 3.
    p.screen.moveCursor(1, 1, false);
    endLine(p);
    endLine(p);
    writeLeftBlock(p, mouse);

    drawBox(p, kUpperRightBox);
    writePlaced(p, mouse ? kUpperRightMouse : kUpperRightKeyboard);
    drawBox(p, kLowerRightBox);
    writePlaced(p, kLowerRight);

    p.screen.moveCursor(kLowerBlockFirstRow, 1, false);
    writeRows(p, kLowerBlockToLabels);
    drawSampleGlyphs(p);
    writeRows(p, kLowerBlockAfterSamples);
    writeFurtherKeys(p);
}

// Polls until a key comes; every 3000 polls the prompt is written again in
// the other colour. The key is dropped.
void waitForAnyKey(Program& p) {
    ChartState& s = p.state;
    const int statusTop = kCellSize * s.statusRow;
    int polls = 0;
    int colour = kPromptColourA;
    do {
        ++polls;
        if (polls == kPollsPerPromptChange) {
            p.screen.moveCursor(s.statusRow, 1, true);
            p.screen.setTextColour(colour);
            p.screen.writeText(" Press any key to continue", false);
            p.screen.drawBox(kPromptBoxLeft, statusTop - kPromptBoxAbove, kPromptBoxRight,
                             statusTop + kPromptBoxBelow, kPromptBoxColour);
            polls = 0;
            colour = (colour == kPromptColourA) ? kPromptColourB : kPromptColourA;
        }
        s.keyText = p.screen.pollKey();
    } while (s.keyText.empty());
}

}  // namespace

std::span<const HelpSlot> furtherKeySlots() { return kFurtherKeySlots; }

void showHelpScreen(Program& p) {
    hideCrosshair(p);
    flipPage(p);
    drawHelpPage(p);
    waitForAnyKey(p);
    flipPage(p);
    // The prompt's cursor mark belongs to the help page; the chart has none.
    p.screen.moveCursor(p.screen.cursorRow(), p.screen.cursorColumn(), false);
    showCrosshair(p);
}

}  // namespace caelomap
