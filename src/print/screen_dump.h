#pragma once

namespace caelomap {

struct Program;

// P: prints the screen, black on white, as a PCL raster job.
void printScreen(Program& p);

}  // namespace caelomap
