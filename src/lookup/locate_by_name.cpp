#include "lookup/locate_by_name.h"
#include "control/program.h"

namespace caelomap {
void locateStarByName(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
