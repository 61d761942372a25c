// The observer's horizon as a standing layer of the chart: on a zenith field
// at least 180 degrees wide the mask of H (the circle, everything below it
// blanked), on any other chart the horizon's line where it crosses the
// screen; and on both the compass points N, E, S and W just above the
// horizon and a small cross at the zenith, for the chart's moment. Drawn on
// every plot and repaint with an observer until H switches it off.
#pragma once

#include <memory>
#include <vector>

#include "core/chart_layer.h"
#include "core/observer.h"

namespace caelomap {

struct ChartState;

std::unique_ptr<ChartLayer> makeHorizonLayer();

// The moment the chart shows: the program's, else the observer's present
// moment. Needs an observer or a moment.
UtcMoment chartMoment(const Program& p);

// One compass point's letter in its text cell (row 1 to 43, column 1 to 80,
// as the text grid counts them), a cell inside the horizon a little above
// the point where it meets the horizon.
struct CompassMark {
    char letter;
    int row;
    int column;
};

// The marks whose points are on the chart, in the order N, E, S, W.
std::vector<CompassMark> compassMarks(const ChartState& s, const GeoPlace& place, UtcMoment moment);

}  // namespace caelomap
