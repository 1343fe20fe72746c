#pragma once
// The animal's bed: a tap or an upward swipe pulls the blanket over the animal. Its animator's
// events start the blanket sound and, once the animal sleeps, the lullaby.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace Lullaby {
class LullabyController;
}

class SleepAnimal : public engine::Behaviour {
public:
    static constexpr float kCoverStrength = 0.5f;

    engine::Ref<engine::Collider2D> bedCollider;
    engine::Ref<engine::AudioClip> sleepClip;

    void TakeProperties(Lullaby::LullabyController* controller);
    void AnimalCover();
    void PlayCoverSound();
    void BeginSleep();
    void ResetAnimal();

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData&) override {}

    float strength() const { return _strength; }
    const engine::MethodTable* methodTable() const override;

private:
    engine::Ref<Lullaby::LullabyController> _lullabyController;
    float _startDragY = 0;
    float _strength = 0;
};
