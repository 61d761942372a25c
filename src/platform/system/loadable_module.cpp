#include "platform/system/loadable_module.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ownedByUsOrRoot(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == ::geteuid();
}

bool othersMayWrite(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Why a module at `file` (which exists) must not be loaded: the file or its
// folder is another user's or open to others' writing, or a folder above it
// lets others replace what is below (open to writing without the sticky
// bit, or another user's). Empty when it may be loaded.
std::string untrustedReason(const std::filesystem::path& file) {
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::canonical(file, failed);
    if (failed) return failed.message();
    std::filesystem::path part = real;
    for (int depth = 0;; ++depth) {
        struct stat info {};
        if (::stat(part.c_str(), &info) != 0) return part.string() + " cannot be examined";
        const bool ownFolderOrFile = depth <= 1;
        if (!ownedByUsOrRoot(info)) return part.string() + " belongs to another user";
        if (othersMayWrite(info) && (ownFolderOrFile || (info.st_mode & S_ISVTX) == 0))
            return part.string() + " can be written by other users";
        if (part == part.root_path()) return {};
        part = part.parent_path();
    }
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
        std::error_code missing;
        if (!std::filesystem::exists(file, missing)) {
            error = file + ": cannot open shared object file: " + std::strerror(ENOENT);
            continue;
        }
        if (const std::string refused = untrustedReason(file); !refused.empty()) {
            // Someone else could have put it there: it is not run.
            error = "not loading " + file;
            error += ": " + refused;
            std::cerr << "caelomap: " << error << '\n';
            continue;
        }
        // RTLD_LOCAL: the module's symbols stay its own and never stand in
        // for the program's.
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return LoadableModule(handle);
        }
        // The module is here but will not load (a library it needs is
        // missing, say): a copy further on may be from another build.
        error = lastLoaderError();
        break;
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
