#pragma once

namespace caelomap {

struct Program;

// M: turns the sky in 15-minute steps of right ascension until Space.
void autoMotion(Program& p);

}  // namespace caelomap
