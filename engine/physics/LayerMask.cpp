/*
 * Maps layer names to bit positions and back through a table of 32 names held in the module state.
 * Lookups, masks and renames share that table, so a rename affects later lookups but not masks
 * already made.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/ModuleState.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "Cars";
    names[9] = "Road";
    return names;
}

struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
};

std::array<std::string, LayerMask::kLayerCount>& Names() { return ModuleState<LayerNames>::Get().names; }

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 in the built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

// GetMask({"Water", "Road"}) sets bits 4 and 9, giving 16 + 512 = 528.
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) bits |= 1u << layer;
    return LayerMask(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

} // namespace engine
