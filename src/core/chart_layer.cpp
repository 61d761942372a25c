/*
 * Gives layers do-nothing defaults for their optional operations, and keeps each in the slot of
 * its LayerId, so that walking the slots yields the drawing order.
 */
#include "core/chart_layer.h"

#include "core/program.h"

namespace caelomap {

std::optional<ScreenHit> ChartLayer::nearestOnScreen(const Program&, int, int) const {
    return std::nullopt;
}
void ChartLayer::identify(Program&, int) {}
void ChartLayer::centreOn(Program&, int) {}
void ChartLayer::addSearchNames(const Program&, SearchNames&) const {}
std::vector<ChartObject> ChartLayer::objects(const Program&) const { return {}; }

void LayerList::install(std::unique_ptr<ChartLayer> layer) {
    // Must not be null; a layer already in this slot is destroyed, leaving earlier pointers to it
    // dangling.
    const LayerId id = layer->id();
    slots_[index(id)] = std::move(layer);
}

std::vector<ChartLayer*> LayerList::inOrder() const {
    std::vector<ChartLayer*> layers;
    for (const auto& slot : slots_) {
        // With only Stars and Bodies installed, slots 0 and 3, two pointers result.
        if (slot) layers.push_back(slot.get());
    }
    return layers;
}

std::vector<ChartLayer*> LayerList::afterStars() const {
    std::vector<ChartLayer*> layers = inOrder();
    std::erase_if(layers, [](const ChartLayer* layer) { return layer->id() == LayerId::Stars; });
    return layers;
}

SearchNames collectSearchNames(const Program& p) {
    SearchNames names;
    // Hidden layers are asked too, since shown() is not checked.
    for (const ChartLayer* layer : p.layers.inOrder()) layer->addSearchNames(p, names);
    return names;
}

}  // namespace caelomap
