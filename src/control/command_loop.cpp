#include "control/command_loop.h"
#include "control/program.h"

namespace caelomap {
void commandLoop(Program& p) { (void)p; }  // placeholder until built
void clearStarColours(Program& p) { (void)p; }  // placeholder until built
void askFieldWidth(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
