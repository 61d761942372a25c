#include "control/startup.h"
#include "control/program.h"

namespace caelomap {
void startProgram(Program& p) { (void)p; }  // placeholder until built
void restartProgram(Program& p) { (void)p; }  // placeholder until built
void enterFieldCentre(Program& p) { (void)p; }  // placeholder until built
void replotChart(Program& p) { (void)p; }  // placeholder until built
void selectPages(Program& p) { (void)p; }  // placeholder until built
void resetPalette(Program& p) { (void)p; }  // placeholder until built
void flipPage(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
