#include "chart/grid.h"
#include "control/program.h"

namespace caelomap {
void plotGrid(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
