/*
 * Four independent components that write transforms and never call one another. Three act once, in
 * Start: one detaches itself, one moves itself if the main camera is narrow enough, and one places
 * two lists of objects from two edge markers. The fourth measures offsets in Start and reapplies
 * them on each physics step, so its objects follow its own movement.
 */
#pragma once
// Scenery placement: leave the parent, move on narrow screens, stand at the screen's edges, and
// keep other objects at their offsets to this one.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

class ResetParent : public engine::Behaviour {
public:
    void Start() override { transform()->SetParent(nullptr, true); }
};

class ChangeObjectPositions : public engine::Behaviour {
public:
    static constexpr float kNarrowAspect = 1.4f;
    engine::Vector2 replacePosition;
    void Start() override {
        engine::Camera* camera = engine::Camera::main();
        // A 4:3 view (about 1.33) passes this test and a 16:9 view (about 1.78) does not. z is set
        // to 0, whatever it was before.
        if (camera && camera->aspect() <= kNarrowAspect) transform()->SetPosition({replacePosition.x, replacePosition.y, 0});
    }
};

class ChangePositionByScreenSize : public engine::Behaviour {
public:
    static inline engine::Ref<ChangePositionByScreenSize> instance;
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    std::vector<engine::Ref<engine::Transform>> leftSide;
    std::vector<engine::Ref<engine::Transform>> rightSide;

    void Awake() override {
        if (!instance) instance = this;
    }
    void Start() override {
        // Only the marker's x counts, scaled by 0.2: a marker at x = -10 puts its objects at (-2,
        // 0, 0).
        if (engine::Transform* edge = left.get())
            for (auto& t : leftSide)
                if (t) t->SetPosition({edge->position().x * 0.2f, 0, 0});
        if (engine::Transform* edge = right.get())
            for (auto& t : rightSide)
                if (t) t->SetPosition({edge->position().x * 0.2f, 0, 0});
    }
};

class FixPositions : public engine::Behaviour {
public:
    bool isLocal = false;
    std::vector<engine::Ref<engine::Transform>> _fixedObjects;

    void Start() override {
        _startOffsets.clear();
        // A null entry still pushes a zero offset, so both lists keep the same indexes.
        for (auto& t : _fixedObjects) _startOffsets.push_back(t ? Position(t.get()) - Position(transform()) : engine::Vector3{});
    }
    void FixedUpdate() override {
        // The second bound covers objects added after Start, which have no measured offset yet.
        for (size_t i = 0; i < _fixedObjects.size() && i < _startOffsets.size(); ++i)
            if (engine::Transform* t = _fixedObjects[i].get()) {
                const engine::Vector3 p = Position(transform()) + _startOffsets[i];
                if (isLocal) t->SetLocalPosition(p);
                else t->SetPosition(p);
            }
    }

private:
    // Offsets are measured and applied in the same space, so isLocal must not change after Start.
    engine::Vector3 Position(const engine::Transform* t) const { return isLocal ? t->localPosition() : t->position(); }
    std::vector<engine::Vector3> _startOffsets;
};
