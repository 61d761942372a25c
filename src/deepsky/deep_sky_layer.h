// The deep-sky objects as a layer of the chart: drawn after the stars in
// their atlas symbols, on by default with an observer or a moment and off
// without, turned over by D; identified by S and a click by the stars'
// nearness rule; found by "/" under every designation and common name.
#pragma once

#include <memory>
#include <string>

#include "core/chart_layer.h"
#include "core/deep_sky_table.h"

namespace caelomap {

std::unique_ptr<ChartLayer> makeDeepSkyLayer();

// The colour attribute of every deep-sky symbol: light grey, which no
// constellation slot takes (the stars of the slots are 9 to 14, their faint
// ones 1 to 6), so a symbol is never read as part of a coloured
// constellation.
inline constexpr int kDeepSkyColour = 7;

// Whether the object is shown at the chart's magnitude limit: fainter than
// the stars' limit by at most 4 magnitudes, or of no known magnitude.
bool deepSkyWithinLimit(const DeepSkyObject& object, int magLimitCode);

// The designation as the message row shows it: "M42", "NGC 1976".
std::string shownDesignation(const DeepSkyObject& object);

// The identification line: "M42  Orion Nebula  nebula and cluster  mag 4.0  90'x60'".
std::string deepSkyLine(const DeepSkyObject& object);

// The field width in degrees that shows the whole object around the centre,
// given the present width: that one when it is wide enough already.
float widthShowingWhole(const DeepSkyObject& object, float presentWidthDeg);

// D: shows the layer when it is hidden and hides it when it is shown.
void toggleDeepSky(Program& p);

}  // namespace caelomap
