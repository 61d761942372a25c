#include "lookup/identify.h"
#include "control/program.h"

namespace caelomap {
void identifyNearestStar(Program& p) { (void)p; }  // placeholder until built
void showStarName(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
