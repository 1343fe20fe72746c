#pragma once
// Scatters trees along a road piece's surface: one at its first point, then now and then.
// The generator switches pieces on and off as the car moves, so the trees are planted once,
// at the piece's first enable, instead of piling up on every return.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TerrainMesh;
}

namespace cars::track {

class PlaceAtRoad : public engine::Behaviour {
public:
    static constexpr int kCheckEvery = 10;
    static constexpr float kTreeChanceShift = 0.2f;

    engine::Ref<engine::TerrainMesh> f2D;
    engine::Ref<engine::GameObject> tree1;
    bool _placed = false;
    std::vector<engine::Ref<engine::GameObject>> trees;

    void OnEnable() override;
};

} // namespace cars::track
