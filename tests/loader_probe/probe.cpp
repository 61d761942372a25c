// A module for the loader's test: which copy was opened, and a function that
// is compiled in but not exported. Copy 2 also plays a window module left
// from another build: its table has another number.
#include "platform/backends/window_module_abi.h"
#include "platform/system/loadable_module.h"

CAELOMAP_MODULE_ENTRY int caelomap_probe_copy() { return CAELOMAP_PROBE_COPY; }

extern "C" int caelomap_probe_hidden() { return -CAELOMAP_PROBE_COPY; }

#if CAELOMAP_PROBE_COPY == 2
namespace {
const CaelomapWindowModule kOtherBuildsTable = {kCaelomapWindowModuleAbi + 1, nullptr};
}  // namespace

CAELOMAP_MODULE_ENTRY const CaelomapWindowModule* caelomap_window_module() {
    return &kOtherBuildsTable;
}
#endif
