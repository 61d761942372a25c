// Constellation stick figures and the one line primitive.
#pragma once

namespace caelomap {

struct Program;

void drawConstellationFigure(Program& p);
// From (lineStartX, lineStartY) to (lineEndX, lineEndY) in attribute 8,
// painting only background pixels.
void drawSegment(Program& p);

}  // namespace caelomap
