// Star glyphs by magnitude, and the repaints from stored positions.
#pragma once

namespace caelomap {

struct Program;

void drawStarGlyph(Program& p);
// Clears the screen and redraws from the stored positions, grid included.
void repaintChart(Program& p);
// Redraws the stars over the present picture, without the grid.
void repaintInPlace(Program& p);

}  // namespace caelomap
