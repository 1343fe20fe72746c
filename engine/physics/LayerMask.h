#pragma once
// Layers 0-31 by name, and masks of layers. The name table starts with the built-in names and
// the game's "Cars" (8) and "Road" (9); content renames or adds layers with SetLayerName.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kEverything = 0xffffffffu;
    static constexpr std::uint32_t kNothing = 0u;

    std::uint32_t value = kEverything;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    // -1 when no layer has that exact name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // For the current runtime; the next one starts from the built-in table.
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine
