/*
 * Keeps the deep-sky objects of p.deepSky as one layer of the chart: it places, draws, picks,
 * identifies and lists them. A plot projects the table into placed_, and drawing, repainting and
 * the nearness search then work from that list alone, so they show the chart as it was last
 * plotted. Centring, the search names and the object list read the table itself. An object is
 * known throughout by its index in the table. The free functions at the end supply the texts, the
 * magnitude limit and the field width, and turn the layer on and off.
 */
#include "deepsky/deep_sky_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/deep_sky_loader.h"
#include "chart/star_glyph.h"
#include "chart/star_plot.h"
#include "core/colour_roles.h"
#include "core/program.h"
#include "core/sky_units.h"
#include "deepsky/deep_sky_symbols.h"
#include "furniture/coloured_text.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"
#include "platform/machine/rounding.h"

namespace caelomap {
namespace {

// The stars' nearness rule: a squared distance below this (about 316 pixels).
constexpr float kSearchLimit = 99999.0f;
constexpr int kLimitMarginCode = 40;  // 4 magnitudes beyond the stars' limit
constexpr float kMagnitudeCodeScale = 10.0f;
constexpr int kDesignationColour = 10;
constexpr int kNameColour = 11;
constexpr float kArcminPerDegree = 60.0f;
// "/" shows an object at three times its size across the chart.
constexpr float kWidthPerSize = 3.0f;
constexpr float kNarrowestWidthDeg = 1.0f;
constexpr float kWidestWidthDeg = 360.0f;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// The space belongs to the prefix: "M 42" matches and "Mel 25" does not, and cutting the prefix
// off leaves the bare number.
constexpr std::string_view kMessierPrefix = "M ";

const char* kindWord(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Galaxy: return "galaxy";
        case ObjectKind::OpenCluster: return "open cluster";
        case ObjectKind::GlobularCluster: return "globular cluster";
        case ObjectKind::PlanetaryNebula: return "planetary nebula";
        case ObjectKind::BrightNebula: return "nebula";
        case ObjectKind::DarkNebula: return "dark nebula";
        case ObjectKind::SupernovaRemnant: return "supernova remnant";
        case ObjectKind::ClusterWithNebula: return "nebula and cluster";
        default: return "star group";
    }
}

// Arc minutes with one decimal below 10', whole above: "1.4'", "85'".
std::string arcminText(float arcmin) {
    char text[16];
    if (arcmin < 10.0f) {
        std::snprintf(text, sizeof text, "%.1f'", static_cast<double>(arcmin));
    } else {
        std::snprintf(text, sizeof text, "%.0f'", static_cast<double>(arcmin));
    }
    return text;
}

std::string sizeText(const DeepSkyObject& object) {
    // An empty text stands for an unknown size; deepSkyLine then adds neither the piece nor its
    // two spaces.
    if (object.majorArcmin <= 0.0f) return "";
    // Equal axes give one figure, as "5.0'"; 90 by 60 gives "90'x60'".
    if (object.minorArcmin == object.majorArcmin) return arcminText(object.majorArcmin);
    return arcminText(object.majorArcmin) + "x" + arcminText(object.minorArcmin);
}

std::string magnitudeText(const DeepSkyObject& object) {
    // The flag decides and not the value, since zero and negative magnitudes are real ones.
    if (!object.hasMagnitude) return "";
    char text[16];
    std::snprintf(text, sizeof text, "mag %.1f", static_cast<double>(object.magnitude));
    return text;
}

// The magnitude in tenths, as the limit is kept; an object of no known
// magnitude is shown at every limit.
int magnitudeCodeOf(const DeepSkyObject& object) {
    // The margin is added to the limit and not to this code, so the smallest int is only ever
    // compared and cannot overflow.
    if (!object.hasMagnitude) return std::numeric_limits<int>::min();
    return roundToInt(object.magnitude * kMagnitudeCodeScale);
}

// The object's line on the status row: the designation and the common name
// in the colours of a star's identifier and name, the rest plain; cut at
// the message columns.
void showObjectLine(Program& p, const DeepSkyObject& object) {
    clearStatusLine(p);
    std::string line = deepSkyLine(object);
    // The cut comes before the colour ends are worked out; both are then held to the shortened
    // length, because substr throws when its start lies past the end.
    line.resize(std::min<std::size_t>(line.size(), kStatusMessageWidth));
    const std::size_t designationEnd = std::min(line.size(), shownDesignation(object).size());
    std::size_t nameEnd = designationEnd;
    // The 2 is the pair of spaces deepSkyLine puts before a piece. For "M42  Orion Nebula" the
    // designation ends at 3 and the name at 3 + 2 + 12 = 17. Without a name both ends are equal
    // and the middle piece is empty.
    if (!object.names.empty())
        nameEnd = std::min(line.size(), nameEnd + 2 + object.names.front().size());
    writeInColour(p, kDesignationColour, line.substr(0, designationEnd));
    writeInColour(p, kNameColour, line.substr(designationEnd, nameEnd - designationEnd));
    writeInColour(p, kPlainColour, line.substr(nameEnd));
}

// An object drawn by the last plot: its index and where it stands.
struct Placed {
    int index = 0;
    SkyPlacement at;
};

class DeepSkyLayer final : public ChartLayer {
public:
    LayerId id() const override { return LayerId::DeepSky; }
    bool shown(const Program& p) const override;
    void plot(Program& p) override;
    void repaint(Program& p) override;
    std::optional<ScreenHit> nearestOnScreen(const Program& p, int x, int y) const override;
    void identify(Program& p, int index) override;
    void centreOn(Program& p, int index) override;
    void addSearchNames(const Program& p, SearchNames& names) const override;
    std::vector<ChartObject> objects(const Program& p) const override;

private:
    void draw(Program& p);
    const std::vector<SkyDirection>& directionsOf(const DeepSkyTable& table);
    // In table order, each object at most once. It outlives the plot, so a repaint needs no new
    // projection.
    std::vector<Placed> placed_;
    // The directions of the table's objects, made at the first plot after it was loaded.
    std::vector<SkyDirection> directions_;
    std::vector<int> magnitudeCodes_;  // of the same objects, as magnitudeCodeOf gives them
    // The symbols at the smallest size, for the chart's aspect ratio.
    std::unique_ptr<SymbolStamps> stamps_;
};

bool DeepSkyLayer::shown(const Program& p) const {
    // The key is kept as a departure from the default, so the inequality is an exclusive or: a
    // default of on with the key turned gives hidden, a default of off with the key turned gives
    // shown.
    return !p.deepSky.objects.empty() && deepSkyShownByDefault(p) != p.deepSky.toggledByKey;
}

void DeepSkyLayer::plot(Program& p) {
    placed_.clear();
    // This call also fills magnitudeCodes_, so it has to come before the loop that reads them.
    const std::vector<SkyDirection>& directions = directionsOf(p.deepSky);
    const ChartPlacer placer(p.state);
    const int faintest = p.state.magLimitCode + kLimitMarginCode;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        // The whole-number test comes first and spares the faint objects the projection. With a
        // limit code of 60, code 100 is kept and 101 is passed over. It is the rule of
        // deepSkyWithinLimit on stored codes, so the two must change together.
        if (magnitudeCodes_[i] > faintest) continue;
        if (const std::optional<SkyPlacement> at = placer.place(directions[i])) {
            placed_.push_back({static_cast<int>(i), *at});
        }
    }
    draw(p);
}

