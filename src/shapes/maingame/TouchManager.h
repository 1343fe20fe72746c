#pragma once
// Turns touches and the mouse into pointer calls on the piece under the finger. One piece is
// handled at a time, by the first finger that touched it; other fingers wait until it is let go.
// The mouse is its own finger.

#include <climits>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "src/shapes/maingame/TouchEntity.h"

namespace Game::Shapes::Input {

class TouchManager : public engine::Behaviour {
public:
    static constexpr int kNoFinger = INT_MIN;
    static constexpr int kMouseFinger = INT_MAX;
    static inline engine::Ref<TouchManager> instance;

    bool isPause = false;
    engine::Ref<engine::Camera> mCamera;
    std::uint32_t mLayerMask = 0xFFFFFFFFu;

    void Awake() override { instance = this; }
    void Update() override;

    ITouchEntity* ActiveEntity() const { return mActiveEntity; }
    int ActiveFingerId() const { return mActiveFingerId; }

private:
    void ProcessPointer(int theFingerId, engine::Vector2 thePosition);
    ITouchEntity* FindEntity(engine::Vector2 thePosition) const;

    ITouchEntity* mActiveEntity = nullptr;
    engine::RefBase mActiveObject; // turns the entity void once its object is gone
    int mActiveFingerId = kNoFinger;
    engine::Vector2 mActivePosition{0, 0};
    std::set<int> mFingers;
    std::set<int> mRemoveFingersId;
};

} // namespace Game::Shapes::Input
