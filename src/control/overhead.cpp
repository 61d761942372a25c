/*
 * Centres the chart on the observer's zenith, at start-up and on request, and switches the horizon
 * on or off. Both zenith paths go through one helper, which writes the moment, the centre and the
 * width into the shared Program, so captions and plots must come after it. The start-up path
 * leaves the drawing and the home field to its caller, while the key's path sets the home field
 * and replots.
 */
#include "control/overhead.h"

#include "chart/horizon.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "control/sky_clock.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/screen_services.h"
#include "sky/place_and_time.h"
#include "sky/sidereal_time.h"
#include "sky/time_zone.h"
#include "sky/zenith.h"

namespace caelomap {
namespace {

constexpr const char* kUtf8DegreeSign = "\u00B0";
constexpr const char* kNoObserver = "No observer: start with --observer LAT,LON";

// Centres the field on the zenith of the observer's present moment, which
// becomes the chart's moment, and returns that moment.
UtcMoment centreOnZenith(Program& p) {
    // The caller must have made sure that there is an observer. The clock is read once, so the
    // stored moment, the zenith and the returned value agree.
    const Observer& observer = *p.observer;
    const UtcMoment moment = presentMoment(observer, computerClock());
    p.skyMoment = moment;
    const SkyPosition zenith = zenithJ2000(observer.place, moment);
    ChartState& s = p.state;
    s.centreRaHours = static_cast<float>(zenith.raHours);
    // Just below 24 h a float rounds up to 24, which is 0 h.
    if (s.centreRaHours >= kHoursPerDay) s.centreRaHours = 0;
    s.centreDecDeg = static_cast<float>(zenith.decDeg);
    s.fieldWidthDeg = overheadWidthDeg(s);
    return moment;
}

void refuseWithoutObserver(Program& p) {
    clearStatusLine(p);
    writeInColour(p, kMessageColour, kNoObserver);
    p.screen.beep();
}

}  // namespace

void takeOverheadField(Program& p) {
    const UtcMoment moment = centreOnZenith(p);
    const Observer& observer = *p.observer;
    const std::string localTime = localTimeText(observer.zone, moment);
    // The caption is built twice because the degree sign is a single character code here and a
    // UTF-8 sequence in the window's title.
    p.firstChartCaption = overheadCaption(observer.place, localTime, std::string(1, kCharDegree));
    p.screen.setCaption(overheadCaption(observer.place, localTime, kUtf8DegreeSign));
}

void showSkyOverhead(Program& p) {
    if (!p.observer) {
        refuseWithoutObserver(p);
        return;
    }
    ChartState& s = p.state;
    centreOnZenith(p);
    s.homeRaHours = s.centreRaHours;
    s.homeDecDeg = s.centreDecDeg;
    s.homeWidthDeg = s.fieldWidthDeg;
    replotChart(p);
    p.screen.setCaption(clockCaption(p));  // the clock may have been moved
}

void switchHorizon(Program& p) {
    ChartLayer* horizon = p.layers.find(LayerId::Horizon);
    // A missing horizon layer is handled like a missing observer, so the pointer is never null
    // further down.
    if (!p.observer || horizon == nullptr) {
        plotHorizon(p);
        return;
    }
    horizon->switchOver();
    repaintChart(p);
}

}  // namespace caelomap
