/*
 * Runs command lines through the system shell and collects their output by way of files. Each call
 * makes its own temporary folder, redirects standard output and error into it, waits for the shell
 * to finish, and reads both files back before the folder is removed. The two public runners differ
 * in where standard input comes from.
 */
#include "process_runner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "headless_harness.h"

namespace caelomap::testing {

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Inside single quotes a quote cannot be escaped, so it closes the text, adds an escaped
        // quote and reopens: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

namespace {

ProcessResult runShell(const std::string& command, const TempFolder& io) {
    const std::string redirected = command + " >" + shellQuote((io.path() / "stdout").string()) +
                                   " 2>" + shellQuote((io.path() / "stderr").string());
    const int status = std::system(redirected.c_str());
    ProcessResult result;
    if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    result.out = readWholeFile(io.path() / "stdout");
    result.err = readWholeFile(io.path() / "stderr");
    return result;
}

}  // namespace

ProcessResult runCommand(const std::string& command) {
    TempFolder io;
    // The parentheses make the redirections cover every command of a line such as "a; b".
    return runShell("(" + command + ") </dev/null", io);
}

ProcessResult runProgramProcess(const std::string& arguments,
                                const std::filesystem::path& workingDir, const std::string& input,
                                const std::string& environment) {
    TempFolder io;
    io.write("stdin", input);
    // With && a failed cd keeps the program from starting in the wrong folder.
    const std::string command = "cd " + shellQuote(workingDir.string()) + " && " + environment +
                                " " + shellQuote(CAELOMAP_BINARY) + " " + arguments + " <" +
                                shellQuote((io.path() / "stdin").string());
    return runShell(command, io);
}

}  // namespace caelomap::testing
