#include "print/screen_dump.h"
#include "control/program.h"

namespace caelomap {
void printScreen(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
