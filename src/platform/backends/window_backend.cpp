/*
 * Opens the window module at run time and asks it for a backend. openWindow() goes from module to
 * table to window, and a failure at any of these stages leaves as a std::runtime_error with its
 * reason.
 */
#include "platform/backends/window_backend.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace caelomap {

namespace {

constexpr std::size_t kErrorTextBound = 512;

using ModuleEntry = const CaelomapWindowModule* (*)();

}  // namespace

// The number is compared before openWindow is touched, so a table of another shape is never called
// through.
const CaelomapWindowModule* windowModuleTable(const LoadableModule& module, std::string& error) {
    const auto entry = reinterpret_cast<ModuleEntry>(module.symbol(kCaelomapWindowModuleEntry));
    const CaelomapWindowModule* found = entry != nullptr ? entry() : nullptr;
    if (found == nullptr || found->abiVersion != kCaelomapWindowModuleAbi) {
        error = std::string(kCaelomapWindowModuleFile) + " is not this program's window module";
        return nullptr;
    }
    return found;
}

OpenedWindow openWindow() {
    std::string error;
    std::optional<LoadableModule> module = LoadableModule::open(kCaelomapWindowModuleFile, error);
    if (!module) throw std::runtime_error("cannot load the window module: " + error);
    const CaelomapWindowModule* table = windowModuleTable(*module, error);
    if (table == nullptr) throw std::runtime_error(error);
    // Zeroed, so the reason is an empty string if nothing is written.
    std::array<char, kErrorTextBound> reason{};
    std::unique_ptr<DisplayBackend> backend(table->openWindow(reason.data(), reason.size()));
    if (!backend) throw std::runtime_error(reason.data());
    // Members are destroyed in reverse order, so backend must stay declared after module.
    return OpenedWindow{std::move(*module), std::move(backend)};
}

}  // namespace caelomap
