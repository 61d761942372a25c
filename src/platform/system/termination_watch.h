// SIGTERM, SIGINT, SIGHUP and SIGQUIT caught for a while instead of ending
// the program at once, so that a long piece of work (a print job on its
// way) can stop what it started and remove its files before the program
// ends. A signal the program was started to ignore stays ignored. Watches
// nest: an inner watch shares the outer one's record, and only
// the outermost puts the previous handling back.
#pragma once

#include <array>
#include <csignal>

namespace caelomap {

class TerminationWatch {
public:
    // Catches the signals from now on; the previous handling comes back
    // when the outermost watch goes.
    TerminationWatch();
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Whether one of the signals arrived since the outermost watch began.
    bool requested() const;

    // The signals a watch catches.
    static constexpr std::array<int, 4> kSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

private:
    std::array<struct sigaction, kSignals.size()> previous_{};
    bool outermost_ = false;
};

}  // namespace caelomap
