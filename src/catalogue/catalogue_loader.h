// Reading the four catalogue files into the star table, with progress
// messages on the screen and the mouse detection between the first two.
#pragma once

namespace caelomap {

struct Program;

void loadCatalogue(Program& p);

}  // namespace caelomap
