/*
 * Draws the stick figures from the star table's figure lines and gives each a named object at the
 * mean direction of its stars. Plotting and naming both start from the list that figureEntries
 * builds, so they agree on which entries count. A key press arrives through switchFigures, which
 * finds the layer, switches it over and repaints the chart.
 */
#include "figures/figure_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chart/figures.h"
#include "chart/star_glyph.h"
#include "core/program.h"
#include "core/sky_units.h"

namespace caelomap {
namespace {

// Entry 1 is the program's own Big Dipper, a part of Ursa Major's figure.
constexpr int kFirstFileEntry = 2;
constexpr std::size_t kKeyLength = 3;

// The file's figure entries, 2 up to figureCount - 1.
std::vector<const std::string*> figureEntries(const StarTable& stars) {
    std::vector<const std::string*> entries;
    // Taking the smaller of the count and the vector's size keeps i inside figureLines. The
    // pointers collected stay valid only while that vector is unchanged.
    const int end = std::min<int>(stars.figureCount, static_cast<int>(stars.figureLines.size()));
    for (int i = kFirstFileEntry; i < end; ++i) {
        if (stars.figureLines[i].size() > kKeyLength) entries.push_back(&stars.figureLines[i]);
    }
    return entries;
}

// The mean direction of the figure's stars, in the stars' own units (right
// ascension in hours x kRadiansPerHour, declination in radians).
bool figureCentre(const StarTable& stars, const std::vector<int>& members, double& raRad,
                  double& decRad) {
    // Adding unit vectors avoids the break at 0 h: stars at 23 h and 1 h average to 0 h, where a
    // plain mean of the hours would give 12 h.
    double x = 0, y = 0, z = 0;
    for (const int star : members) {
        const double ra = stars.starRa[star] / kRadiansPerHourDouble * kTrueRadiansPerHour;
        const double dec = stars.starDec[star];
        x += std::cos(dec) * std::cos(ra);
        y += std::cos(dec) * std::sin(ra);
        z += std::sin(dec);
    }
    // An empty list, or directions that cancel out, has no centre; raRad and decRad are then left
    // untouched.
    if (members.empty() || std::hypot(x, y, z) == 0) return false;
    double ra = std::atan2(y, x);
    if (ra < 0) ra += 2 * std::numbers::pi;
    raRad = ra / kTrueRadiansPerHour * kRadiansPerHourDouble;
    decRad = std::atan2(z, std::hypot(x, y));
    return true;
}

class FigureLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::Figures; }
    bool shown(const Program& p) const override { return switchedOn(p.observer.has_value()); }
    void plot(Program& p) override {
        for (const std::string* entry : figureEntries(p.stars)) drawFigureLines(p, *entry);
    }
    std::vector<ChartObject> objects(const Program& p) const override;
};

std::vector<ChartObject> FigureLayer::objects(const Program& p) const {
    std::vector<ChartObject> figures;
    int index = 0;
    for (const std::string* entry : figureEntries(p.stars)) {
        ChartObject figure;
        // The index advances even when no centre is found, so it counts entries of figureEntries,
        // not figures returned.
        figure.ref = {LayerId::Figures, index++};
        figure.kind = ObjectKind::Constellation;
        figure.name = entry->substr(0, kKeyLength);
        if (figureCentre(p.stars, figureStars(p.stars, *entry), figure.raRad, figure.decRad))
            figures.push_back(std::move(figure));
    }
    return figures;
}

}  // namespace

std::unique_ptr<ChartLayer> makeFigureLayer() { return std::make_unique<FigureLayer>(); }

void switchFigures(Program& p) {
    ChartLayer* figures = p.layers.find(LayerId::Figures);
    if (figures == nullptr) return;
    figures->switchOver();
    repaintChart(p);
}

}  // namespace caelomap
