/*
 * Runs the finish as a chain in which each stage starts the next. Contact with the car starts a
 * routine that repeats every physics step and hands the wheels to their motors; EndPointReached
 * stops that routine, brakes and moves the camera; the end of the camera move releases the hero,
 * whose flight ends in fireworks. The stages share `_carWheel`, `_carRb`, `_cam` and `_charPoint`,
 * so Start must fill the references and EndPointReached the point before later stages use them.
 */
#include "src/cars/race/EndOfRace.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "src/appstate/UserPreferences.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/race/FinishFireworks2.h"
#include "src/shell/sounds/MusicPlayer.h"

namespace cars::race {

using core::CarWheel;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

void EndOfRace::Awake() {
    instance = this;
    // Each clip gets its own source, so the music and the cheer can sound together; both stay
    // silent until the trigger plays them.
    auto make = [this](engine::AudioClip* clip) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = clip;
        source->SetVolume(0.6f);
        return source;
    };
    _audioSourceMusic = make(finalMusic.get());
    _audioSourceChildren = make(childrenScream.get());
}

void EndOfRace::Start() {
    _cam = engine::Camera::main();
    _carWheel = CarWheel::instance;
    if (CarWheel* wheel = _carWheel.get()) _carRb = wheel->rb2d;
}

void EndOfRace::OnDisable() {
    // Only the picture's link to the texture is cleared; the photo itself is not destroyed here.
    if (engine::RawImage* picture = image.get()) picture->SetTexture(nullptr);
}

void EndOfRace::OnTriggerEnter2D(engine::Collider2D* other) {
    // `_isFinished` lets the finish run once: a second contact would raise the counter again and
    // start a second status routine. FinishEndPoint reads the same flag and ignores the car until
    // it is set.
    if (_isFinished || !other || !other->CompareTag("Car")) return;
    // The car may not have existed when Start ran, so the references are looked up again before
    // the auto-pilot needs them.
    if (!_carWheel) Start();
    _statusRoutine = StartCoroutine(UpdateCarStatus());
    if (UserPreferences* prefs = UserPreferences::Instance()) prefs->SettrackFinishCount(prefs->trackFinishCount() + 1);
    if (MusicPlayer* music = MusicPlayer::instance.get()) music->MusicFadeOut();
    if (engine::AudioSource* s = _audioSourceMusic.get()) s->Play();
    if (engine::AudioSource* s = _audioSourceChildren.get()) s->Play();
    EnableAutoPilot();
    if (!disableComponents.empty()) disableComponents.Raise();
    _isFinished = true;
}

// Does nothing unless both the wheel component and the car body are known.
void EndOfRace::EnableAutoPilot() {
    CarWheel* wheel = _carWheel.get();
    engine::Rigidbody2D* body = _carRb.get();
    if (!wheel || !body) return;
    body->SetAngularVelocity(0);
    engine::Ref<engine::Rigidbody2D> bodyRef(body);
    // Turns the body from its present angle to 0 degrees within one second. The lambdas hold a Ref
    // instead of the raw pointer because the body may be destroyed while the tween is running.
    engine::tween::To<float>(
        body, [bodyRef] { return bodyRef ? bodyRef->rotation() : 0.0f; },
        [bodyRef](float degrees) {
            if (engine::Rigidbody2D* b = bodyRef.get()) b->MoveRotation(degrees);
        },
        0.0f, 1.0f);
    Vector2 v = body->velocity();
    // Backward motion is cancelled and forward speed capped: -4 becomes 0, 42 becomes 30, 12
    // stays.
    v.x = Mathf::Clamp(v.x, 0.0f, 30.0f);
    // Above a height of 40 the car must be falling: a vertical speed of 6 becomes -6, and -6
    // stays.
    if (body->position().y > 40) v.y = -std::fabs(v.y);
    body->SetVelocity(v);
    wheel->StopDragCar();
    wheel->WheelParticleControl(0, 0, core::DriveUnit::AllWheelDrive);
    if (core::HeroAnimation* hero = wheel->heroAnimation.get()) {
        hero->SetStopExitAnim(true);
        hero->SetSpeedUp(false);
        hero->SetLookBack(false);
        hero->PlayHighSpeed(false);
    }
    wheel->accelerate = false;
    wheel->breaks = false;
    // Later stages still read `wheels`, `cameraMinDistance` and `heroAnimation` from this
    // component, so it is disabled but stays referenced.
    wheel->SetEnabled(false);
    for (const auto& joint : wheel->wheels) {
        engine::WheelJoint2D* j = joint.get();
        if (!j) continue;
        // The wheels are bodies of their own, so limiting the car body is not enough; they get the
        // same 0 to 30 range and lose their vertical speed.
        if (engine::Rigidbody2D* w = j->connectedBody()) w->SetVelocity(Vector2(Mathf::Clamp(w->velocity().x, 0.0f, 30.0f), 0.0f));
        j->SetMotor({-1000, 2000});
        j->SetUseMotor(true);
    }
}

