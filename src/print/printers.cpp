// The two printer ports. Both deliver one job: the printer file's bytes
// unchanged, then the form feed that ejects the page.
#include "print/printers.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "print/pcl_raster.h"
#include "print/raw_file.h"

extern char** environ;

namespace caelomap {

namespace {

// The printer file followed by the form feed; false when it cannot be read.
bool readJob(const std::filesystem::path& printerFile, std::vector<std::uint8_t>& job,
             std::string& failure) {
    auto bytes = readAllBytes(printerFile.c_str());
    if (!bytes) {
        failure = "cannot read " + printerFile.string();
        return false;
    }
    job = std::move(*bytes);
    job.push_back(kFormFeed);
    return true;
}

// SIGPIPE held back while the job goes into the pipe, so a spooler that
// exits early gives a write error instead of ending the program; a SIGPIPE
// raised meanwhile is taken and dropped.
class PipeSignalBlock {
public:
    PipeSignalBlock() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    }
    ~PipeSignalBlock() {
        if (!alreadyPending_) {
            const timespec noWait{0, 0};
            while (sigtimedwait(&pipeSignal_, nullptr, &noWait) == SIGPIPE) {}
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
    sigset_t pipeSignal_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

// Starts `lp -o raw` with its standard input from `input` and its own output
// (and errors) going to /dev/null. The environment is passed on unchanged,
// so lp finds the user's PRINTER or LPDEST.
bool startSpooler(int input, pid_t& child, std::string& failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char lp[] = "lp";
    char option[] = "-o";
    char raw[] = "raw";
    char* arguments[] = {lp, option, raw, nullptr};
    const int error = posix_spawnp(&child, lp, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        failure = std::string("cannot start lp: ") + std::strerror(error);
        return false;
    }
    return true;
}

// Waits for the spooler; false unless it exited with status 0.
bool spoolerSucceeded(pid_t child, std::string& failure) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            failure = "lost the lp process";
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    failure = WIFEXITED(status) ? "lp exited with status " + std::to_string(WEXITSTATUS(status))
                                : std::string("lp was stopped by a signal");
    return false;
}

}  // namespace

bool SystemPrinter::deliver(const std::filesystem::path& printerFile, std::string& failure) {
    std::vector<std::uint8_t> job;
    if (!readJob(printerFile, job, failure)) return false;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failure = "cannot open a pipe to lp";
        return false;
    }
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];
    pid_t child = 0;
    const bool started = startSpooler(readEnd, child, failure);
    ::close(readEnd);
    if (!started) {
        ::close(writeEnd);
        return false;
    }
    bool sent = false;
    {
        PipeSignalBlock holdPipeSignal;
        sent = writeAllBytes(writeEnd, job);
        sent = ::close(writeEnd) == 0 && sent;
    }
    const bool finished = spoolerSucceeded(child, failure);
    if (finished && !sent) failure = "lp did not take the whole job";
    return finished && sent;
}

bool FilePrinter::deliver(const std::filesystem::path& printerFile, std::string& failure) {
    std::vector<std::uint8_t> job;
    if (!readJob(printerFile, job, failure)) return false;
    const int fd =
        ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kCreatedFileMode);
    if (fd < 0) {
        failure = "cannot open " + target_.string();
        return false;
    }
    const bool written = writeAllBytes(fd, job);
    const bool closed = ::close(fd) == 0;
    if (!(written && closed)) failure = "cannot write " + target_.string();
    return written && closed;
}

}  // namespace caelomap