void DeepSkyLayer::repaint(Program& p) { draw(p); }

const std::vector<SkyDirection>& DeepSkyLayer::directionsOf(const DeepSkyTable& table) {
    // The count of objects is the only thing compared, so the stored values rely on the entries of
    // a loaded table staying as they are.
    if (directions_.size() != table.objects.size()) {
        directions_.clear();
        magnitudeCodes_.clear();
        // One pass fills both lists, so index i means the same object in them and in the table.
        for (const DeepSkyObject& object : table.objects) {
            directions_.push_back(skyDirectionOf(object.raRad, object.decRad));
            magnitudeCodes_.push_back(magnitudeCodeOf(object));
        }
    }
    return directions_;
}

void DeepSkyLayer::draw(Program& p) {
    // The stamps are shaped by the aspect ratio, so they are made at the first drawing and again
    // only when that ratio changes.
    if (!stamps_ || stamps_->aspectRatio() != p.state.aspectRatio)
        stamps_ = std::make_unique<SymbolStamps>(p.state.aspectRatio);
    for (const Placed& placed : placed_) {
        drawDeepSkySymbol(p.screen, p.state, *stamps_, placed.at,
                          p.deepSky.objects[static_cast<std::size_t>(placed.index)],
                          kDeepSkyColour);
    }
}

