// The catalogue's stars as the chart's first layer: drawn with their own
// tables and glyphs, identified by the nearest stored position, centred on
// by F8 and "/".
#pragma once

#include <memory>

#include "core/chart_layer.h"

namespace caelomap {

std::unique_ptr<ChartLayer> makeStarLayer();

// The star nearest (x, y) among those on the screen, or nothing. Ties go to
// the lower index, since only a strictly smaller distance replaces the best
// so far.
std::optional<ScreenHit> nearestStar(const Program& p, int x, int y);

}  // namespace caelomap