// Has no end of its own: it runs once per physics step until EndPointReached stops it through
// `_statusRoutine`.
engine::Routine EndOfRace::UpdateCarStatus() {
    for (;;) {
        UpdateCameraPosition();
        if (engine::Rigidbody2D* body = _carRb.get()) {
            engine::Quaternion rotation = body->transform()->rotation();
            // The limit applies to the quaternion's z component, not to degrees. For a turn about
            // z alone that is the sine of half the angle, so the default 0.3 is reached at about
            // 35 degrees.
            const float z = Mathf::Clamp(rotation.z, minMaxCarRotationZ.x, minMaxCarRotationZ.y);
            // The transform is written only when the limit was exceeded, which leaves the physics
            // in charge of the rotation otherwise.
            if (z != rotation.z) {
                rotation.z = z;
                body->transform()->SetRotation(rotation);
            }
        }
        co_yield engine::WaitForFixedUpdate{};
    }
}

void EndOfRace::UpdateCameraPosition() {
    engine::Camera* cam = _cam.get();
    engine::Rigidbody2D* body = _carRb.get();
    CarWheel* wheel = _carWheel.get();
    if (!cam || !body || !wheel) return;
    const Vector3 car = body->transform()->position();
    const Vector3 target{car.x + 10, car.y + 0.12f, -2.5f - wheel->cameraMinDistance};
    // Covers a fixed share of the remaining way per step, so the camera slows as it gets close.
    // With a step of 0.02 s the share is 0.1: a gap of 10 shrinks to 9, then to 8.1.
    cam->transform()->SetPosition(Vector3::Lerp(cam->transform()->position(), target, engine::Time::fixedDeltaTime() * 5));
}

void EndOfRace::EndPointReached() {
    // Must stop before the camera tween below starts, or the routine would keep pulling the camera
    // back towards the car.
    if (_statusRoutine) StopCoroutine(_statusRoutine);
    // The position is copied, so moving the spot afterwards has no effect on the camera or the
    // hero's flight.
    if (engine::Transform* spot = heroPosition.get()) _charPoint = spot->position();
    engine::Rigidbody2D* body = _carRb.get();
    CarWheel* wheel = _carWheel.get();
    if (body) body->SetDrag(10);
    if (wheel)
        for (const auto& joint : wheel->wheels) {
            engine::WheelJoint2D* j = joint.get();
            if (!j) continue;
            // The motor goes off before the speeds are cleared, otherwise it would drive the wheel
            // again.
            j->SetUseMotor(false);
            if (engine::Rigidbody2D* w = j->connectedBody()) {
                w->SetVelocity({});
                w->SetAngularVelocity(0);
            }
        }
    engine::Camera* cam = _cam.get();
    // The hero's part hangs on the end of the camera move, so without a camera the sequence stops
    // after braking.
    if (!cam) return;
    const float distance = wheel ? wheel->cameraMinDistance : 10.0f;
    engine::tween::Move(cam->transform(), {_charPoint.x, _charPoint.y + 0.2f, -3 - distance}, 2)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(this, [this] {
            // The drag of 10 lets the car roll out while the camera travels; 1000 then holds it
            // practically still.
            if (engine::Rigidbody2D* b = _carRb.get()) b->SetDrag(1000);
            FinalHeroAnimation();
        });
}

