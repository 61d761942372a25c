// The chart's clock: [ and ] step the moment back and forward, T sets it
// ("Time: " takes an ISO 8601 moment, "now", or a step such as +1h, -1d,
// 10m or 1sd, which becomes the step). Every change redraws the chart for
// the new moment: the overhead chart follows the zenith, any other field
// stays where it is while the bodies move. The message row then shows the
// moment in local time and UTC, and the window's title the place and the
// moment.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/observer.h"
#include "platform/text/parsed.h"

namespace caelomap {

struct Program;

// The step [ and ] take before one is typed, and M's with an observer.
inline constexpr std::chrono::hours kDefaultClockStep{1};
inline constexpr std::chrono::minutes kDefaultMotionStep{15};
// A sidereal day: the Earth's turn against the stars.
inline constexpr std::chrono::milliseconds kSiderealDay{86164091};

// What the T prompt was given: a moment, or a step to move by (which also
// becomes the clock's step), or "now".
struct ClockEntry {
    std::optional<UtcMoment> moment;                // a moment, or now
    std::optional<std::chrono::milliseconds> step;  // signed
};

// Reads the T prompt's text: "now" (any case) is `now`; a step is an
// optional sign, a number and one of s, m, h, d, sd (sidereal day), w; any
// other text an ISO 8601 moment, read in `zone` when it has no offset.
Parsed<ClockEntry> readClockEntry(std::string_view text, UtcMoment now, const std::string& zone);

// "2027-01-01 22:00 CET (21:00 UTC)": the moment as the message row shows it.
std::string momentLine(UtcMoment moment, const std::string& zone);

// The zone the chart's times are shown in: the observer's, else the run's
// (--zone, TZ, else the computer's own).
std::string chartZone(const Program& p);

// The chart shows `moment`: the zenith field follows it, the chart is
// redrawn, the message row and the window's title show it.
void moveClockTo(Program& p, UtcMoment moment);

// The keys.
void stepClockBack(Program& p);
void stepClockForward(Program& p);
void askForTime(Program& p);

// The window's title for the chart's moment and place.
std::string clockCaption(const Program& p);
// The printed caption's part for them: "sky of 52°31'N 13°25'E at
// 2027-01-01 22:00 CET (21:00 UTC)", "sky from the Earth's centre at ...";
// empty without a moment.
std::string printedSkyText(const Program& p);
// P: the screen printed with that part in its caption.
void printScreenOfTheSky(Program& p);

}  // namespace caelomap
