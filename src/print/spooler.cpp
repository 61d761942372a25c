#include "print/spooler.h"

#include <array>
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
#include "platform/system/child_process.h"
#include "platform/system/termination_watch.h"
#include "platform/text/ascii_text.h"

extern char** environ;

namespace caelomap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSpooler = "lp";
// lp says a line or two; more than this is not kept.
constexpr std::size_t kKeptOutputBound = 65536;
constexpr std::size_t kReadPiece = 4096;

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

class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void set(int fd) {
        reset();
        fd_ = fd;
    }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A pipe whose read end the program keeps; the other end is lp's `target`.
struct OutputPipe {
    Descriptor ours;
    int theirs = -1;
    std::string kept;
    bool open = true;

    bool make() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        ours.set(ends[0]);
        theirs = ends[1];
        setNonBlocking(ends[0]);
        return true;
    }
    void closeTheirs() {
        if (theirs >= 0) ::close(theirs);
        theirs = -1;
    }
    // Takes what lp has written so far.
    void drain() {
        std::array<char, kReadPiece> piece{};
        while (open) {
            const ssize_t got = ::read(ours.get(), piece.data(), piece.size());
            if (got > 0) {
                const auto room = kKeptOutputBound - std::min(kKeptOutputBound, kept.size());
                kept.append(piece.data(), std::min(room, static_cast<std::size_t>(got)));
            } else if (got == 0) {
                open = false;
            } else if (errno != EINTR) {
                break;
            }
        }
    }
};

// The running spooler, the write end of its input pipe and the read ends of
// its output pipes. Going out of scope before the spooler finished stops
// its whole process group.
class SpoolerProcess {
public:
    std::optional<std::string> start(const std::vector<std::string>& options);
    int input() const { return input_.get(); }
    void closeInput() { input_.reset(); }
    std::optional<int> poll() { return process_.poll(); }
    // Waits a step for lp's output, and takes it.
    void takeOutput(int waitMs) {
        std::array<pollfd, 2> ready{
            {{answer_.ours.get(), POLLIN, 0}, {errors_.ours.get(), POLLIN, 0}}};
        if (!answer_.open) ready[0].fd = -1;
        if (!errors_.open) ready[1].fd = -1;
        ::poll(ready.data(), ready.size(), waitMs);
        answer_.drain();
        errors_.drain();
    }
    const std::string& answer() const { return answer_.kept; }
    const std::string& errors() const { return errors_.kept; }

private:
    OutputPipe answer_;
    OutputPipe errors_;
    Descriptor input_;
    ChildProcess process_;
};

// Starts lp in a process group of its own, its standard input from a pipe and
// its output and errors into pipes of their own, with the signals the
// program holds back or catches set back to their usual handling. The
// environment is passed on unchanged, so lp finds the user's PRINTER or
// LPDEST and CUPS_SERVER.
std::optional<std::string> SpoolerProcess::start(const std::vector<std::string>& options) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0 || !answer_.make() || !errors_.make())
        return std::string("cannot open a pipe to lp");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer_.theirs, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors_.theirs, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGPIPE);
    for (const int signal : TerminationWatch::kSignals) sigaddset(&usual, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> words{kSpooler};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, kSpooler, &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    answer_.closeTheirs();
    errors_.closeTheirs();
    if (error != 0) {
        ::close(pipeEnds[1]);
        return std::string("cannot start lp: ") + std::strerror(error);
    }
    process_.adopt(pid);
    input_.set(pipeEnds[1]);
    setNonBlocking(pipeEnds[1]);
    return std::nullopt;
}

std::string exitReason(int status) {
    if (status < 0) return "lost the lp process";
    if (WIFEXITED(status)) return "lp exited with status " + std::to_string(WEXITSTATUS(status));
    return "lp was stopped by a signal";
}

std::string firstLine(const std::string& text) {
    const std::size_t start = text.find_first_not_of("\r\n \t");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The transfer's result once lp has ended with `status`.
SpoolerOutcome outcome(SpoolerProcess& spooler, int status, bool tookAll) {
    spooler.takeOutput(0);
    SpoolerOutcome result;
    result.lpAnswer = spooler.answer();
    result.lpMessage = firstLine(spooler.errors());
    if (status != 0)
        result.reason = exitReason(status);
    else if (!tookAll)
        result.reason = "lp did not take the whole job";
    else
        result.delivered = true;
    return result;
}

SpoolerOutcome failedTransfer(std::string reason, const SpoolerProcess* spooler = nullptr) {
    SpoolerOutcome result;
    result.reason = std::move(reason);
    if (spooler != nullptr) result.lpMessage = firstLine(spooler->errors());
    return result;
}

// Writes what the pipe takes now; false once the pipe is broken.
bool feed(int fd, std::span<const std::uint8_t>& rest) {
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, kWaitStepMs) <= 0) return true;
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) return errno == EAGAIN || errno == EINTR;
    rest = rest.subspan(static_cast<std::size_t>(written));
    return true;
}

}  // namespace

SpoolerOutcome sendToSpooler(const std::vector<std::string>& options,
                             std::span<const std::uint8_t> job, std::chrono::milliseconds timeLimit,
                             const KeepAlive& keepAlive) {
    const TerminationWatch termination;
    const auto deadline = Clock::now() + timeLimit;
    SpoolerProcess spooler;
    if (auto failure = spooler.start(options)) return failedTransfer(std::move(*failure));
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
                return outcome(spooler, *status, tookAll && rest.empty());
            spooler.takeOutput(0);
            return failedTransfer("lp did not finish within " + secondsText(timeLimit) + " s",
                                  &spooler);
        }
        if (spooler.input() >= 0 && !rest.empty()) {
            if (!feed(spooler.input(), rest)) {
                tookAll = false;
                spooler.closeInput();
            }
            spooler.takeOutput(0);
            continue;
        }
        spooler.closeInput();
        if (const auto status = spooler.poll()) return outcome(spooler, *status, tookAll);
        spooler.takeOutput(kWaitStepMs);
    }
}

std::optional<SpoolerReceipt> receiptOf(std::string_view lpAnswer) {
    constexpr std::string_view kLead = "request id is ";
    const std::size_t lead = lpAnswer.find(kLead);
    if (lead == std::string_view::npos) return std::nullopt;
    std::string_view id = lpAnswer.substr(lead + kLead.size());
    id = id.substr(0, id.find_first_of(" \r\n"));
    const std::size_t dash = id.rfind('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == id.size()) return std::nullopt;
    const std::string_view number = id.substr(dash + 1);
    for (const char c : number)
        if (!isAsciiDigit(c)) return std::nullopt;
    return SpoolerReceipt{std::string(id.substr(0, dash)), std::string(number)};
}

std::string shortReason(std::string_view lpMessage, std::size_t width) {
    for (const std::string_view prefix : {"lp: ", "lp:"})
        if (lpMessage.starts_with(prefix)) {
            lpMessage.remove_prefix(prefix.size());
            break;
        }
    while (!lpMessage.empty() && (lpMessage.back() == '.' || lpMessage.back() == ' '))
        lpMessage.remove_suffix(1);
    std::string reason(lpMessage.substr(0, width));
    // Only plain printable characters go on the status row.
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    if (!reason.empty() && isAsciiUpper(reason[0]) &&
        (reason.size() < 2 || !isAsciiUpper(reason[1])))
        reason[0] = asciiLower(reason[0]);
    return reason;
}

}  // namespace caelomap
