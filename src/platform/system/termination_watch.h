// SIGTERM caught for a while instead of ending the program at once, so that
// a long wait (a print job on its way) can stop what it started and remove
// its files before the program ends.
#pragma once

#include <csignal>

namespace caelomap {

class TerminationWatch {
public:
    // Catches SIGTERM from now on; the previous handling comes back when the
    // object goes.
    TerminationWatch();
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Whether SIGTERM arrived since the watch began.
    bool requested() const;

private:
    struct sigaction previous_ {};
};

}  // namespace caelomap
