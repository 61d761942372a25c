#include "platform/backends/window_backend.h"

#include <stdexcept>
#include <utility>

namespace caelomap {

OpenedWindow openWindow() {
    std::string error;
    std::optional<LoadableModule> module = LoadableModule::open(kWindowModuleFile, error);
    if (!module) throw std::runtime_error("cannot load the window module: " + error);
    const auto open = reinterpret_cast<OpenWindowEntry>(module->symbol(kOpenWindowEntry));
    if (open == nullptr)
        throw std::runtime_error(std::string(kWindowModuleFile) + " has no " + kOpenWindowEntry);
    std::unique_ptr<DisplayBackend> backend(open(&error));
    if (!backend) throw std::runtime_error(error);
    return OpenedWindow{std::move(*module), std::move(backend)};
}

}  // namespace caelomap
