#pragma once
// The small behaviours an upgrade item carries on the car: they rest in the garage and come alive
// on a track (a replayed animation, a repeated sound, loose physical parts, effects switched on for
// the race), and stop when the race ends.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class ParticleSystem;
class Rigidbody2D;
class TrailRenderer;
} // namespace engine

class Sound;

namespace cars::garage {

class UpgradeAnimation : public engine::Behaviour {
public:
    float delay = 10;
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void DisableAnimation();

private:
    engine::Routine Replay();
};

class UpgradeSound : public engine::Behaviour {
public:
    float delay = 1;
    bool _isRandomSound = false;
    engine::Ref<Sound> _sound;

    void Start() override;
    void OnDestroy() override;
    void RepeatingSound();
    void DisableSound();

private:
    engine::Routine Repeat(int clip);
    bool started_ = false;
};

class UpgradeEnabledPhysics : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> _rigidbody2Ds;
    std::vector<engine::Vector3> _physicPartLocalPosition;
    std::vector<engine::Quaternion> _physicPartLocalRotation;
    int _partsCount = 0;
    bool _isDie = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void EnablePhysic() { SetBodyDynamic(); }
    void SetBodyDynamic();
    void DisablePhysic();
};

class UpgradesEnabledAnimation : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::TrailRenderer> trail;
    std::vector<engine::Ref<engine::GameObject>> objects;
    bool _disableAnim = false;
    engine::Ref<Sound> _soundComponent;
    bool _canPlay = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void SetEnabledObjects(bool enable);
    void SetEnable() { SetEnabledObjects(true); }
    void SetDisable() { SetEnabledObjects(false); }
    void EnableAnimation(bool enable);
    void DisableSound();
    void PlayAnimationSound(int idSound);
};

} // namespace cars::garage
