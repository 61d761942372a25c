#include "bodies/rise_set.h"

#include <chrono>
#include <cmath>

namespace caelomap {
namespace {

using std::chrono::milliseconds;

// The span is walked in steps short enough that no body rises and sets
// within one, then each crossing is halved down to a second.
constexpr std::chrono::minutes kStep{10};
constexpr milliseconds kPrecision{1000};
constexpr double kHalfTurn = 3.14159265358979323846;

struct Sample {
    UtcMoment at;
    double aboveEvent;  // altitude less the event's, degrees
    double hourAngle;   // -pi to pi
};

Sample sampleAt(const SkyFrame& start, const DirectionAt& direction, double eventAltitudeDeg,
                UtcMoment at) {
    const SkyFrame frame = frameLater(start, at);
    const HorizonPosition position = horizonPositionOf(direction(frame), frame);
    return {at, position.altitudeDeg - eventAltitudeDeg, position.hourAngleRad};
}

// The hour angle passes 0 going west between two samples (not its jump at
// half a turn).
bool transitBetween(const Sample& a, const Sample& b) {
    return a.hourAngle < 0 && b.hourAngle >= 0 && b.hourAngle - a.hourAngle < kHalfTurn;
}

// Halves [a, b] until it is shorter than the precision, keeping the side
// where `changed` says the crossing is.
template <typename Changed>
UtcMoment refine(const SkyFrame& start, const DirectionAt& direction, double eventAltitudeDeg,
                 Sample a, Sample b, Changed changed) {
    while (b.at - a.at > kPrecision) {
        const UtcMoment middle = a.at + (b.at - a.at) / 2;
        const Sample m = sampleAt(start, direction, eventAltitudeDeg, middle);
        if (changed(a, m)) {
            b = m;
        } else {
            a = m;
        }
    }
    return a.at + (b.at - a.at) / 2;
}

}  // namespace

SkyEvents nextEvents(const SkyFrame& start, const DirectionAt& direction, double eventAltitudeDeg) {
    SkyEvents events;
    if (!start.place) return events;
    const auto rises = [](const Sample& a, const Sample& b) {
        return a.aboveEvent < 0 && b.aboveEvent >= 0;
    };
    const auto sets = [](const Sample& a, const Sample& b) {
        return a.aboveEvent >= 0 && b.aboveEvent < 0;
    };
    Sample previous = sampleAt(start, direction, eventAltitudeDeg, start.moment);
    const bool upAtStart = previous.aboveEvent >= 0;
    for (UtcMoment at = start.moment + kStep; at <= start.moment + kEventSearchSpan; at += kStep) {
        const Sample next = sampleAt(start, direction, eventAltitudeDeg, at);
        if (!events.rise && rises(previous, next))
            events.rise = refine(start, direction, eventAltitudeDeg, previous, next, rises);
        if (!events.set && sets(previous, next))
            events.set = refine(start, direction, eventAltitudeDeg, previous, next, sets);
        if (!events.transit && transitBetween(previous, next))
            events.transit =
                refine(start, direction, eventAltitudeDeg, previous, next, transitBetween);
        if (events.rise && events.set && events.transit) break;
        previous = next;
    }
    if (!events.rise && !events.set) {
        events.neverRises = !upAtStart;
        events.neverSets = upAtStart;
    }
    return events;
}

SkyEvents nextBodyEvents(Body body, const SkyFrame& start) {
    const BodyView view = viewBody(body, start);
    const double semidiameterDeg = view.diameterArcmin / 2 / 60;
    return nextEvents(
        start, [body](const SkyFrame& frame) { return bodyFromObserver(body, frame); },
        -kHorizonRefractionDeg - semidiameterDeg);
}

SkyEvents nextStarEvents(double raRad, double decRad, const SkyFrame& start) {
    const SkyVector direction = directionOf(raRad, decRad);
    return nextEvents(
        start, [direction](const SkyFrame&) { return direction; }, -kHorizonRefractionDeg);
}

}  // namespace caelomap
