// Where the sky is watched from and by which clock, when the run was given a
// place (--observer or CAELOMAP_OBSERVER). Plain data: the sky room computes
// with it, start-up and the N key read it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace caelomap {

// A moment in UTC, in milliseconds since 1970-01-01 00:00 UTC.
using UtcMoment = std::chrono::sys_time<std::chrono::milliseconds>;

// A place on the Earth in decimal degrees: north and east positive.
struct GeoPlace {
    double latitudeDeg = 0;
    double longitudeDeg = 0;
};

struct Observer {
    GeoPlace place;
    // --time: the clock is set to it when the run starts. Without it the
    // clock is the computer's.
    std::optional<UtcMoment> setTime;
    // A headless run takes no time of its own: its clock stays at setTime.
    // In a window the set clock runs on from the start of the run.
    bool clockStands = false;
    UtcMoment startedAt{};  // the computer's clock when the run began
    // The time zone times are shown and read in (a name of the time-zone
    // database, such as "Europe/Berlin"); empty: the computer's own.
    std::string zone;
    // The city the place was named by (--observer Berlin); empty when it
    // was given as coordinates.
    std::string placeName;
};

}  // namespace caelomap
