#pragma once
// One end of a goo strand: a trigger that sticks to a wheel or the road whose name begins with
// the chosen target, and can be sent back to where it hung before.

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace cars::track {

enum class StickToObjects { FrontWheel = 0, MiddleFrontWheel = 1, MiddleRearWheel = 2, RearWheel = 3, Road = 4 };

std::string_view StickTargetName(StickToObjects target);

class GooStickTrigger : public engine::Behaviour {
public:
    bool _isActive = false;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::ParticleSystem> _unstickParticle;
    StickToObjects _targetStickObject = StickToObjects::RearWheel;
    engine::Ref<engine::Transform> _tempParent;
    engine::Vector3 _tempLocalPosition;
    engine::Ref<engine::Transform> _originParent;
    engine::Vector3 _originLocalPosition;
    bool _originIsActive = false;
    StickToObjects _originTargetStickObject = StickToObjects::RearWheel;
    // The end's own transform and the collider it touched.
    engine::Event<engine::Transform*, engine::Collider2D*> OnEnter;

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool value);
    StickToObjects StickToObject() const { return _targetStickObject; }
    void SetStickToObject(StickToObjects value) { _targetStickObject = value; }

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Remembers where the end hangs now, to return there after tearing off.
    void Init();
    void ResetParent();
    void ResetTrigger();
    void MoveToLastPosition(std::function<void()> onComplete, float time);
    void ShowParticle();
};

} // namespace cars::track
