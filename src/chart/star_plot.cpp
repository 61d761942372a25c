#include "chart/star_plot.h"
#include "control/program.h"

namespace caelomap {
void plotChart(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
