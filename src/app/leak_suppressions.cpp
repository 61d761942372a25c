// Built into the program and the tests under the sanitizers only: the leak
// checker's list of allocations that the system's libraries never free and
// that are no fault of this program's.
//
// fontconfig, which cairo uses for the caption of a printed PDF, keeps a few
// small pattern values (FcValueSave) for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// And the checker does not list the suppressions it used, which would read as
// the program's own error output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
