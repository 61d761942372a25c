#include "control/help_screen.h"
#include "control/program.h"

namespace caelomap {
void showHelpScreen(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
