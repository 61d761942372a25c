// The atlas symbols of deep-sky objects, placed with the chart's own
// projection: galaxy an ellipse at its size and angle, open cluster a dotted
// circle, globular cluster a circle with a cross, planetary nebula a circle
// with four rays, bright nebula a square outline and dark nebula a dashed
// one at their size, supernova remnant a dashed circle, cluster with nebula
// a dotted circle in a square, anything else a small cross.
#pragma once

#include <memory>
#include <optional>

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
    float scalePx = 0;  // pixels a radian across the chart there: the length of east
};

// An object's direction with what its placement needs, computed once at
// loading: the right ascension in the catalogue's radians, the declination,
// its sine and cosine, and the unit vector of the direction.
struct SkyDirection {
    float ra = 0;
    float dec = 0;
    float sinDec = 0;
    float cosDec = 0;
    float unitX = 0, unitY = 0, unitZ = 0;
};
SkyDirection skyDirectionOf(double raRad, double decRad);

// The chart's projection around the centre of its last plot (which S moves
// on without a new plot), with the stars' constants.
class ChartPlacer {
public:
    explicit ChartPlacer(const ChartState& s);
    // The placement of the direction, or nothing when it is off the chart
    // (the stars' rule). A direction well off the chart is turned away by
    // its unit vector alone.
    std::optional<SkyPlacement> place(const SkyDirection& d) const;

private:
    struct UnitVector {
        float x = 0, y = 0, z = 0;
    };
    StarFrame frame_;
    float ra0_;
    UnitVector centre_, east_, north_;  // at the chart's centre
    float sureMarginPx_;                // beyond the chart, still tried with placeStar
};

// The smallest symbol, as a radius in pixels across: an object smaller on
// the chart is drawn this size.
inline constexpr float kSmallestSymbolRadiusPx = 3.0f;

// The symbols at the smallest size, drawn once for a chart's aspect ratio
// (the same few pixels wherever such a symbol stands).
class SymbolStamps {
public:
    explicit SymbolStamps(float aspectRatio);
    ~SymbolStamps();
    SymbolStamps(const SymbolStamps&) = delete;
    SymbolStamps& operator=(const SymbolStamps&) = delete;
    float aspectRatio() const { return aspectRatio_; }

    struct Table;

private:
    friend void drawDeepSkySymbol(ScreenServices&, const ChartState&, const SymbolStamps&,
                                  const SkyPlacement&, const DeepSkyObject&, int);
    float aspectRatio_;
    std::unique_ptr<Table> table_;
};

// Draws the object's symbol in `colour` on the chart area's black pixels
// only, so that it never covers a star, the grid or a figure; a symbol at
// the smallest size from the stamps.
void drawDeepSkySymbol(ScreenServices& screen, const ChartState& s, const SymbolStamps& stamps,
                       const SkyPlacement& at, const DeepSkyObject& object, int colour);

}  // namespace caelomap
