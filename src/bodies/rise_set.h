// The next rise, transit and set of a body or a star after a moment, at the
// observer's place. A rise or set is the moment the upper limb crosses the
// altitude of -34 arcminutes (the horizon's usual refraction), a transit the
// upper culmination (hour angle 0). Pure functions of the moment and place.
#pragma once

#include <functional>
#include <optional>

#include "bodies/ephemeris.h"
#include "bodies/sky_frame.h"

namespace caelomap {

// The refraction at the horizon taken for every rise and set.
inline constexpr double kHorizonRefractionDeg = 34.0 / 60.0;
// How far ahead the events are looked for: longer than the Moon's day.
inline constexpr std::chrono::hours kEventSearchSpan{36};

struct SkyEvents {
    std::optional<UtcMoment> rise;
    std::optional<UtcMoment> transit;
    std::optional<UtcMoment> set;
    // Neither a rise nor a set in the span: below or above the horizon all
    // the time.
    bool neverRises = false;
    bool neverSets = false;
};

// Where a direction of interest stands at each frame (a body moves).
using DirectionAt = std::function<SkyVector(const SkyFrame&)>;

// The events of the direction after `start`, with the rise and set at
// `eventAltitudeDeg`. Needs a place in the frame; without one, none.
SkyEvents nextEvents(const SkyFrame& start, const DirectionAt& direction, double eventAltitudeDeg);

// A body's events: its upper limb at -34 arcminutes.
SkyEvents nextBodyEvents(Body body, const SkyFrame& start);
// A star's, fixed in the catalogue's frame.
SkyEvents nextStarEvents(double raRad, double decRad, const SkyFrame& start);

}  // namespace caelomap
