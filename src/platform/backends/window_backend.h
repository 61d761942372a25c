// The window: the SDL2 backend, built as a module of its own
// (libcaelomap_window.so) so that a run without a window never maps SDL2 and
// the libraries under it. The program opens the module here, when it opens
// the window.
#pragma once

#include <memory>
#include <string>

#include "platform/machine/display_backend.h"
#include "platform/system/loadable_module.h"

namespace caelomap {

constexpr const char* kWindowModuleFile = "libcaelomap_window.so";

// The module's one entry point: opens the window, or gives nullptr with the
// reason in `error`.
constexpr const char* kOpenWindowEntry = "caelomap_open_window";
using OpenWindowEntry = DisplayBackend* (*)(std::string* error);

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
