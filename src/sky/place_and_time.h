// The observer's place and moment as people write them: reading
// "52.52,13.41", "52.52N,13.41E" and ISO 8601 times such as
// "2026-12-24T22:00Z" or, read in a time zone, "2026-12-24T23:00", and the
// caption that names both on the title screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/observer.h"
#include "platform/text/parsed.h"
#include "sky/time_zone.h"

namespace caelomap {

constexpr double kLatitudeLimitDeg = 90;
constexpr double kLongitudeLimitDeg = 180;
constexpr int kEarliestYear = 1000;  // the precession model holds from here ...
constexpr int kLatestYear = 3000;    // ... to here

// LAT,LON in decimal degrees, north and east positive; each may instead end
// in its hemisphere (N or S, E or W, either case) and then carries no sign.
// Blanks around the numbers are allowed.
Parsed<GeoPlace> readPlace(std::string_view text);

// A time as written: the wall-clock reading, and the offset from UTC when
// the text gives one (Z is an offset of 0).
struct WrittenTime {
    WallMoment wall{};
    std::optional<std::chrono::minutes> offset;
};

// YYYY-MM-DDTHH:MM, optionally :SS and a decimal fraction of the second,
// then perhaps Z or an offset from UTC (+HH:MM, +HHMM or +HH; - west of
// Greenwich). A blank or a lower-case t may stand for the T, z for Z.
Parsed<WrittenTime> readWrittenTime(std::string_view text);

// The same, refusing a time without Z or an offset.
Parsed<UtcMoment> readMoment(std::string_view text);

// "2026-12-24 22:00 UTC": the moment to the minute, seconds dropped.
std::string utcMinuteText(UtcMoment moment);
// "2026-12-24T22:00:00Z", with ".250" before the Z when the moment has
// milliseconds: a form readMoment reads back exactly.
std::string isoMomentText(UtcMoment moment);

// The moment a written time stands for: with an offset, that; without one,
// the moment the clocks of `zone` (a time-zone name, see time_zone.h) show
// the reading.
UtcMoment momentOf(const WrittenTime& written, const std::string& zone);

// "Overhead at 52°31'N 13°25'E, 2027-01-02 22:00 CET": the place to the
// nearest minute of arc, then `localTime` (localTimeText of time_zone.h).
// `degreeSign` is the degree sign as the text's reader shows it (the
// display's character, or UTF-8 for the window's title).
std::string overheadCaption(const GeoPlace& place, const std::string& localTime,
                            std::string_view degreeSign);

}  // namespace caelomap
