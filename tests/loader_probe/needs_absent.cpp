// A copy of the loader's test module that cannot be loaded: it needs a
// library the dynamic loader does not find.
#include "platform/system/loadable_module.h"

extern "C" int caelomap_probe_absent_part();

CAELOMAP_MODULE_ENTRY int caelomap_probe_copy() { return caelomap_probe_absent_part(); }
