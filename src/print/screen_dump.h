#pragma once

#include <string_view>

namespace caelomap {

struct Program;

// P: prints the screen, black on white, as a PCL raster job. `sky` names
// the place and the moment of the chart for a PDF's caption (empty: the
// chart has no moment).
void printScreen(Program& p, std::string_view sky = {});

}  // namespace caelomap
