#include "lookup/crosshair.h"
#include "control/program.h"

namespace caelomap {
void showCrosshair(Program& p) { (void)p; }  // placeholder until built
void hideCrosshair(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
