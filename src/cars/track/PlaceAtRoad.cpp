/*
 * Walks the points of every terrain path with one running counter and instantiates a tree whenever
 * the counter is zero. The counter carries over between paths, so only the very first point is
 * sure of a tree.
 */
#include "src/cars/track/PlaceAtRoad.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"

namespace cars::track {

void PlaceAtRoad::OnEnable() {
    const engine::TerrainMesh* terrain = f2D.get();
    if (!terrain) {
        engine::Debug::Log("Add the terrain path of this road piece to place trees along it", this);
        return;
    }
    const engine::GameObject* tree = tree1.get();
    if (!tree) {
        engine::Debug::Log("SELECT PERFAB TREE", this);
        return;
    }
    if (_placed) return;
    // Set after the checks above, so an enable with no terrain or tree does not use up the single
    // planting.
    _placed = true;
    const engine::Vector3 origin = terrain->transform()->position();
    const engine::Quaternion rotation = tree->transform()->rotation();
    int counter = 0;
    for (const auto& path : terrain->paths()) {
        for (const engine::Vector2 v : path) {
            // Past a gap of ten points, a coin weighted 0.3 for a tree decides the next one.
            if (counter > kCheckEvery) counter = static_cast<int>(std::nearbyint(engine::Random::Range(0.0f, 1.0f) + kTreeChanceShift));
            // A draw of 0.25 gives 0.45, rounds to 0 and plants; 0.6 gives 0.8, rounds to 1 and
            // starts another wait of ten points.
            if (counter == 0) trees.emplace_back(engine::Instantiate(tree, origin + engine::Vector3{v.x, v.y, 0}, rotation));
            ++counter;
        }
    }
}

} // namespace cars::track
