/*
 * Runs a function in a forked process and brings its bytes back through a pipe, while the parent
 * waits in short steps. Each step looks at the termination watch, runs the keep-alive, then reads
 * the pipe or, once that has ended, asks for the exit status. ChildProcess holds the pid until the
 * child is collected, so a return or exception before then kills and collects it.
 */
#include "platform/system/child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/machine/display_backend.h"
#include "platform/system/termination_watch.h"

namespace caelomap {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kReadPiece = 4096;

// The child's side: the usual handling of the signals the program catches,
// the work, its answer into the pipe, and an end that runs none of the
// parent's exit handlers.
[[noreturn]] void runInChild(const std::function<std::vector<std::uint8_t>()>& work, int output) {
    for (const int signal : TerminationWatch::kSignals) std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    // A forked process inherits the signal mask, so a signal blocked in the parent would otherwise
    // stay blocked here.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const std::vector<std::uint8_t> answer = work();
    const std::uint8_t* rest = answer.data();
    std::size_t left = answer.size();
    while (left > 0) {
        const ssize_t written = ::write(output, rest, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) ::_exit(1);
        rest += written;
        left -= static_cast<std::size_t>(written);
    }
    ::_exit(0);
}

// Takes what the pipe holds now; false at its end.
bool takeAvailable(int fd, std::vector<std::uint8_t>& into) {
    // Needs a non-blocking descriptor: the loop reads until the pipe is empty, and a blocking read
    // there would hold up the keep-alive and the time limit.
    std::array<std::uint8_t, kReadPiece> piece{};
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got > 0) {
            into.insert(into.end(), piece.begin(), piece.begin() + got);
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        // Empty for now means still open; any other error is treated as the end.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Owns one descriptor, -1 for none. Copying is barred because two owners would close the same
// number twice.
class PipeEnd {
public:
    explicit PipeEnd(int fd = -1) : fd_(fd) {}
    ~PipeEnd() { reset(); }
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

}  // namespace

std::optional<int> ChildProcess::poll() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return std::nullopt;
    // Once collected, the pid may be given to another process, so it is forgotten before stop()
    // could signal it.
    pid_ = 0;
    if (ended < 0) return -1;
    return status;
}

void ChildProcess::stop() {
    // Also keeps 0 away from kill, where it would mean the program's own process group.
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = 0;
}

ChildAnswer answerFromChild(const std::function<std::vector<std::uint8_t>()>& work,
                            std::chrono::milliseconds limit,
                            const std::function<void()>& keepAlive) {
    const TerminationWatch termination;
    const auto deadline = Clock::now() + limit;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {std::nullopt, false, "cannot open a pipe"};
    PipeEnd input(ends[0]);
    PipeEnd output(ends[1]);
    const pid_t pid = ::fork();
    if (pid < 0) return {std::nullopt, false, "cannot start a process"};
    if (pid == 0) {
        ::setpgid(0, 0);
        runInChild(work, output.get());
    }
    ::setpgid(pid, pid);  // as the child does, whichever runs first
    ChildProcess child(pid);
    // While the parent holds a write end, the pipe never reports its end, even after the child has
    // gone.
    output.reset();
    ::fcntl(input.get(), F_SETFL, ::fcntl(input.get(), F_GETFL) | O_NONBLOCK);
    std::vector<std::uint8_t> answer;
    bool open = true;
    for (;;) {
        if (termination.requested()) throw SessionEnded{};
        keepAlive();
        if (open) {
            pollfd ready{input.get(), POLLIN, 0};
            if (::poll(&ready, 1, kWaitStepMs) > 0) open = takeAvailable(input.get(), answer);
        } else if (const auto status = child.poll()) {
            // Status 0 means a normal exit with code 0, reached only after the whole answer was
            // written; a partial one is dropped.
            if (*status == 0) return {std::move(answer), false, ""};
            return {std::nullopt, false, "the process asking ended without an answer"};
        } else {
            ::poll(nullptr, 0, kWaitStepMs);
        }
        if (Clock::now() >= deadline)
            return {std::nullopt, true, "no answer within " + secondsText(limit) + " s"};
    }
}

std::string secondsText(std::chrono::milliseconds limit) {
    const auto seconds = static_cast<double>(limit.count()) / 1000.0;
    std::string text = std::to_string(seconds);
    // 500 ms: "0.500000" becomes "0.5". 10000 ms: "10.000000" becomes "10.", then "10"; the point
    // shields the zeros before it.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace caelomap
