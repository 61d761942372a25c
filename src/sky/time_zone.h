// Local time: the wall clock of a time zone of the system's time-zone
// database (tzdata, through the C library), read and written. A zone is named
// as TZ names it, "Europe/Berlin" or "Australia/Sydney"; an empty name is the
// computer's own zone (/etc/localtime). Summer time and every past change of
// a zone's rules come from the database itself.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/observer.h"

namespace caelomap {

// A reading of a wall clock, in milliseconds: the date and time of day as
// written, in no zone.
using WallMoment = std::chrono::local_time<std::chrono::milliseconds>;

// What a zone's clocks show at a moment: the offset from UTC (east positive)
// and the abbreviation the database gives it ("CET", "AEDT", or a number
// such as "-03" where it has no letters).
struct ZoneOffset {
    std::chrono::seconds offset{0};
    std::string abbreviation;
};

// The folder of the database: TZDIR when it is set, else /usr/share/zoneinfo.
std::string zoneDatabaseFolder();

// Whether `name` is a zone of the database: a relative path of letters,
// digits, "_", "-", "+" and "/" naming one of its files.
bool isKnownZone(std::string_view name);

// The zone's offset and abbreviation at `moment`.
ZoneOffset zoneOffsetAt(const std::string& zone, UtcMoment moment);

// The wall clock of the zone at `moment`.
WallMoment wallClockAt(const std::string& zone, UtcMoment moment);

// The moment at which the zone's clocks show `wall`. A reading the clocks
// show twice (the hour the clocks go back) is taken the first time; one they
// skip (the hour they go forward) is read with the offset before the change,
// so 02:30 on the night the clocks go from 02:00 to 03:00 is 03:30 after it.
UtcMoment momentOfWallClock(const std::string& zone, WallMoment wall);

// "2027-01-02 22:00 CET": the zone's wall clock at `moment` to the minute
// (seconds dropped) and the zone's abbreviation; a numeric abbreviation is
// written "UTC-03".
std::string localTimeText(const std::string& zone, UtcMoment moment);

}  // namespace caelomap
