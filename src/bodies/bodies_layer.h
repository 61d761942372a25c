// The Sun, the Moon and the planets as a layer of the chart: shown whenever
// the chart has a moment, computed once per moment (and place), projected
// and painted on every plot after the stars. Each has a glyph no star has:
// the Sun a yellow disc, the Moon a disc of its true size (at least the
// Sun's glyph) lit on the side towards the Sun, the planets small rings that
// grow with their brightness. S and a click name them, "/" finds them.
#pragma once

#include <memory>
#include <string>

#include "bodies/ephemeris.h"
#include "bodies/rise_set.h"
#include "core/chart_layer.h"

namespace caelomap {

std::unique_ptr<ChartLayer> makeBodiesLayer();

// A body's pixel from the last plot, for tests and the benchmark; nothing
// when it was off the chart or the layer is not installed or shown.
struct BodyMark {
    int x = 0;
    int y = 0;
    bool drawn = false;  // false: fainter than the limit, placed but not painted
    int radiusPx = 0;    // across, of the disc or ring
};
std::optional<BodyMark> bodyMark(const Program& p, Body body);
// The bodies the chart shows now (the layer's cache), or nothing.
std::optional<SolarSystemView> bodiesOnChart(const Program& p);

// "JUPITER  mag -2.3": what the message row says first of a body.
std::string bodyHeadline(const BodyView& body);
// "18:55": the moment's clock in the zone, to the minute.
std::string clockText(const std::string& zone, UtcMoment moment);
// "alt 17 az 90  R18:55 T02:16 S09:32 CET", or with "never rises" or
// "never sets": where a direction stands in the observer's sky and when it
// next rises, culminates and sets, in the observer's zone.
std::string skyNote(const HorizonPosition& where, const SkyEvents& events, const std::string& zone);
// The same for a star of the catalogue at the chart's moment; empty
// without an observer or a moment.
std::string starSkyNote(const Program& p, double raHours, double decDeg);

}  // namespace caelomap
