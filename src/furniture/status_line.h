// The status line on text row 43: messages and prompts from column 1, the six
// colour slots in columns 41-64 and the mode fields in columns 65-80.
#pragma once

#include <string>

namespace caelomap {

struct ChartState;
struct Program;

// The two number fields of one coordinate of the readout: the whole hours
// (through "##") or degrees (through "###") with the value's sign, and the
// remaining minutes of the magnitude rounded to the nearest minute (through
// "##"). Minutes that round to 60 carry into the whole number, and 24 h shows
// as 0 h.
struct CoordinateText {
    std::string whole;
    std::string minutes;
};
CoordinateText rightAscensionText(float hours);
CoordinateText declinationText(float degrees);

// Columns 1 to this carry messages; clearStatusLine blanks them and leaves
// column 63 alone.
constexpr int kStatusMessageWidth = 62;

void clearStatusLine(Program& p);
void showColourSlots(Program& p);
void showModeFields(Program& p);
void showCoordinates(Program& p);
void showCoordinateValues(Program& p);

// The field centre as showCoordinateValues writes it (" RA=11h 9' DEC= 50", the
// degree sign, "41'"), in the display's code page.
std::string coordinateValuesText(const ChartState& s);
// The field width as the mode fields show it, without the degree sign: "120".
std::string fieldWidthText(const ChartState& s);

}  // namespace caelomap
