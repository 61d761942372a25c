// Constellation stick figures and the one line primitive.
#pragma once

namespace caelomap {

struct Program;

// The colour attribute of every figure line and DRAW-mode segment.
constexpr int kLineAttribute = 8;

void drawConstellationFigure(Program& p);
// From (lineStartX, lineStartY) to (lineEndX, lineEndY) in attribute 8,
// painting only background pixels.
void drawSegment(Program& p);

}  // namespace caelomap
