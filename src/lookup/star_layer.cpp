/*
 * Presents the star table in Program as one layer of the chart. The layer keeps no data of its
 * own: each call receives Program, and most are handed straight on to the star functions. Stars
 * are numbered from 1, and the same index runs through screen hits, object references and
 * centring, where values that are not positive go to the constellations instead.
 */
#include "lookup/star_layer.h"

#include <algorithm>
#include <utility>

#include "chart/chart_internal.h"
#include "core/program.h"
#include "lookup/constellations.h"
#include "lookup/find_star.h"
#include "lookup/identify.h"
#include "lookup/locate_by_name.h"

namespace caelomap {
namespace {

// A star is chosen only if its squared distance is below this (about 316 pixels).
constexpr float kSearchLimit = 99999.0f;
// A magnitude code counts tenths: 45 becomes 4.5.
constexpr float kMagnitudePerCode = 10.0f;

class StarLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::Stars; }
    bool shown(const Program&) const override { return true; }
    void plot(Program& p) override { plotStars(p); }
    void repaint(Program& p) override { repaintStars(p); }
    std::optional<ScreenHit> nearestOnScreen(const Program& p, int x, int y) const override {
        return nearestStar(p, x, y);
    }
    void identify(Program& p, int index) override { identifyStar(p, index); }
    void centreOn(Program& p, int index) override;
    void addSearchNames(const Program& p, SearchNames& names) const override {
        addStarSearchNames(p.stars, names);
    }
    std::vector<ChartObject> objects(const Program& p) const override;
};

// A star by its index; a constellation, which the search also finds, by
// the negative of its line in the constellation file (constellationRef).
void StarLayer::centreOn(Program& p, int index) {
    if (index > 0) {
        centreOnFoundStar(p, index);
    } else if (!centreOnConstellation(p, -index)) {
        reportMiss(p, "No stars of that constellation");
    }
}

std::vector<ChartObject> StarLayer::objects(const Program& p) const {
    const StarTable& stars = p.stars;
    std::vector<ChartObject> shown;
    // A negative count would turn into a huge size in the cast and make reserve throw, so it is
    // raised to 0; the loop then adds nothing.
    shown.reserve(static_cast<std::size_t>(std::max<int>(stars.starCount, 0)));
    for (int i = 1; i <= stars.starCount; ++i) {
        ChartObject object;
        object.ref = {LayerId::Stars, i};
        object.kind = ObjectKind::Star;
        object.name = stars.starId[i];
        object.raRad = stars.starRa[i];
        object.decRad = stars.starDec[i];
        object.hasMagnitude = true;
        object.magnitude = static_cast<float>(stars.starMagCode[i]) / kMagnitudePerCode;
        shown.push_back(std::move(object));
    }
    return shown;
}

}  // namespace

std::unique_ptr<ChartLayer> makeStarLayer() { return std::make_unique<StarLayer>(); }

// Compares squared distances, which saves the root: a star 3 and 4 pixels away scores 25. With the
// strict comparison, the lowest index wins among equally near stars.
std::optional<ScreenHit> nearestStar(const Program& p, int x, int y) {
    const StarTable& stars = p.stars;
    float best = kSearchLimit;
    int winner = kNoStar;
    for (int k = 1; k <= stars.starCount; ++k) {
        // A negative screen x rules the star out before any distance is taken.
        if (stars.starScreenX[k] < 0) continue;
        const int dx = x - stars.starScreenX[k];
        const int dy = y - stars.starScreenY[k];
        const auto d = static_cast<float>(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            winner = k;
        }
    }
    if (winner == kNoStar) return std::nullopt;
    // The distance returned is still squared, not in pixels.
    return ScreenHit{winner, best};
}

}  // namespace caelomap
