// The observer's place and moment as people write them: reading
// "52.52,13.41", "52.52N,13.41E" and ISO 8601 times such as
// "2026-12-24T22:00Z", and the caption that names both on the title screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/observer.h"

namespace caelomap {

// What a text gave: the value, or why it gives none (a phrase that follows
// the quoted text in a message, such as "the latitude 95 is out of range
// (-90 to 90)").
template <typename Value>
struct Reading {
    std::optional<Value> value;
    std::string why;
};

constexpr double kLatitudeLimitDeg = 90;
constexpr double kLongitudeLimitDeg = 180;
constexpr int kEarliestYear = 1000;  // the precession model holds from here ...
constexpr int kLatestYear = 3000;    // ... to here

// LAT,LON in decimal degrees, north and east positive; each may instead end
// in its hemisphere (N or S, E or W, either case) and then carries no sign.
// Blanks around the numbers are allowed.
Reading<GeoPlace> readPlace(std::string_view text);

// YYYY-MM-DDTHH:MM, optionally :SS and a decimal fraction of the second,
// then Z or an offset from UTC (+HH:MM, +HHMM or +HH; - west of Greenwich).
// A blank or a lower-case t may stand for the T, z for Z. A time without
// zone is refused: it would depend on the computer it runs on.
Reading<UtcMoment> readMoment(std::string_view text);

// "2026-12-24 22:00 UTC": the moment to the minute, seconds dropped.
std::string utcMinuteText(UtcMoment moment);
// "2026-12-24T22:00:00Z", with ".250" before the Z when the moment has
// milliseconds: a form readMoment reads back exactly.
std::string isoMomentText(UtcMoment moment);

// "Overhead at 52°31'N 13°25'E, 2026-12-24 22:00 UTC": the place to the
// nearest minute of arc, the moment in UTC to the minute (seconds dropped).
// `degreeSign` is the display's character for the degree sign.
std::string overheadCaption(const GeoPlace& place, UtcMoment moment, char degreeSign);

}  // namespace caelomap
