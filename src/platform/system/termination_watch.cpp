#include "platform/system/termination_watch.h"

namespace caelomap {

namespace {

volatile std::sig_atomic_t terminationRequested = 0;

void noteTermination(int) { terminationRequested = 1; }

}  // namespace

TerminationWatch::TerminationWatch() {
    terminationRequested = 0;
    struct sigaction catching {};
    catching.sa_handler = noteTermination;
    sigemptyset(&catching.sa_mask);
    ::sigaction(SIGTERM, &catching, &previous_);
}

TerminationWatch::~TerminationWatch() { ::sigaction(SIGTERM, &previous_, nullptr); }

bool TerminationWatch::requested() const { return terminationRequested != 0; }

}  // namespace caelomap
