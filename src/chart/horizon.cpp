#include "chart/horizon.h"
#include "control/program.h"

namespace caelomap {
void plotHorizon(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