std::optional<ScreenHit> DeepSkyLayer::nearestOnScreen(const Program&, int x, int y) const {
    std::optional<ScreenHit> best;
    // Starting from the limit lets one strict comparison do two jobs: objects at or beyond it
    // never count, and of two equally near the earlier in the table wins. Distances stay squared,
    // so 3 across and 4 down give 25.
    float bestDistance = kSearchLimit;
    for (const Placed& placed : placed_) {
        const int dx = x - roundToInt(placed.at.x);
        const int dy = y - roundToInt(placed.at.y);
        const auto d = static_cast<float>(dx * dx + dy * dy);
        if (d < bestDistance) {
            bestDistance = d;
            best = ScreenHit{placed.index, d};
        }
    }
    return best;
}

// Moves the stored centre to the object but does not replot, so the chart stays where it is. The
// index is not checked and must be one of the table's.
void DeepSkyLayer::identify(Program& p, int index) {
    const DeepSkyObject& object = p.deepSky.objects[static_cast<std::size_t>(index)];
    ChartState& s = p.state;
    s.centreRaHours = static_cast<float>(object.raRad / kRadiansPerHourDouble);
    s.centreDecDeg = static_cast<float>(object.decRad * kDegreesPerRadian);
    // The cross goes where the last plot placed the object; if it was not placed, crossX and
    // crossY keep their values.
    for (const Placed& placed : placed_) {
        if (placed.index != index) continue;
        s.crossX = roundToInt16(placed.at.x);
        s.crossY = roundToInt16(placed.at.y);
    }
    showCrosshair(p);
    showObjectLine(p, object);
}

void DeepSkyLayer::centreOn(Program& p, int index) {
    const DeepSkyObject& object = p.deepSky.objects[static_cast<std::size_t>(index)];
    ChartState& s = p.state;
    s.centreRaHours = static_cast<float>(object.raRad / kRadiansPerHourDouble);
    s.centreDecDeg = static_cast<float>(object.decRad * kDegreesPerRadian);
    // Centre and width must both be in the state before the chart is replotted from it.
    s.fieldWidthDeg = widthShowingWhole(object, s.fieldWidthDeg);
    showCrosshair(p);
    replotChart(p);
    showObjectLine(p, object);
}

// Takes in the whole table, whatever the magnitude limit and whether or not the layer is shown.
void DeepSkyLayer::addSearchNames(const Program& p, SearchNames& names) const {
    const std::vector<DeepSkyObject>& table = p.deepSky.objects;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DeepSkyObject& object = table[i];
        const ObjectRef ref{LayerId::DeepSky, static_cast<int>(i)};
        for (const std::string& designation : object.designations) {
            names.push_back({designation, ref, NameForm::Designation, object.magnitude});
            // "M 42" is entered a second time as "Messier 42", under the same reference, so either
            // spelling leads to the object.
            if (designation.starts_with(kMessierPrefix)) {
                names.push_back({"Messier " + designation.substr(kMessierPrefix.size()), ref,
                                 NameForm::Designation, object.magnitude});
            }
        }
        for (const std::string& name : object.names) {
            names.push_back({name, ref, NameForm::Name, object.magnitude});
        }
    }
}

