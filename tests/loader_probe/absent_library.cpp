// A library the broken copy of the loader's test module needs, built where
// the dynamic loader never looks for it.
extern "C" __attribute__((visibility("default"))) int caelomap_probe_absent_part() { return 4; }
