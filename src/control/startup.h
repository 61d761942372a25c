// Start-up and restart, the choice of the field of view, the replot, and the
// selection of display pages and palette.
#pragma once

namespace caelomap {

struct Program;

// The program's entry: assigns the fixed texts, runs the initialisation
// sequence and draws the first chart. The caller then runs the command loop.
void startProgram(Program& p);
// The initialisation sequence (Alt-F1 runs it again without reloading).
void restartProgram(Program& p);
// The field of view: the defaults on the first pass, the three prompts after F5.
void enterFieldCentre(Program& p);
// hideCrosshair, plotChart, showCrosshair.
void replotChart(Program& p);
void selectPages(Program& p);
void resetPalette(Program& p);
// Attribute 8 back to its normal colour, which a drawn figure may have
// switched; part of resetPalette.
void restoreFigureColour(Program& p);
void flipPage(Program& p);

}  // namespace caelomap
