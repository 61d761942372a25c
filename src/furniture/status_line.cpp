// The status line on text row 43. Columns 1-62 carry messages, prompts and
// the coordinate readout; columns 41-64 the six colour slots (slot k in
// colour 15 - k); columns 65-80 the star count, the width, the DRAW mark and
// the navigation mode. Every cursor move here hides the cursor.
#include "furniture/status_line.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "platform/machine/rounding.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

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
constexpr int kMinutesPerWhole = 60;
constexpr int kWholeHoursPerDay = static_cast<int>(kHoursPerDay);
constexpr std::string_view kHoursPattern = "##";
constexpr std::string_view kDegreesPattern = "###";
constexpr std::string_view kMinutesPattern = "##";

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

// A coordinate as a sign, a whole number of hours or degrees and the
// remaining minutes of its magnitude, rounded to the nearest minute; 60
// minutes carry into the whole number. Rounding saturates, so a value far
// outside any pattern shows as "*"s instead of converting out of range.
struct SignedMinutes {
    bool negative;
    int whole;
    int minutes;
};

SignedMinutes split(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    int whole = floorToInt(magnitude);
    int minutes = floorToInt((magnitude - whole) * kMinutesPerUnit + 0.5);
    if (minutes == kMinutesPerWhole && whole < std::numeric_limits<int>::max()) {
        minutes = 0;
        ++whole;
    }
    return {value < 0.0f, whole, minutes};
}

// The whole number through `pattern`, a minus sign before it for a negative
// value (so a southern value under one degree shows "-0").
std::string wholeText(const SignedMinutes& v, std::string_view pattern) {
    if (!v.negative) return formatNumber(pattern, v.whole);
    if (v.whole == 0) return std::string(pattern.size() - 2, ' ') + "-0";
    return formatNumber(pattern, -static_cast<double>(v.whole));
}

CoordinateText coordinateText(const SignedMinutes& v, std::string_view wholePattern) {
    return {wholeText(v, wholePattern), formatNumber(kMinutesPattern, v.minutes)};
}

// The readout of the field centre, piece by piece in its colours.
struct ColouredPiece {
    int colour;
    std::string text;
};

std::array<ColouredPiece, 9> coordinatePieces(const ChartState& s) {
    const CoordinateText ra = rightAscensionText(s.centreRaHours);
    const CoordinateText dec = declinationText(s.centreDecDeg);
    return {{{kLabelColour, " RA="},
             {kValueColour, ra.whole},
             {kLabelColour, "h"},
             {kValueColour, ra.minutes},
             {kLabelColour, "' DEC="},
             {kValueColour, dec.whole},
             {kLabelColour, std::string(1, kCharDegree)},
             {kValueColour, dec.minutes},
             {kLabelColour, "'"}}};
}

}  // namespace

void clearStatusLine(Program& p) {
    moveToStatusColumn(p, 1);
    p.screen.writeText(std::string(kStatusMessageWidth, ' '), false);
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
    writeInColour(p, kWidthColour, fieldWidthText(s));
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

CoordinateText rightAscensionText(float hours) {
    SignedMinutes v = split(hours);
    if (!v.negative && v.whole == kWholeHoursPerDay && v.minutes == 0) v.whole = 0;  // 24 h is 0 h
    return coordinateText(v, kHoursPattern);
}

CoordinateText declinationText(float degrees) {
    return coordinateText(split(degrees), kDegreesPattern);
}

void showCoordinateValues(Program& p) {
    for (const auto& piece : coordinatePieces(p.state)) writeInColour(p, piece.colour, piece.text);
}

std::string coordinateValuesText(const ChartState& s) {
    std::string text;
    for (const auto& piece : coordinatePieces(s)) text += piece.text;
    return text;
}

std::string fieldWidthText(const ChartState& s) { return formatNumber("###", s.fieldWidthDeg); }

}  // namespace caelomap
