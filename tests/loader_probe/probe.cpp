// A module for the loader's test: which copy was opened, and a function that
// is compiled in but not exported.
#include "platform/system/loadable_module.h"

CAELOMAP_MODULE_ENTRY int caelomap_probe_copy() { return CAELOMAP_PROBE_COPY; }

extern "C" int caelomap_probe_hidden() { return -CAELOMAP_PROBE_COPY; }
