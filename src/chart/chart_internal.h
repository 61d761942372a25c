// Pieces shared by the chart routines (plot, repaints, figures) and reached
// by their tests and benchmarks; not part of the program's command set.
#pragma once

namespace caelomap {

struct Program;
class ScreenServices;

// The glyph of a star of magnitude code `magCode` at (x, y) in `colour`:
// 1 to 11 pixels, more for brighter stars.
void plotGlyphShape(ScreenServices& screen, int x, int y, int magCode, int colour);

// Projects every star of the table around the field centre, in table
// order, stores its pixel position and draws its glyph; the star layer's
// plot. The sines and cosines of the declinations are the table's own.
void plotStars(Program& p);

// Every star with a stored position redrawn in its colour (dimmed when faint,
// black when fainter than the limit); the middle of both repaints.
void repaintStars(Program& p);

// Draws the figure a constellation command left pending, with the pen lifted
// before and after, and clears the request.
void drawPendingFigure(Program& p);

}  // namespace caelomap
