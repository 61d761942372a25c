// A module of the program (a shared object beside the executable or in the
// installed module folder), opened on demand with dlopen. Capabilities that
// pull in large libraries, such as the window and its SDL2, live in modules
// so that a run which never uses them never maps those libraries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelomap {

class LoadableModule {
public:
    // Opens the program's module `name` (a file name like "libcaelomap_window.so"), looked for
    // in the folder of the running executable first, then in the installed module folder.
    // Returns std::nullopt and sets `error` (dlerror's text) when it cannot be opened.
    static std::optional<LoadableModule> open(std::string_view name, std::string& error);

    // The same, looked for in `folders` in turn, and opened from the first
    // that has the file. When it will not load from there, the error is the
    // loader's for that file and no later folder is tried; when no folder
    // has it, the error is the one from the last folder tried.
    static std::optional<LoadableModule> openFromFolders(
        std::string_view name, const std::vector<std::filesystem::path>& folders,
        std::string& error);

    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;

    LoadableModule(LoadableModule&& other) noexcept;
    LoadableModule& operator=(LoadableModule&& other) noexcept;
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;
    ~LoadableModule();

private:
    explicit LoadableModule(void* handle) : handle_(handle) {}
    void close() noexcept;

    void* handle_ = nullptr;
};

// Where the modules are looked for: the running executable's folder, then
// the installed module folder (first beside the installed executable, as
// PREFIX/lib/caelomap for PREFIX/bin/caelomap, then where it was built to be).
std::vector<std::filesystem::path> moduleFolders();

}  // namespace caelomap

// Marks a module's entry point: exported by its plain C name, while
// everything else in the module stays hidden.
#define CAELOMAP_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
