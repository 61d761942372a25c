// When the window shows a frame and how long an idle poll may rest: pure
// rules of time, so that tests can walk them without a window.
#pragma once

#include <chrono>
#include <optional>

namespace caelomap {

using PacingClock = std::chrono::steady_clock;

// A changed picture (`frameWanted`) is shown at the first poll a display
// refresh after the last frame, never sooner.
bool frameDue(PacingClock::time_point now, PacingClock::time_point lastFrame,
              PacingClock::duration refresh, bool frameWanted);

// An idle rest ends with its batch of polls, or sooner: at the refresh that
// shows a changed picture, or when a message in the title is to go. So a
// changed picture is never shown later than the next refresh.
PacingClock::time_point idleRestEnd(PacingClock::time_point batchEnd, bool frameWanted,
                                    PacingClock::time_point lastFrame,
                                    PacingClock::duration refresh,
                                    std::optional<PacingClock::time_point> titleRestore);

// How a rest that is to end at `until` waits from `now`: in the event queue,
// which counts whole milliseconds, for as many as are left (so never past
// the end), and the last fraction of a millisecond in a plain sleep. Both
// zero when the end has come.
struct RestWait {
    int queueMilliseconds = 0;
    bool sleepToEnd = false;
    bool operator==(const RestWait&) const = default;
};
RestWait restWait(PacingClock::time_point now, PacingClock::time_point until);

}  // namespace caelomap
