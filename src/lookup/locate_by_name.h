#pragma once

namespace caelomap {

struct Program;

// F8: finds a star by its six-character identifier.
void locateStarByName(Program& p);

}  // namespace caelomap
