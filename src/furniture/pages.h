// The display pages drawn on and shown, and the two palette entries the
// program changes.
#pragma once

namespace caelomap {

struct Program;

// Shows and draws on the pages the state names, and resets the palette.
void selectPages(Program& p);
void resetPalette(Program& p);
// Attribute 8 back to its normal colour, which a drawn figure may have
// switched; part of resetPalette.
void restoreFigureColour(Program& p);
// Draws on and shows the other page.
void flipPage(Program& p);

}  // namespace caelomap
