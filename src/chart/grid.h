#pragma once

namespace caelomap {

struct Program;

// The dotted equatorial grid over the chart; Space stops it between circles.
void plotGrid(Program& p);

}  // namespace caelomap
