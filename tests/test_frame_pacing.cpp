/*
 * Checks the pacing of window frames as arithmetic on made-up times, so no window opens and
 * nothing really waits. The cases go from the decision whether a frame is due, through the moment
 * an idle rest must end, to how that rest is split between the event queue and a sleep. Each test
 * walks a table and names the failing case in its message. Times are offsets from one fixed start,
 * which keeps the results independent of the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/window/frame_pacing.h"

namespace caelomap {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const PacingClock::time_point kStart{};
constexpr auto kRefresh = microseconds(16'667);  // 60 Hz
PacingClock::time_point at(microseconds t) { return kStart + t; }

TEST(FramePacing, AChangedPictureIsShownAtTheFirstPollARefreshAfterTheLastFrame) {
    struct Case {
        microseconds now, lastFrame;
        bool wanted, due;
    };
    // clang-format off
    const Case cases[] = {
        {milliseconds(17), milliseconds(0),  true,  true},
        {kRefresh,         milliseconds(0),  true,  true},   // exactly a refresh later
        {milliseconds(10), milliseconds(0),  true,  false},  // too soon: a later poll shows it
        {milliseconds(900), milliseconds(0), false, false},  // nothing changed
    };
    // clang-format on
    for (const Case& c : cases) {
        // The limit is inclusive: 16,667 us after the last frame is due, 10,000 us is not. Without
        // a wanted picture even 900 ms makes no frame due.
        EXPECT_EQ(frameDue(at(c.now), at(c.lastFrame), kRefresh, c.wanted), c.due)
            << "now " << c.now.count() << " us, last frame " << c.lastFrame.count() << " us";
    }
}

// The rest ends at the earliest of the batch end, the title's time and, only if a picture is
// wanted, the last frame plus a refresh. With a frame at 5 ms that is 21,667 us, ahead of a batch
// ending at 50 ms. A frame at -200 ms gives an end before the start, which is kept and not raised
// to it.
TEST(FramePacing, AnIdleRestNeverOutlastsTheRefreshThatShowsAChange) {
    struct Case {
        const char* what;
        microseconds batchEnd, lastFrame;
        bool wanted;
        std::optional<microseconds> title;
        microseconds end;
    };
    const auto t = [](int ms) { return microseconds(milliseconds(ms)); };
    // clang-format off
    const Case cases[] = {
        {"nothing to show",             t(50), t(0),  false, {},     t(50)},
        {"a key 5 ms after a frame",    t(50), t(5),  true,  {},     t(5) + kRefresh},
        {"a change long after a frame", t(50), t(-200), true, {},    t(-200) + kRefresh},
        {"the batch ends first",        t(10), t(5),  true,  {},     t(10)},
        {"the title's message goes",    t(50), t(0),  false, t(30),  t(30)},
        {"the message goes later",      t(50), t(0),  false, t(80),  t(50)},
        {"a frame before the message",  t(50), t(0),  true,  t(30),  kRefresh},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A missing title must stay empty: turned into offset 0, it would be the earliest time and
        // end the rest at once.
        const std::optional<PacingClock::time_point> title =
            c.title ? std::optional(at(*c.title)) : std::nullopt;
        const auto end = idleRestEnd(at(c.batchEnd), c.wanted, at(c.lastFrame), kRefresh, title);
        EXPECT_EQ(end, at(c.end)) << c.what << ": ends at " << (end - kStart).count();
    }
}

// The rest waits in the event queue, which counts whole milliseconds, and
// never past its end: a frame due at the end of the rest is not shown late.
TEST(FramePacing, ARestWaitsWholeMillisecondsInTheQueueAndSleepsTheFractionLeft) {
    struct Case {
        microseconds left;
        RestWait wait;
    };
    // clang-format off
    const Case cases[] = {
        {kRefresh,            {16, false}},
        {microseconds(1'000), {1, false}},
        {microseconds(999),   {0, true}},
        {microseconds(1),     {0, true}},
        {microseconds(0),     {0, false}},   // the end has come
        {microseconds(-300),  {0, false}},
        {milliseconds(50),    {50, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starting at 7 ms shows that only the difference counts. With 16,667 us left the queue
        // takes 16 ms and no sleep is asked for; the remaining 667 us fall under the cases below 1
        // ms, which sleep to the end.
        const RestWait wait = restWait(at(milliseconds(7)), at(milliseconds(7) + c.left));
        EXPECT_EQ(wait, c.wait) << c.left.count() << " us left: " << wait.queueMilliseconds
                                << " ms in the queue, sleep " << wait.sleepToEnd;
    }
}

}  // namespace
}  // namespace caelomap
