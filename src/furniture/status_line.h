// The status line on text row 43: messages and prompts from column 1, the six
// colour slots in columns 41-64 and the mode fields in columns 65-80.
#pragma once

namespace caelomap {

struct Program;

void clearStatusLine(Program& p);
void showColourSlots(Program& p);
void showModeFields(Program& p);
void showCoordinates(Program& p);
void showCoordinateValues(Program& p);

}  // namespace caelomap
