#include "lookup/constellations.h"
#include "control/program.h"

namespace caelomap {
void selectConstellation(Program& p, ConstellationKey key) { (void)p; (void)key; }  // placeholder until built
void applyConstellation(Program& p) { (void)p; }  // placeholder until built
void listConstellations(Program& p) { (void)p; }  // placeholder until built
void showConstellationName(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
