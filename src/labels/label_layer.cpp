/*
 * Turns the objects of the shown layers into names on the chart and remembers where they went. A
 * plot gathers candidates that pass the magnitude limit, the horizon test and the projection, then
 * hands them to a greedy placement together with a pixel counter and the compass letters' cells.
 * The placement measures ink on the active page, so the other layers have to be drawn before this
 * one is plotted. The result stays in the layer, and a repaint draws it again without measuring,
 * unless the placement has been marked stale.
 */
#include "labels/label_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "chart/projection.h"
#include "chart/star_glyph.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "furniture/overlay_text.h"
#include "horizon/horizon_layer.h"
#include "platform/machine/screen_services.h"
#include "sky/horizontal.h"

namespace caelomap {
namespace {

constexpr int kStarNameColour = 7;
constexpr int kConstellationColour = 6;
constexpr int kObjectNameColour = 3;
// A constellation is placed among stars of this magnitude.
constexpr float kConstellationRank = 1.0f;
constexpr float kWidestLimitField = 180.0f;
constexpr float kBrightestLimit = 2.0f;
// Also the rank given to objects without a magnitude, so a change here moves their turn in the
// placement as well.
constexpr float kFaintestLimit = 6.0f;
constexpr float kMagnitudesPerHalving = 2.0f;
constexpr int kFirstRow = 1;
constexpr int kLastChartRow = 41;  // the last text row wholly above the status band
constexpr int kColumns = 80;
constexpr std::size_t kIdLength = 6;

// Row and column from 1 of the cell that holds pixel (x, y).
int rowOf(int y) { return y / kOverlayCharHeight + 1; }
// The division truncates towards zero, so a pixel slightly left of the screen still counts as
// column 1.
int columnOf(int x) { return x / kOverlayCharWidth + 1; }

// Where a label of `length` cells may go, in the order tried.
std::array<std::pair<int, int>, 4> placesFor(const LabelCandidate& c, int length) {
    // For an object in column 40 and a name of 5 letters, right starts at 41, left covers 35 to
    // 39, and above and below cover 38 to 42. A centred name of 3 letters covers 39 to 41 on the
    // object's own row.
    const int row = rowOf(c.y);
    const int column = columnOf(c.x);
    const std::pair<int, int> right{row, column + 1};
    const std::pair<int, int> left{row, column - length};
    const std::pair<int, int> above{row - 1, column - length / 2};
    const std::pair<int, int> below{row + 1, column - length / 2};
    if (c.centred) return {{{row, column - length / 2}, above, below, right}};
    return {{right, left, above, below}};
}

// Two grids over the chart's text rows, because their spacing rules differ: a cell in taken_ also
// bars its neighbours on the row, a cell in kept_ bars only itself.
class Occupancy {
public:
    // Inside the chart's rows, and with a free cell between it and any
    // label before it on the same row, so that two names never run together.
    bool free(int row, int column, int length) const {
        // A name of 5 letters can start no further right than column 76, where it ends in column
        // 80.
        if (row < kFirstRow || row > kLastChartRow || column < 1 || column + length - 1 > kColumns)
            return false;
        // Looks one cell beyond each end, cut off at the screen's edges: 5 letters from column 10
        // need columns 9 to 15 free.
        for (int k = std::max(column - 1, 1); k <= std::min(column + length, kColumns); ++k)
            if (taken_[index(row, k)]) return false;
        return true;
    }
    // Does no range check of its own, so the place must have passed free() first.
    void take(int row, int column, int length) {
        for (int k = 0; k < length; ++k) taken_[index(row, column + k)] = true;
    }
    // A cell no label may cover, though one may stand right beside it.
    void keep(int row, int column) {
        // Compass letters may stand in rows 42 and 43, which no label can reach and the grid does
        // not hold; they are dropped here instead of being written past its end.
        if (row >= kFirstRow && row <= kLastChartRow && column >= 1 && column <= kColumns)
            kept_[index(row, column)] = true;
    }
    // Like take(), relies on free() having accepted the same place, since the cells are not
    // checked against the grid.
    bool keeps(int row, int column, int length) const {
        for (int k = 0; k < length; ++k)
            if (kept_[index(row, column + k)]) return true;
        return false;
    }

private:
    static std::size_t index(int row, int column) {
        // Row 1, column 1 is element 0, and row 41, column 80 is 3279, the last of 3280.
        return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
    }
    std::array<bool, static_cast<std::size_t>(kLastChartRow* kColumns)> taken_{};
    std::array<bool, static_cast<std::size_t>(kLastChartRow* kColumns)> kept_{};
};

// The cells' lit pixels on the active page.
int inkOf(const ScreenServices& screen, int row, int column) {
    int lit = 0;
    const int top = (row - 1) * kOverlayCharHeight;
    const int left = (column - 1) * kOverlayCharWidth;
    for (int y = top; y < top + kOverlayCharHeight; ++y)
        for (int x = left; x < left + kOverlayCharWidth; ++x) lit += screen.readPixel(x, y) > 0;
    return lit;
}

// The proper names of the names file by star identifier.
std::unordered_map<std::string, std::string> properNamesById(const StarTable& stars) {
    std::unordered_map<std::string, std::string> names;
    // Entries count from 1, and the loop stops at whichever ends first, the stated count or the
    // vector.
    for (int i = 1; i <= stars.properNameCount && i < static_cast<int>(stars.properNames.size());
         ++i) {
        const std::string& line = stars.properNames[i];
        // A usable line has six identifier characters, one separator and at least one letter of
        // name, so eight characters or more.
        if (line.size() <= kIdLength + 1) continue;
        // emplace leaves an existing key alone: of two lines with the same identifier the first
        // gives the name.
        names.emplace(line.substr(0, kIdLength), line.substr(kIdLength + 1));
    }
    return names;
}

// Fixes the moment once, so that all candidates of one plot are judged against the same sky. It
// keeps a reference to the program and must not outlive it.
class Sky {
public:
    explicit Sky(const Program& p) : p_(p) {
        if (p.observer && p.layers.find(LayerId::Horizon) &&
            p.layers.find(LayerId::Horizon)->shown(p))
            moment_ = chartMoment(p);
    }
    // Above the horizon when one is drawn; everywhere else without one.
    bool visible(double raHours, double decDeg) const {
        if (!moment_) return true;
        // The observer can be dereferenced because moment_ is set only when there is one. An
        // object exactly on the horizon counts as not visible.
        return altitudeOf(p_.observer->place, *moment_, {raHours, decDeg}) > 0;
    }

private:
    const Program& p_;
    std::optional<UtcMoment> moment_;
};

void addStar(const Program& p, const ChartObject& star, const std::string& name, float limit,
             const Sky& sky, std::vector<LabelCandidate>& out) {
    const StarTable& stars = p.stars;
    const int i = star.ref.index;
    // Uses the screen position already stored in the star table, so the name stands by the star as
    // plotted; a negative x or a magnitude code beyond the chart's limit rules the star out.
    if (stars.starScreenX[i] < 0 || stars.starMagCode[i] > p.state.magLimitCode) return;
    // Written as a negation so that a magnitude that is not a number is dropped too, and never
    // reaches the sort.
    if (!(star.magnitude <= limit)) return;
    if (!sky.visible(star.raRad / kRadiansPerHourDouble, star.decRad / kRadiansPerDegree)) return;
    out.push_back({name, stars.starScreenX[i], stars.starScreenY[i], star.magnitude, false,
                   kStarNameColour, star.ref});
}

void addObject(const Program& p, const ChartObject& object, float limit, const Sky& sky,
               std::vector<LabelCandidate>& out) {
    if (object.name.empty()) return;
    const bool constellation = object.kind == ObjectKind::Constellation;
    // Constellations and objects without a magnitude pass whatever the field's width.
    if (!constellation && object.hasMagnitude && !(object.magnitude <= limit)) return;
    const double raHours = object.raRad / kRadiansPerHourDouble;
    const double decDeg = object.decRad / kRadiansPerDegree;
    if (!sky.visible(raHours, decDeg)) return;
    float x = 0;
    float y = 0;
    if (!placeDirection(p.state, static_cast<float>(raHours), static_cast<float>(decDeg), x, y))
        return;
    // A constellation takes its turn after a star of magnitude 0.5 and before one of 1.5. Objects
    // without a magnitude get 6, the faintest limit there is, and so come last.
    const float rank = constellation ? kConstellationRank
                                     : (object.hasMagnitude ? object.magnitude : kFaintestLimit);
    out.push_back({object.name, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                   rank, constellation, constellation ? kConstellationColour : kObjectNameColour,
                   object.ref});
}

// The cells of the compass letters, when the horizon is drawn.
std::vector<TextCell> compassCells(const Program& p) {
    std::vector<TextCell> cells;
    const ChartLayer* horizon = p.layers.find(LayerId::Horizon);
    if (!p.observer || horizon == nullptr || !horizon->shown(p)) return cells;
    for (const CompassMark& mark : compassMarks(p.state, p.observer->place, chartMoment(p)))
        cells.emplace_back(mark.row, mark.column);
    return cells;
}

// Every named object of the shown layers that is drawn, above the horizon
// and bright enough for the field.
std::vector<LabelCandidate> candidatesOf(const Program& p) {
    std::vector<LabelCandidate> candidates;
    const float limit = labelMagnitudeLimit(p.state.fieldWidthDeg);
    const Sky sky(p);
    const auto names = properNamesById(p.stars);
    for (const ChartLayer* layer : p.layers.inOrder()) {
        // This layer is itself in the list and must not supply names to itself.
        if (layer->id() == LayerId::Names || !layer->shown(p)) continue;
        for (const ChartObject& object : layer->objects(p)) {
            // Only these stars have an index into the star table; stars of other layers are
            // projected afresh by addObject. The name of a table star serves as its identifier
            // here, and one without a proper name gets no label.
            if (object.kind == ObjectKind::Star && object.ref.layer == LayerId::Stars) {
                const auto named = names.find(object.name);
                if (named != names.end()) addStar(p, object, named->second, limit, sky, candidates);
            } else {
                addObject(p, object, limit, sky, candidates);
            }
        }
    }
    return candidates;
}

class LabelLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::Names; }
    bool shown(const Program& p) const override { return switchedOn(p.observer.has_value()); }
    void plot(Program& p) override {
        const ScreenServices& screen = p.screen;
        placed_ = placeLabels(
            candidatesOf(p), [&screen](int row, int column) { return inkOf(screen, row, column); },
            compassCells(p));
        // Must be set before the call to repaint, which would otherwise call plot again without
        // end.
        placedForThisChart_ = true;
        repaint(p);
    }
    void repaint(Program& p) override {
        if (!placedForThisChart_) {
            plot(p);
            return;
        }
        for (const PlacedLabel& label : placed_)
            drawOverlayText(p.screen, (label.column - 1) * kOverlayCharWidth,
                            (label.row - 1) * kOverlayCharHeight, label.text, label.colour);
    }
    const std::vector<PlacedLabel>& placed() const { return placed_; }
    // While the layer was off the chart may have been plotted anew: the
    // next repaint places the names again.
    void forgetPlacement() { placedForThisChart_ = false; }

private:
    std::vector<PlacedLabel> placed_;
    bool placedForThisChart_ = false;
};

}  // namespace

