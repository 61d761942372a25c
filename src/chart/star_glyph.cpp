#include "chart/star_glyph.h"
#include "control/program.h"

namespace caelomap {
void drawStarGlyph(Program& p) { (void)p; }  // placeholder until built
void repaintChart(Program& p) { (void)p; }  // placeholder until built
void repaintInPlace(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
