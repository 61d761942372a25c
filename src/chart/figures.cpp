#include "chart/figures.h"
#include "control/program.h"

namespace caelomap {
void drawConstellationFigure(Program& p) { (void)p; }  // placeholder until built
void drawSegment(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
