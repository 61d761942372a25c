// The chart as an ordered list of layers. Each layer draws one kind of
// content after the ones before it, finds its object nearest a screen
// point, names its objects for the search and gives them to the printed
// page. The plot, the repaint, identification, search and the chart page
// all walk the same list, in LayerId order.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/chart_object.h"

namespace caelomap {

struct Program;

// An object of a layer near a screen point, with its squared distance in
// pixels.
struct ScreenHit {
    int index = 0;
    float distanceSq = 0;
};

class ChartLayer {
public:
    virtual ~ChartLayer() = default;

    virtual LayerId id() const = 0;
    // Whether the layer is drawn now; a hidden layer is also not identified.
    virtual bool shown(const Program& p) const = 0;

    // A new projection: project, remember the screen positions, draw.
    virtual void plot(Program& p) = 0;
    // Redraw from the positions of the last plot.
    virtual void repaint(Program& p) { plot(p); }

    // The layer's drawn object nearest the screen point (x, y), if any is
    // close enough to be meant.
    virtual std::optional<ScreenHit> nearestOnScreen(const Program& p, int x, int y) const;
    // S or a click chose this object: mark it and write its line.
    virtual void identify(Program& p, int index);
    // "/" found this object: centre the chart on it.
    virtual void centreOn(Program& p, int index);

    // The layer's names and designations, for the one search table.
    virtual void addSearchNames(const Program& p, SearchNames& names) const;
    // What the layer shows, for the printed page.
    virtual std::vector<ChartObject> objects(const Program& p) const;

    // Whether the layer's key (H with an observer, F, L) leaves it on, for a
    // layer that starts as `onAtStart` says: each press turns it the other
    // way. A layer on is still hidden while what it shows is missing (an
    // observer, a moment), which shown() tells.
    bool switchedOn(bool onAtStart) const { return onAtStart != switchedOver_; }
    // The key: on when it was off, off when it was on.
    void switchOver() { switchedOver_ = !switchedOver_; }

private:
    bool switchedOver_ = false;
};

class LayerList {
public:
    // Puts the layer in its place in the drawing order, replacing one of
    // the same id.
    void install(std::unique_ptr<ChartLayer> layer);
    ChartLayer* find(LayerId id) const { return slots_[index(id)].get(); }

    // The installed layers in drawing order.
    std::vector<ChartLayer*> inOrder() const;
    // The same without the stars, which the plot and the repaint draw at
    // their own place among the chart's other work.
    std::vector<ChartLayer*> afterStars() const;

private:
    static std::size_t index(LayerId id) { return static_cast<std::size_t>(id); }
    std::array<std::unique_ptr<ChartLayer>, kLayerCount> slots_;
};

// The table of searchable names over every installed layer, in drawing
// order.
SearchNames collectSearchNames(const Program& p);

}  // namespace caelomap
