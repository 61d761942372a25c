// Constellation stick figures and the one line primitive.
#pragma once

#include <string>
#include <vector>

namespace caelomap {

struct Program;
struct StarTable;

void drawConstellationFigure(Program& p);
// One entry of the figure table ("ORI:BET-..."), its stars joined between
// the positions of the last plot as drawConstellationFigure joins them, in
// the constellation of its own key. DRAW mode's pen and the selected
// constellation stay as they were.
void drawFigureLines(Program& p, const std::string& entry);
// The catalogue's stars an entry names, each once, in the entry's order.
std::vector<int> figureStars(const StarTable& stars, const std::string& entry);

// From (lineStartX, lineStartY) to (lineEndX, lineEndY) in attribute 8,
// painting only background pixels.
void drawSegment(Program& p);

}  // namespace caelomap
