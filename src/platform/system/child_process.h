// A child process the program waits for without blocking: between short
// steps the keep-alive runs (so a window goes on being drawn and can be
// closed) and the termination watch is looked at. Whatever ends the wait
// early (a time limit, the window closed, SIGTERM and its kin) stops the
// child's whole process group before the program goes on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace caelomap {

// How long each step of a wait lasts before the keep-alive runs again.
inline constexpr int kWaitStepMs = 20;

// A started child, the leader of its own process group. Going out of scope
// before it was seen to end stops its group and collects it.
class ChildProcess {
public:
    ChildProcess() = default;
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess() {
        if (pid_ > 0) stop();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void adopt(pid_t pid) { pid_ = pid; }
    bool running() const { return pid_ > 0; }
    // The wait status once the child has ended (-1 when it was lost);
    // nothing while it runs.
    std::optional<int> poll();
    // Kills the child's process group and collects the child.
    void stop();

private:
    pid_t pid_ = 0;
};

// What a child asked gave back: its answer, or why there is none.
struct ChildAnswer {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool timedOut = false;  // the child was stopped at the time limit
    std::string failure;    // "" with an answer
};

// Runs `work` in a forked child, in a process group of its own, and gives
// back the bytes it returns, at most `limit` after the start. A closed
// window (the keep-alive throws SessionEnded) or a signal of the termination
// watch stops the child and throws SessionEnded. `work` runs in the child
// only: it must not touch the window.
ChildAnswer answerFromChild(const std::function<std::vector<std::uint8_t>()>& work,
                            std::chrono::milliseconds limit,
                            const std::function<void()>& keepAlive);

// "0.5", "5": a time limit in seconds as messages give it.
std::string secondsText(std::chrono::milliseconds limit);

}  // namespace caelomap
