/*
 * Lends a list of parts to this transform and hands them back, in three steps that must run in
 * order: record the positions, attach the parts, return them. The lists share one index, so entry
 * i of each belongs to part i.
 */
#pragma once
// Parts that travel with a robot piece while it waits and is dragged, and go back to their own
// parents once it is placed.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PuzzleSetParentDrag : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> objectToSet;

    void SetInitialPosition() {
        engine::Vector3 p = transform()->localPosition();
        _dragSetPosition = {p.x, p.y};
        _initialPosition.clear();
        // A missing part still gets a zero entry, so later indexes keep matching.
        for (auto& t : objectToSet) _initialPosition.push_back(t ? t->localPosition() : engine::Vector3{});
    }
    void SetToPrepareDrag() {
        transform()->SetLocalPosition({_dragSetPosition.x, _dragSetPosition.y, 0});
        _parentsObject.clear();
        for (auto& t : objectToSet) {
            _parentsObject.emplace_back(t ? t->parent() : nullptr);
            if (t) t->SetParent(transform(), true);
        }
    }
    void SetPasteToTargetParent() {
        for (size_t i = 0; i < objectToSet.size() && i < _parentsObject.size(); ++i) {
            engine::Transform* t = objectToSet[i].get();
            if (!t) continue;
            t->SetParent(_parentsObject[i].get(), false);
            // Set after the parent, because the recorded position is relative to the original one.
            t->SetLocalPosition(_initialPosition[i]);
        }
    }

private:
    engine::Vector2 _dragSetPosition;
    std::vector<engine::Ref<engine::Transform>> _parentsObject;
    std::vector<engine::Vector3> _initialPosition;
};
