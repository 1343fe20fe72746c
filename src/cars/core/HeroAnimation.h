#pragma once
// The driver: the front of its animator. Every part of the cars game asks it for reactions;
// the guarded plays refuse while the driver is in one of the listed states of layer 0.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SortingGroup;
} // namespace engine

namespace cars::core {

class HeroSound;

class HeroAnimation : public engine::Behaviour {
public:
    static inline engine::Ref<HeroAnimation> instance;

    engine::Ref<engine::Animator> heroAnimator;
    engine::Ref<engine::SortingGroup> sortingGroup;
    engine::Ref<HeroSound> heroSound;
    bool _speedUpAnim = false;
    bool _lookBack = false;
    bool _stopExitAnim = false;
    int _randomValue = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void Play(int animation);
    void PlayHello();
    void PlayStopEnter();
    void PlayStun();
    void PlayBreath();
    void PlayWait();
    void PlayScary(int anim);
    void PlayBadRoad();
    void PlayAnimOnPaste();
    void PlayOnPaintAnim();
    void PlayCakeAnim(float normalizedTime);
    void PlayHighSpeed(bool trigger);
    // Already speeding: a shout of joy; otherwise the driver starts to speed.
    void PlayOnSpeedUp();
    void Final();

    bool SpeedUp() const { return _speedUpAnim; }
    void SetSpeedUp(bool value);
    bool StopExitAnim() const { return _stopExitAnim; }
    void SetStopExitAnim(bool value);
    bool LookBack() const { return _lookBack; }
    void SetLookBack(bool value);

    // When the driver's holder stands at the root of the scene (it was taken out of the car at
    // the finish), destroys the holder.
    void DestroyRaccoon();

    const engine::MethodTable* methodTable() const override;

private:
    bool CurrentStateIs(std::initializer_list<const char*> names) const;
};

} // namespace cars::core
