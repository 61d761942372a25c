#include "catalogue/catalogue_loader.h"
#include "control/program.h"

namespace caelomap {
void loadCatalogue(Program& p) { (void)p; }  // placeholder until built
}  // namespace caelomap
