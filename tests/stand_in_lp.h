// A stand-in for the system's `lp`: a shell script in a temporary folder put
// in front of PATH for the life of the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "headless_harness.h"

namespace caelomap::testing {

class StandInLp {
public:
    // With no script, PATH holds only an empty folder: no `lp` is found.
    explicit StandInLp(const std::optional<std::string>& script) {
        if (const char* path = std::getenv("PATH")) previous_ = path;
        std::string path = folder_.path().string();
        if (script) {
            const std::filesystem::path lp = folder_.path() / "lp";
            std::ofstream(lp) << "#!/bin/sh\n" << *script;
            std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
            path += ':';
            path += previous_.value_or("/usr/bin:/bin");
        }
        setenv("PATH", path.c_str(), 1);
    }
    ~StandInLp() {
        if (previous_)
            setenv("PATH", previous_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    StandInLp(const StandInLp&) = delete;
    StandInLp& operator=(const StandInLp&) = delete;

private:
    std::optional<std::string> previous_;
    TempFolder folder_;
};

}  // namespace caelomap::testing
