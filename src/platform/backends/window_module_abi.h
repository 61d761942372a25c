// The table of entry points of the window module (libcaelomap_window.so), the
// only code of the program that uses SDL2. The program opens the module when
// it opens a window and checks the table's number before it calls anything in
// it, so a module left from another build is refused with a message instead
// of being called with the wrong shapes.
#pragma once

#include <cstddef>

namespace caelomap {
class DisplayBackend;
}

extern "C" {

// Raised whenever the table, or the DisplayBackend interface that the opened
// window implements, changes shape.
inline constexpr int kCaelomapWindowModuleAbi = 1;
inline constexpr const char* kCaelomapWindowModuleFile = "libcaelomap_window.so";
inline constexpr const char* kCaelomapWindowModuleEntry = "caelomap_window_module";

struct CaelomapWindowModule {
    int abiVersion;
    // Opens the window: a backend made with new, which the program deletes
    // before it closes the module; or nullptr with the reason in `error`.
    caelomap::DisplayBackend* (*openWindow)(char* error, std::size_t errorSize);
};

}  // extern "C"
