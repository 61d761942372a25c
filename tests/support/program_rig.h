// The program wired as the executable wires it: a backend, the emulated
// display on it, the mouse driver on the backend's pointer, a printer that
// writes its jobs to a file, and the program over them, not yet started.
#pragma once

#include <filesystem>
#include <utility>

#include "control/chart_layers.h"
#include "core/program.h"
#include "headless_harness.h"
#include "null_backend.h"
#include "platform/machine/mouse_driver.h"
#include "platform/machine/screen_services.h"
#include "print/printers.h"

namespace caelomap::testing {

template <typename Backend = NullBackend>
struct ProgramRig {
    // The catalogue is read from `catalogueFolder`, printer jobs go to
    // `printerFile`; the backend is built from `backendArguments`.
    template <typename... BackendArguments>
    ProgramRig(std::filesystem::path catalogueFolder, std::filesystem::path printerFile,
               BackendArguments&&... backendArguments)
        : backend(std::forward<BackendArguments>(backendArguments)...),
          screen(backend),
          mouse(backend),
          printer(std::move(printerFile)),
          p(screen, mouse, printer, std::move(catalogueFolder)) {
        installChartLayers(p);
    }
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    Backend backend;
    ScreenServices screen;
    MouseDriver mouse;
    FilePrinter printer;
    Program p;
};

// A temporary folder of its own, as a first base class of a fixture whose
// rig (the next base) reads its catalogue or writes its printer file there.
struct WorkFolder {
    TempFolder folder;
};

}  // namespace caelomap::testing
