// A stand-in for the system's `lp`: a shell script in a temporary folder put
// in front of PATH for the life of the object, with no print system to ask.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "headless_harness.h"

namespace caelomap::testing {

// An environment variable set for the life of the object, then put back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// CUPS_SERVER naming a socket where no scheduler listens, so the print
// system cannot be asked and the machine's own CUPS plays no part.
class NoPrintSystem {
public:
    NoPrintSystem() = default;
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    ScopedVariable server_{"CUPS_SERVER", (folder_.path() / "no-scheduler.sock").string()};
};

class StandInLp {
public:
    // With no script, PATH holds only an empty folder: no `lp` is found.
    explicit StandInLp(const std::optional<std::string>& script)
        : path_("PATH", searchPath(script, folder_.path())) {}
    StandInLp(const StandInLp&) = delete;
    StandInLp& operator=(const StandInLp&) = delete;

private:
    // Writes the script as `lp` in `folder`; the search path with `folder`
    // first, or with `folder` alone when there is no script.
    static std::string searchPath(const std::optional<std::string>& script,
                                  const std::filesystem::path& folder) {
        std::string path = folder.string();
        if (!script) return path;
        const std::filesystem::path lp = folder / "lp";
        std::ofstream(lp) << "#!/bin/sh\n" << *script;
        std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
        const char* previous = std::getenv("PATH");
        return path + ':' + (previous != nullptr ? previous : "/usr/bin:/bin");
    }

    NoPrintSystem noPrintSystem_;
    TempFolder folder_;
    ScopedVariable path_;
};

}  // namespace caelomap::testing
