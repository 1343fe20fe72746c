/*
 * Answers a car contact with a splash, the cake's own animation, a sound and the driver's
 * reaction. The splash side comes from the sign of the car body's horizontal speed.
 * _isAnimationEnded, set again by a delayed call, tells the next hit whether to start the reaction
 * afresh or join it.
 */
#include "src/cars/track/CakeSplash.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/SoundsPlayer.h"

namespace cars::track {

namespace {
constexpr float kStandingSpeed = 0.01f;
}

void CakeSplash::Awake() {
    _cakeAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* a = _cakeAnimator.get(); a && canPlayAnimation) a->SetEnabled(false);
}

void CakeSplash::OnDisable() {
    _delay.Kill();
    // Killing the delayed call means it can no longer set this flag, so it is set here; otherwise
    // the first hit after re-enabling would join a reaction long over.
    _isAnimationEnded = true;
    if (engine::Animator* a = _cakeAnimator.get(); a && canPlayAnimation) a->SetEnabled(false);
}

void CakeSplash::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    core::CarWheel* car = core::CarWheel::instance.get();
    const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
    const float vx = body ? body->velocity().x : 0;
    if (vx < -kStandingSpeed && splashLeft) {
        splashLeft->Play();
    } else if (vx > kStandingSpeed && splashRight) {
        splashRight->Play();
    }
    if (engine::Animator* a = _cakeAnimator.get(); a && canPlayAnimation) {
        a->SetEnabled(true);
        a->Play(cake, 0, 0);
    }
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) player->PlaySoundOneShot(cakeSound.get(), splashVol);
    if (!_heroAnimator && car) _heroAnimator = car->heroAnimation;

    // Read the flag before clearing it. Each hit restarts the three seconds: with hits at 0, 2 and
    // 4 seconds, the third still joins, because the second moved the end to 5.
    const bool previousEnded = _isAnimationEnded;
    _delay.Kill();
    _isAnimationEnded = false;
    _delay = engine::tween::DelayedCall(this, kReactionSeconds, [this] { _isAnimationEnded = true; }, true);
    if (core::HeroAnimation* hero = _heroAnimator.get()) hero->PlayCakeAnim(previousEnded ? 0 : kRejoinNormalizedTime);
}

} // namespace cars::track
