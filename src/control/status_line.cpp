#include "control/status_line.h"
#include "control/program.h"

namespace caelomap {
void clearStatusLine(Program& p) { (void)p; }  // placeholder until built
void showColourSlots(Program& p) { (void)p; }  // placeholder until built
void showModeFields(Program& p) { (void)p; }  // placeholder until built
void showCoordinates(Program& p) { (void)p; }  // placeholder until built
void showCoordinateValues(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
