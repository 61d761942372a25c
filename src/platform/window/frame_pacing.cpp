/*
 * Works only on the times passed in: a frame is due by comparison, a rest ends at its earliest
 * candidate, and that rest is split into waits.
 */
#include "platform/window/frame_pacing.h"

#include <algorithm>
#include <climits>

namespace caelomap {

bool frameDue(PacingClock::time_point now, PacingClock::time_point lastFrame,
              PacingClock::duration refresh, bool frameWanted) {
    return frameWanted && now - lastFrame >= refresh;
}

PacingClock::time_point idleRestEnd(PacingClock::time_point batchEnd, bool frameWanted,
                                    PacingClock::time_point lastFrame,
                                    PacingClock::duration refresh,
                                    std::optional<PacingClock::time_point> titleRestore) {
    PacingClock::time_point end = batchEnd;
    if (frameWanted) end = std::min(end, lastFrame + refresh);
    if (titleRestore) end = std::min(end, *titleRestore);
    return end;
}

RestWait restWait(PacingClock::time_point now, PacingClock::time_point until) {
    if (now >= until) return {};
    // Rounded down so the queue wait cannot overshoot: with 2.7 ms left it is 2, and a later call
    // with 0.7 left asks for the sleep instead.
    const auto whole = std::chrono::floor<std::chrono::milliseconds>(until - now).count();
    if (whole == 0) return RestWait{0, true};
    return RestWait{static_cast<int>(std::min<decltype(whole)>(whole, INT_MAX)), false};
}

}  // namespace caelomap
