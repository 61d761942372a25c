#include "print/spooler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/machine/display_backend.h"
#include "platform/system/termination_watch.h"

extern char** environ;

namespace caelomap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSpooler = "lp";
// How long each step waits for the pipe or the process before the
// keep-alive runs again: the window stays responsive and a close or SIGTERM
// is acted on within this time.
constexpr int kStepMs = 20;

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

// The running spooler and the write end of its input pipe. Going out of
// scope before the spooler finished stops its whole process group.
class SpoolerProcess {
public:
    SpoolerProcess() = default;
    ~SpoolerProcess() {
        closeInput();
        if (pid_ > 0) stop();
    }
    SpoolerProcess(const SpoolerProcess&) = delete;
    SpoolerProcess& operator=(const SpoolerProcess&) = delete;

    std::optional<std::string> start(const std::vector<std::string>& options);
    int input() const { return input_; }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    // The exit status once the spooler has ended; nothing while it runs.
    std::optional<int> poll();
    void stop() {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
};

// Starts lp in a process group of its own, its standard input from a pipe and
// its own output (and errors) going to /dev/null, with the signals the
// program holds back or catches set back to their usual handling. The
// environment is passed on unchanged, so lp finds the user's PRINTER or
// LPDEST and CUPS_SERVER.
std::optional<std::string> SpoolerProcess::start(const std::vector<std::string>& options) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::string("cannot open a pipe to lp");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGPIPE);
    sigaddset(&usual, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> words{kSpooler};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int error =
        posix_spawnp(&pid_, kSpooler, &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (error != 0) {
        pid_ = 0;
        ::close(pipeEnds[1]);
        return std::string("cannot start lp: ") + std::strerror(error);
    }
    input_ = pipeEnds[1];
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    return std::nullopt;
}

std::optional<int> SpoolerProcess::poll() {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return std::nullopt;
    pid_ = 0;
    if (ended < 0) return -1;
    return status;
}

std::string exitReason(int status) {
    if (status < 0) return "lost the lp process";
    if (WIFEXITED(status)) return "lp exited with status " + std::to_string(WEXITSTATUS(status));
    return "lp was stopped by a signal";
}

// The transfer's result once lp has ended with `status`.
std::optional<std::string> outcome(int status, bool tookAll) {
    if (status != 0) return exitReason(status);
    if (!tookAll) return std::string("lp did not take the whole job");
    return std::nullopt;
}

// Writes what the pipe takes now; false once the pipe is broken.
bool feed(int fd, std::span<const std::uint8_t>& rest) {
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, kStepMs) <= 0) return true;
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) return errno == EAGAIN || errno == EINTR;
    rest = rest.subspan(static_cast<std::size_t>(written));
    return true;
}

std::string secondsText(std::chrono::milliseconds limit) {
    const auto seconds = static_cast<double>(limit.count()) / 1000.0;
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace

std::optional<std::string> sendToSpooler(const std::vector<std::string>& options,
                                         std::span<const std::uint8_t> job,
                                         std::chrono::milliseconds timeLimit,
                                         const KeepAlive& keepAlive) {
    const TerminationWatch termination;
    const auto deadline = Clock::now() + timeLimit;
    SpoolerProcess spooler;
    if (auto failure = spooler.start(options)) return failure;
    PipeSignalBlock holdPipeSignal;
    std::span<const std::uint8_t> rest = job;
    bool tookAll = true;
    for (;;) {
        if (termination.requested()) throw SessionEnded{};
        keepAlive();
        if (Clock::now() >= deadline) {
            // The exit status first: an lp that has ended by now, in the
            // last step, is reported as it ended and not as too slow.
            if (const auto status = spooler.poll())
                return outcome(*status, tookAll && rest.empty());
            return "lp did not finish within " + secondsText(timeLimit) + " s";
        }
        if (spooler.input() >= 0 && !rest.empty()) {
            if (!feed(spooler.input(), rest)) {
                tookAll = false;
                spooler.closeInput();
            }
            continue;
        }
        spooler.closeInput();
        if (const auto status = spooler.poll()) return outcome(*status, tookAll);
        ::poll(nullptr, 0, kStepMs);
    }
}

}  // namespace caelomap
