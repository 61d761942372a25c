/*
 * The outermost watch swaps in a handler that only sets a flag and later restores the saved
 * handling; inner watches just count themselves and read that flag.
 */
#include "platform/system/termination_watch.h"

namespace caelomap {

namespace {

// Written inside a signal handler, hence this type.
volatile std::sig_atomic_t terminationRequested = 0;
int watchesOpen = 0;

void noteTermination(int) { terminationRequested = 1; }

}  // namespace

TerminationWatch::TerminationWatch() : outermost_(watchesOpen == 0) {
    ++watchesOpen;
    if (!outermost_) return;
    // Cleared before the first handler goes in, so a signal arriving during the loop below still
    // counts.
    terminationRequested = 0;
    struct sigaction catching {};
    catching.sa_handler = noteTermination;
    sigemptyset(&catching.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &catching, &previous_[i]);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (previous_[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
}

TerminationWatch::~TerminationWatch() {
    --watchesOpen;
    if (!outermost_) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
}

bool TerminationWatch::requested() const { return terminationRequested != 0; }

}  // namespace caelomap
