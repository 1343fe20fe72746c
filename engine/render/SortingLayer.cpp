/*
 * Keeps an append-only list of names in which a layer's index is both its id and its draw
 * position. The list lives in per-runtime state, and an id keeps its meaning until Reset empties
 * the list back to "Default".
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/ModuleState.h"

namespace engine {

namespace {
// The current runtime's layers; each runtime starts with "Default" only.
struct SortingLayers {
    std::vector<std::string> names{"Default"};
};
std::vector<std::string>& Layers() { return ModuleState<SortingLayers>::Get().names; }
} // namespace

int SortingLayer::Add(std::string_view name) {
    auto& layers = Layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    layers.emplace_back(name);
    return static_cast<int>(layers.size() - 1);
}

int SortingLayer::NameToID(std::string_view name) {
    const auto& layers = Layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    const auto& layers = Layers();
    return id >= 0 && id < static_cast<int>(layers.size()) ? layers[id] : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
    // A valid id is its own position: with three layers, id 2 gives 2, while 3 or -1 gives 0.
    return id >= 0 && id < static_cast<int>(Layers().size()) ? id : 0;
}

void SortingLayer::Reset() { Layers().assign(1, "Default"); }

} // namespace engine
