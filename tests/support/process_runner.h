// Runs the built caelomap program as a separate process, the way a user or a
// script does, and collects its exit status and output.
#pragma once

#include <filesystem>
#include <string>

namespace caelomap::testing {

struct ProcessResult {
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs the program with `arguments` (already quoted for the shell, e.g.
// "--headless --keys keys.txt") in the folder `workingDir`, feeding `input` to
// its standard input. `environment` is put before the command (for example
// "env -u DISPLAY SDL_VIDEODRIVER=x11").
ProcessResult runProgramProcess(const std::string& arguments,
                                const std::filesystem::path& workingDir,
                                const std::string& input = "", const std::string& environment = "");

// Runs a shell command line (a tool such as pdfinfo), its input from
// /dev/null, and collects its status and output.
ProcessResult runCommand(const std::string& command);

// A text quoted for the shell.
std::string shellQuote(const std::string& text);

// Whether `text` holds `part` (for messages and outputs read back).
inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The whole contents of a file ("" when it cannot be read).
std::string readWholeFile(const std::filesystem::path& file);

}  // namespace caelomap::testing
