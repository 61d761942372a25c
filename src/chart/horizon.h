#pragma once

namespace caelomap {

struct Program;

// H: blanks everything more than 90 degrees from the centre (width >= 180).
void plotHorizon(Program& p);

}  // namespace caelomap