// Picks by the magnitude limit alone: objects off the chart are included, and so are those of a
// hidden layer. The reference keeps the table index, which differs from the place in this list
// once an object is skipped.
std::vector<ChartObject> DeepSkyLayer::objects(const Program& p) const {
    std::vector<ChartObject> shown;
    const std::vector<DeepSkyObject>& table = p.deepSky.objects;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DeepSkyObject& object = table[i];
        if (!deepSkyWithinLimit(object, p.state.magLimitCode)) continue;
        ChartObject record;
        record.ref = {LayerId::DeepSky, static_cast<int>(i)};
        record.kind = object.kind;
        record.name = shownDesignation(object);
        record.raRad = object.raRad;
        record.decRad = object.decRad;
        record.hasMagnitude = object.hasMagnitude;
        record.magnitude = object.magnitude;
        record.majorArcmin = object.majorArcmin;
        record.minorArcmin = object.minorArcmin;
        record.positionAngleDeg = object.positionAngleDeg;
        shown.push_back(std::move(record));
    }
    return shown;
}

}  // namespace

std::unique_ptr<ChartLayer> makeDeepSkyLayer() { return std::make_unique<DeepSkyLayer>(); }

bool deepSkyWithinLimit(const DeepSkyObject& object, int magLimitCode) {
    return magnitudeCodeOf(object) <= magLimitCode + kLimitMarginCode;
}

std::string shownDesignation(const DeepSkyObject& object) {
    // Only the first designation counts; a Messier number further down the list is not looked for.
    if (object.designations.empty()) return "";
    const std::string& first = object.designations.front();
    if (first.starts_with(kMessierPrefix)) return "M" + first.substr(kMessierPrefix.size());
    return first;
}

std::string deepSkyLine(const DeepSkyObject& object) {
    std::string line = shownDesignation(object);
    // Empty pieces leave no gap. The two spaces and the name's place right after the designation
    // are what showObjectLine counts on for its colours.
    const auto add = [&line](const std::string& piece) {
        if (!piece.empty()) line += "  " + piece;
    };
    if (!object.names.empty()) add(object.names.front());
    add(kindWord(object.kind));
    add(magnitudeText(object));
    add(sizeText(object));
    return line;
}

float widthShowingWhole(const DeepSkyObject& object, float presentWidthDeg) {
    const float needed = object.majorArcmin / kArcminPerDegree * kWidthPerSize;
    // An object of 85' needs 85 / 60 * 3 = 4.25 degrees: a field of 2 widens to 4.25, one of 10
    // stays. An unknown size of 0 needs nothing and keeps the present width.
    if (presentWidthDeg >= needed) return presentWidthDeg;
    // Small objects stop at the narrowest width: 10' needs 0.5 degrees, so a field of 0.3 becomes
    // 1.
    return std::clamp(needed, kNarrowestWidthDeg, kWidestWidthDeg);
}

void toggleDeepSky(Program& p) {
    // With nothing loaded the key only gives the message; toggledByKey stays as it was.
    if (p.deepSky.objects.empty()) {
        clearStatusLine(p);
        writeInColour(p, kMessageColour,
                      std::string("No deep-sky objects: ") + kDeepSkyFileName + " was not read");
        p.screen.setTextColour(kPlainColour);
        return;
    }
    // Flipped before shown() is asked below, which reads it.
    p.deepSky.toggledByKey = !p.deepSky.toggledByKey;
    ChartLayer* layer = p.layers.find(LayerId::DeepSky);
    if (layer == nullptr) return;
    // Shown again: the positions for the chart as it stands, then the whole
    // chart repainted, so that the layers after this one stay over it.
    if (layer->shown(p)) layer->plot(p);
    // Needed when hiding too: placed_ is left alone then, and the repaint alone brings the screen
    // up to date.
    repaintChart(p);
}

}  // namespace caelomap
