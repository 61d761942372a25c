// The status line on text row 43. Columns 1-62 carry messages, prompts and
// the coordinate readout; columns 41-64 the six colour slots (slot k in
// colour 15 - k); columns 65-80 the star count, the width, the DRAW mark and
// the navigation mode. Every cursor move here hides the cursor.
#include "furniture/status_line.h"

#include <string>
#include <string_view>

#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "platform/rounding.h"

namespace caelomap {
namespace {

constexpr int kMessageWidth = 62;  // clearStatusLine leaves column 63 alone
constexpr int kSlotColumn = 41;
constexpr std::size_t kSlotTextLength = 3;
constexpr int kModeColumn = 65;

constexpr int kStarCountColour = 2;
constexpr int kWidthColour = 7;
constexpr int kDrawMarkColour = 8;
constexpr int kCursorModeColour = 2;
constexpr int kPanColour = 6;
constexpr int kMousePointersColour = 10;

constexpr int kLabelColour = 6;
constexpr int kValueColour = 14;
constexpr double kMinutesPerUnit = 60.0;

void writeNumber(Program& p, int colour, std::string_view pattern, double value) {
    p.screen.setTextColour(colour);
    p.screen.writeNumber(pattern, value);
}

void moveToStatusColumn(Program& p, int column) {
    p.screen.moveCursor(p.state.statusRow, column, false);
}

// A slot always takes exactly its four columns, whatever text it holds.
std::string slotText(const std::string& held) {
    std::string text = held.substr(0, kSlotTextLength);
    text.resize(kSlotTextLength, ' ');
    return text;
}

void writeNavigationMode(Program& p) {
    const ChartState& s = p.state;
    if (s.navMode == 1) {
        writeInColour(p, kCursorModeColour, "CURSOR");
    } else if (s.mouseActive != 0) {
        writeInColour(p, kPanColour, "PAN");
        writeInColour(p, kMousePointersColour,
                      std::string{' ', kCharRightPointer, kCharLeftPointer});
    } else {
        writeInColour(p, kPanColour, "PAN   ");
    }
}

// A whole number of degrees or hours, then the minutes counted upward from it,
// rounded to the nearest minute (so 59.5 minutes and more show as 60). Rounding
// down goes toward minus infinity and saturates, so a value far outside any
// pattern shows as "*"s instead of converting out of range.
struct DegreesAndMinutes {
    int whole;
    int minutes;
};

DegreesAndMinutes split(float value) {
    const double v = value;
    const int whole = floorToInt(v);
    const int minutes = floorToInt((v - whole) * kMinutesPerUnit + 0.5);
    return {whole, minutes};
}

}  // namespace

void clearStatusLine(Program& p) {
    moveToStatusColumn(p, 1);
    p.screen.writeText(std::string(kMessageWidth, ' '), false);
    moveToStatusColumn(p, 1);
    p.screen.setTextColour(kPlainColour);
}

void showColourSlots(Program& p) {
    moveToStatusColumn(p, kSlotColumn);
    for (int k = 1; k <= kColourSlotBound; ++k) {
        writeInColour(p, kSlotColourBase - k, slotText(p.state.colourSlotConst[k]) + " ");
    }
}

void showModeFields(Program& p) {
    const ChartState& s = p.state;
    moveToStatusColumn(p, kModeColumn);
    writeNumber(p, kStarCountColour, "####", s.starsPlotted);
    writeInColour(p, kWidthColour, " ");
    writeNumber(p, kWidthColour, "###", s.fieldWidthDeg);
    writeInColour(p, kWidthColour, std::string(1, kCharDegree));
    if (s.drawMode == -1) {
        writeInColour(p, kWidthColour, " ");
    } else {
        writeInColour(p, kDrawMarkColour, std::string(1, kCharUpDownArrow));
    }
    writeNavigationMode(p);
    p.screen.setTextColour(kPlainColour);
}

void showCoordinates(Program& p) {
    moveToStatusColumn(p, 1);
    writeInColour(p, kLabelColour, "Current coordinates:");
    showCoordinateValues(p);
}

void showCoordinateValues(Program& p) {
    const DegreesAndMinutes ra = split(p.state.centreRaHours);
    const DegreesAndMinutes dec = split(p.state.centreDecDeg);
    writeInColour(p, kLabelColour, " RA=");
    writeNumber(p, kValueColour, "##", ra.whole);
    writeInColour(p, kLabelColour, "h");
    writeNumber(p, kValueColour, "##", ra.minutes);
    writeInColour(p, kLabelColour, "' DEC=");
    writeNumber(p, kValueColour, "###", dec.whole);
    writeInColour(p, kLabelColour, std::string(1, kCharDegree));
    writeNumber(p, kValueColour, "##", dec.minutes);
    writeInColour(p, kLabelColour, "'");
}

}  // namespace caelomap
