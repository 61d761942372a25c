// Start-up and restart, and the choice of the field of view.
#pragma once

namespace caelomap {

struct ChartState;
struct Program;

// The program's entry: assigns the fixed texts, runs the initialisation
// sequence and draws the first chart. The caller then runs the command loop.
void startProgram(Program& p);
// The initialisation sequence (Alt-F1 runs it again without reloading).
void restartProgram(Program& p);
// The field of view: the defaults on the first pass, the three prompts after F5.
void enterFieldCentre(Program& p);

// Pieces of the initialisation sequence, which also give the test fixtures
// the start-up values instead of copies of them:
// the screen and chart sizes, the aspect ratio, the viewport (the whole
// screen), the scale numerator and the chart centre;
void setGeometry(Program& p);
// the two colours of attribute 8, without setting the palette;
void setPaletteValues(ChartState& s);
// pi and the degrees-to-radians factor.
void setAngleUnits(ChartState& s);

}  // namespace caelomap