// Moves the hero's parent rather than the hero, so the hero's own animation can play on top of the
// flight.
void EndOfRace::FinalHeroAnimation() {
    CarWheel* wheel = _carWheel.get();
    core::HeroAnimation* hero = wheel ? wheel->heroAnimation.get() : core::HeroAnimation::instance.get();
    if (!hero) return;
    engine::Transform* holder = hero->transform()->parent();
    if (!holder) return;
    heroCar = holder;
    // Detaching from the car keeps the world position, so the holder neither jumps nor follows the
    // car any longer.
    holder->SetParent(nullptr, true);
    hero->Final();
    const Vector3 here = holder->position();
    engine::Ref<engine::Transform> holderRef(holder);
    const Vector3 spot = _charPoint;
    // A move to the place where the holder already is serves as a 1.3 s wait. The flight then
    // takes 0.87 s, so the fireworks start after about 2.17 s, while the shrinking goes on until
    // about 2.55 s.
    engine::tween::Move(holder, here, 1.3f).OnComplete(this, [holderRef, spot] {
        engine::Transform* h = holderRef.get();
        if (!h) return;
        engine::tween::Move(h, spot, 0.87f).SetEase(engine::Ease::OutCubic).OnComplete([] {
            if (FinishFireworks2* fireworks = FinishFireworks2::instance.get()) fireworks->StartFireWorks();
        });
        engine::tween::Scale(h, Vector3(0.6f, 0.6f, 0.6f), 1.25f).SetEase(engine::Ease::OutCubic);
    });
    engine::Ref<core::HeroAnimation> heroRef(hero);
    // 1.6 s falls 0.3 s into the flight; from then on the hero is sorted in front of lower orders
    // in its layer.
    engine::tween::DelayedCall(this, 1.6f, [heroRef] {
        if (core::HeroAnimation* h = heroRef.get())
            if (engine::SortingGroup* group = h->sortingGroup.get()) group->sortingOrder = 100;
    });
}

void EndOfRace::MakePhoto() {
    engine::Camera* cam = _cam.get();
    if (!cam) cam = engine::Camera::main();
    if (cam) {
        auto* target = engine::Object::New<engine::RenderTexture>(1024, 768, 24);
        cam->SetTargetTexture(target);
        cam->Render();
        auto* picture = engine::Object::New<engine::Texture2D>(1024, 768, engine::TextureFormat::RGB24, false);
        picture->name = "EndOfRace_screenshot";
        engine::RenderTexture* previous = engine::RenderTexture::active();
        // ReadPixels copies from the active render texture, so the target has to be active before
        // the call.
        engine::RenderTexture::SetActive(target);
        picture->ReadPixels({0, 0, 1024, 768}, 0, 0);
        picture->SetPixels32(picture->GetPixels32());
        // Sends the pixels to the graphics card; without it the picture on screen would not show
        // what was read.
        picture->Apply();
        cam->SetTargetTexture(nullptr);
        // The target must be neither the camera's output nor the active texture when it is
        // destroyed. If it was already active before, restoring it would bring back a texture
        // about to go, so null is set instead.
        engine::RenderTexture::SetActive(previous == target ? nullptr : previous);
        engine::Object::Destroy(target);
        photo = picture;
        if (engine::RawImage* shown = image.get()) {
            shown->SetTexture(picture);
            if (engine::Transform* frame = shown->transform()->parent()) frame->gameObject()->SetActive(true);
        }
    }
    // From here on a missing camera no longer matters: the scene change is scheduled even when no
    // photo was taken.
    if (engine::Animator* animator = cameraAnimator.get()) animator->SetEnabled(true);
    if (engine::Canvas* canvas = _canvas.get(); canvas && !canvas->isActiveAndEnabled()) canvas->SetEnabled(true);
    Invoke("LoadScene", 5.5f);
}

void EndOfRace::LoadScene() {
    // The scene manager is looked up when the second has passed, not when the delay starts.
    engine::tween::DelayedCall(this, 1.0f, [] {
        if (core::CarScenesManager* scenes = core::CarScenesManager::instance.get())
            scenes->LoadScene("Garage_" + scenes->currentGame, 0);
    });
}

const engine::MethodTable* EndOfRace::methodTable() const {
    // Built on the first call and shared by all instances. Invoke names its method by string, so
    // "LoadScene" has to match an entry here.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("EndPointReached", &EndOfRace::EndPointReached)
                                                 .Add("MakePhoto", &EndOfRace::MakePhoto)
                                                 .Add("LoadScene", &EndOfRace::LoadScene);
    return &table;
}

} // namespace cars::race
