/*
 * Works out when a frame may be drawn and how long an idle rest may last, purely from the times
 * passed in.
 */
#include "platform/frame_pacing.h"

#include <algorithm>

namespace caelomap {

bool frameDue(PacingClock::time_point now, PacingClock::time_point lastFrame,
              PacingClock::duration refresh, bool frameWanted) {
    return frameWanted && now - lastFrame >= refresh;
}

// The earliest limit wins: batch end 20 ms, last frame 0, refresh 16 ms gives 16. It may already
// be past.
PacingClock::time_point idleRestEnd(PacingClock::time_point batchEnd, bool frameWanted,
                                    PacingClock::time_point lastFrame,
                                    PacingClock::duration refresh,
                                    std::optional<PacingClock::time_point> titleRestore) {
    PacingClock::time_point end = batchEnd;
    if (frameWanted) end = std::min(end, lastFrame + refresh);
    if (titleRestore) end = std::min(end, *titleRestore);
    return end;
}

}  // namespace caelomap
