// The print module's one exported symbol: its table of entry points.
#include "platform/system/loadable_module.h"
#include "print/module/print_module_abi.h"
#include "print/module/print_module_parts.h"

namespace {

const CaelomapPrintModule kTable = {
    kCaelomapPrintModuleAbi,
    caelomap::print_module::writePdf,
    caelomap::print_module::describeDestination,
    caelomap::print_module::writeVectorPages,
};

}  // namespace

CAELOMAP_MODULE_ENTRY const CaelomapPrintModule* caelomap_print_module() { return &kTable; }
