// The sky shown at a position of the chart: the last plot's projection run
// backwards, for the pointer's wheel and drags. Pure arithmetic.
#pragma once

#include "core/chart_state.h"

namespace caelomap {

struct SkyDirection {
    float raHours = 0;  // 0 to 24
    float decDeg = 0;   // -90 to 90
};

// The direction of the sky at chart position (x, y) in pixels of the last
// plot (its centre, width and aspect); the plot's centre for its centre
// pixel or when nothing was plotted yet.
SkyDirection skyAtChartPosition(const ChartState& s, float x, float y);

// The field centre that puts the sky shown at (fromX, fromY) of the last plot
// at (toX, toY), the width kept: a drag of the chart by that distance. Where
// no centre near the first guess does that (a long drag across a wide
// chart), the centre moved by the distance dragged: the sky shown at the
// centre less the drag.
SkyDirection centreDraggedBy(const ChartState& s, float fromX, float fromY, float toX, float toY);

}  // namespace caelomap
