#pragma once
// Lets the child pull loose track objects (tagged "Dragable") about with a finger: a press on
// one hangs it on a spring joint that follows the finger until release. While an object hangs,
// the car ignores touches. The finish lets go and switches the drag off.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class TargetJoint2D;
}

namespace cars::track {

class DragableObjects : public engine::Behaviour {
public:
    static constexpr float kJointFrequency = 2;
    static constexpr const char* kDragableTag = "Dragable";

    static inline engine::Ref<DragableObjects> instance;
    bool isDragging = false;
    engine::Ref<engine::TargetJoint2D> _targetJoint2D;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void DisableDragging();
    // The world point under the first finger, taken on the plane z = 0.
    engine::Vector2 touchWorldPosition() const;

private:
    void OnFinish();
    void TryPickUp();
};

} // namespace cars::track
