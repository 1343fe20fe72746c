/*
 * Keeps one list entry per road contact and derives the ground flag from whether the list is
 * empty. An enter adds an entry and an exit removes one, so both must filter by the same tag test.
 */
#include "src/cars/race/SleighOnGround.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"

namespace cars::race {

namespace {
bool IsRoad(const engine::Collision2D& collision) { return collision.tag().find("Road") != std::string::npos; }
} // namespace

void SleighOnGround::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!IsRoad(collision)) return;
    _roads.emplace_back(collision.collider());
    isOnGround = true;
}

void SleighOnGround::OnCollisionExit2D(engine::Collision2D& collision) {
    if (!IsRoad(collision)) return;
    engine::Collider2D* other = collision.collider();
    // An exit without a collider is matched to an entry whose collider is gone. Only the first
    // match is erased, so a collider entered twice needs two exits.
    auto it = other ? std::find_if(_roads.begin(), _roads.end(), [other](const auto& r) { return r.get() == other; })
                    : std::find_if(_roads.begin(), _roads.end(), [](const auto& r) { return !r.get(); });
    if (it != _roads.end()) _roads.erase(it);
    else _roads.clear(); // an exit we cannot match: trust it
    isOnGround = !_roads.empty();
}

} // namespace cars::race