std::unique_ptr<ChartLayer> makeLabelLayer() { return std::make_unique<LabelLayer>(); }

void switchLabels(Program& p) {
    ChartLayer* labels = p.layers.find(LayerId::Names);
    if (labels == nullptr) return;
    labels->switchOver();
    // Runs after switchOver, so shown() tells the new state: the old placement is dropped only
    // when the names have just come on, and before the repaint that needs new ones.
    if (auto* own = dynamic_cast<LabelLayer*>(labels); own && own->shown(p)) own->forgetPlacement();
    repaintChart(p);
}

float labelMagnitudeLimit(float widthDeg) {
    // The negated test also sends a width that is not a number to the brightest limit.
    if (!(widthDeg < kWidestLimitField)) return kBrightestLimit;
    // 90 degrees is one halving and gives 4.0, 60 degrees about 5.2, and 45 degrees reaches 6.0,
    // where it stays. Widths under 1 count as 1, which keeps zero and negative values out of the
    // division and the logarithm.
    const float halvings = std::log2(kWidestLimitField / std::max(widthDeg, 1.0f));
    return std::min(kFaintestLimit, kBrightestLimit + kMagnitudesPerHalving * halvings);
}

std::vector<PlacedLabel> placeLabels(std::vector<LabelCandidate> candidates, const CellInk& ink,
                                     const std::vector<TextCell>& kept) {
    // The stable sort keeps equal ranks in the order the layers supplied them, so the same chart
    // gets the same labels each time.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const LabelCandidate& a, const LabelCandidate& b) { return a.rank < b.rank; });
    Occupancy cells;
    for (const auto& [row, column] : kept) cells.keep(row, column);
    std::vector<PlacedLabel> placed;
    for (const LabelCandidate& c : candidates) {
        const int length = static_cast<int>(c.text.size());
        if (length == 0) continue;
        std::optional<std::pair<int, int>> best;
        int bestInk = 0;
        for (const auto& [row, column] : placesFor(c, length)) {
            // free() has to come first: it proves the cells lie in the grid before keeps() reads
            // them and ink is measured.
            if (!cells.free(row, column, length) || cells.keeps(row, column, length)) continue;
            int lit = 0;
            for (int k = 0; k < length; ++k) lit += ink(row, column + k);
            // Strictly less, so the earlier place wins a tie: with ink 12, 5, 5 and 9 the second
            // is taken.
            if (!best || lit < bestInk) {
                best = {row, column};
                bestInk = lit;
            }
        }
        if (!best) continue;
        // Claimed at once, so that every later, lower-ranked candidate has to work around it.
        cells.take(best->first, best->second, length);
        placed.push_back({c.text, best->first, best->second, c.colour, c.ref});
    }
    return placed;
}

// Returns a copy, which a later plot does not change.
std::vector<PlacedLabel> placedLabels(const Program& p) {
    const auto* layer = dynamic_cast<const LabelLayer*>(p.layers.find(LayerId::Names));
    if (layer == nullptr || !layer->shown(p)) return {};
    return layer->placed();
}

}  // namespace caelomap
