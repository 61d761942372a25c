#include "control/auto_motion.h"
#include "control/program.h"

namespace caelomap {
void autoMotion(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
