// The window: the SDL2 backend, built as a module of its own
// (libcaelomap_window.so) so that a run without a window never maps SDL2 and
// the libraries under it. The program opens the module here, when it opens
// the window.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/window_module_abi.h"
#include "platform/machine/display_backend.h"
#include "platform/system/loadable_module.h"

namespace caelomap {

// The window module's table of entry points when `module` has one of this
// program's shape; otherwise nullptr, with the reason in `error`.
const CaelomapWindowModule* windowModuleTable(const LoadableModule& module, std::string& error);

// An open window and the module its code lives in; the window goes before
// the module is closed.
struct OpenedWindow {
    LoadableModule module;
    std::unique_ptr<DisplayBackend> backend;
};

// Loads the window module and opens the window; throws std::runtime_error
// when the module cannot be loaded or no display can be had.
OpenedWindow openWindow();

}  // namespace caelomap
