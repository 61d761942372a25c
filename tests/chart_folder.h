// A folder with the bundled catalogue where the built program runs on a key
// script, with no print system to ask unless the run's environment names one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "headless_harness.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap::testing {

class ChartFolder {
public:
    ChartFolder() { copyBundledCatalogue(folder.path()); }
    std::filesystem::path operator/(const std::string& name) const { return folder.path() / name; }
    const std::filesystem::path& path() const { return folder.path(); }
    void write(const std::string& name, const std::string& contents) const {
        folder.write(name, contents);
    }
    // Runs the program headless on `keys` with `options`; `environment` goes
    // before the command (for example "CUPS_SERVER=...").
    ProcessResult run(const std::string& keys, const std::string& options,
                      const std::string& environment = "") const {
        folder.write("keys", keys);
        return runProgramProcess("--headless --keys keys " + options, folder.path(), "",
                                 "env " + environment);
    }
    // Names in `where` that start with "." or are the print's temporary files.
    static std::vector<std::string> leftovers(const std::filesystem::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") || name.starts_with("CAELOMAP.T")) names.push_back(name);
        }
        return names;
    }

private:
    TempFolder folder;
    NoPrintSystem noPrintSystem;
};

}  // namespace caelomap::testing
