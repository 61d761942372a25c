#include "control/title_screen.h"
#include "control/program.h"

namespace caelomap {
void showTitleScreen(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
