#pragma once
// A piece's drawing order: its sorting group when it has one, else its own sprite renderer.

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace minigames {

inline int GetSortingOrder(const engine::GameObject* go) {
    if (!go) return 0;
    if (auto* group = go->GetComponent<engine::SortingGroup>()) return group->sortingOrder;
    if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) return renderer->sortingOrder;
    return 0;
}

inline void SetSortingOrder(engine::GameObject* go, int order) {
    if (!go) return;
    if (auto* group = go->GetComponent<engine::SortingGroup>()) group->sortingOrder = order;
    else if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = order;
}

} // namespace minigames
