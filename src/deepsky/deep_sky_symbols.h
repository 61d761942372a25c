// The atlas symbols of deep-sky objects, placed with the chart's own
// projection: galaxy an ellipse at its size and angle, open cluster a dotted
// circle, globular cluster a circle with a cross, planetary nebula a circle
// with four rays, bright nebula a square outline and dark nebula a dashed
// one at their size, supernova remnant a dashed circle, cluster with nebula
// a dotted circle in a square, anything else a small cross.
#pragma once

#include <optional>
#include <vector>

#include "chart/projection.h"
#include "core/chart_state.h"
#include "core/deep_sky_table.h"

namespace caelomap {

class ScreenServices;

// Where an object stands on the chart: its unrounded pixel and the pixels
// one radian north and one radian east move on the chart there, so that a
// point of the sky near the object is centre + north x (its offset north) +
// east x (its offset east).
struct SkyPlacement {
    float x = 0;
    float y = 0;
    float northX = 0, northY = 0;
    float eastX = 0, eastY = 0;
};

// The chart's projection around the centre of its last plot (which S moves
// on without a new plot), with the stars' constants.
class ChartPlacer {
public:
    explicit ChartPlacer(const ChartState& s);
    // The placement of the direction (J2000 radians), or nothing when it is
    // off the chart (the stars' rule).
    std::optional<SkyPlacement> place(double raRad, double decRad) const;

private:
    StarFrame frame_;
    float ra0_;
};

// The smallest symbol, as a radius in pixels across: an object smaller on
// the chart is drawn this size.
inline constexpr float kSmallestSymbolRadiusPx = 3.0f;

// The outline of a galaxy of its size and position angle (at least the
// smallest symbol across its major axis): `count` points of the ellipse on
// the sky, unrounded, as placed around the object, the first on the major
// axis towards its position angle.
struct PointPx {
    float x = 0;
    float y = 0;
};
std::vector<PointPx> galaxyOutline(const SkyPlacement& at, const DeepSkyObject& object,
                                   int count);

// Draws the object's symbol in `colour` on the chart area's black pixels
// only, so that it never covers a star, the grid or a figure.
void drawDeepSkySymbol(ScreenServices& screen, const ChartState& s, const SkyPlacement& at,
                       const DeepSkyObject& object, int colour);

}  // namespace caelomap
