#include "platform/system/loadable_module.h"

#include <system_error>
#include <utility>

#include <dlfcn.h>

namespace caelomap {

namespace {

std::filesystem::path executableFolder() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    return self.parent_path();
}

std::string lastLoaderError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown dynamic loader error";
}

}  // namespace

// Beside the executable (a build tree), then the module folder of the
// installation the executable is in (wherever it was installed to), then the
// module folder it was built for.
std::vector<std::filesystem::path> moduleFolders() {
    std::vector<std::filesystem::path> folders;
    if (auto here = executableFolder(); !here.empty()) {
        folders.push_back(here.parent_path() / CAELOMAP_RELATIVE_MODULE_DIR);
        folders.insert(folders.begin(), std::move(here));
    }
    folders.emplace_back(CAELOMAP_INSTALLED_MODULE_DIR);
    return folders;
}

std::optional<LoadableModule> LoadableModule::open(std::string_view name, std::string& error) {
    return openFromFolders(name, moduleFolders(), error);
}

std::optional<LoadableModule> LoadableModule::openFromFolders(
    std::string_view name, const std::vector<std::filesystem::path>& folders, std::string& error) {
    error = "no folder to look for " + std::string(name) + " in";
    for (const std::filesystem::path& folder : folders) {
        const std::string file = (folder / name).string();
        // RTLD_LOCAL: the module's symbols stay its own and never stand in
        // for the program's.
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return LoadableModule(handle);
        }
        error = lastLoaderError();
        // The module is here but will not load (a library it needs is
        // missing, say): a copy further on may be from another build.
        std::error_code failed;
        if (std::filesystem::exists(file, failed)) break;
    }
    return std::nullopt;
}

void* LoadableModule::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return dlsym(handle_, name);
}

LoadableModule::LoadableModule(LoadableModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadableModule& LoadableModule::operator=(LoadableModule&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

LoadableModule::~LoadableModule() { close(); }

void LoadableModule::close() noexcept {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace caelomap
