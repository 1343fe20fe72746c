/*
 * Drives the track's audio from trigger callbacks, car speed and height. Behaviours that need
 * their own AudioSource get it from AddSource; looping ones start at volume 0 and are then faded
 * by frame, physics or coroutine steps, so their source keeps playing while silent. Trigger
 * handlers ask PropsLive and check the Car tag, except that BridgeParticlesController handles the
 * car's exit even when props are not live, so its sound and dust still stop.
 */
#include "src/cars/track/TrackSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/GetOnRoad.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

namespace {
bool IsCar(const engine::Collider2D* other) { return other && other->gameObject()->CompareTag("Car"); }

engine::Rigidbody2D* CarBody() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    return car ? car->rb2d.get() : nullptr;
}

engine::AudioSource* AddSource(engine::GameObject* owner, engine::AudioClip* clip, bool loop, float volume) {
    auto* source = owner->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->SetLoop(loop);
    source->SetVolume(volume);
    return source;
}
} // namespace

void SoundOnCollider::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    if (Sound* sound = GetComponent<Sound>()) sound->PlaySound();
}

bool SoundOnRoad::OnRoad() const {
    // The road sensor has to sit on this same object; without one the wheel counts as off the road
    // and stays silent.
    const auto* sensor = GetComponent<core::GetOnRoad>();
    return sensor && sensor->onRoad;
}

void SoundOnRoad::Start() {
    if (engine::SceneManager::GetActiveScene().name() != "City") {
        isScene = false;
        return;
    }
    engine::AudioSource* source = AddSource(gameObject(), _clip.get(), true, 0);
    _source = source;
    source->Play();
}

void SoundOnRoad::LateUpdate() {
    engine::AudioSource* source = _source.get();
    if (!isScene || !source) return;
    const float dt = engine::Time::deltaTime();
    const engine::Rigidbody2D* body = CarBody();
    const bool rolling = body && std::fabs(body->velocity().x) >= kRollingSpeed && OnRoad();
    // Volume changes by 1 per second: with a 0.02 s frame 0.3 becomes 0.32 while rolling or 0.28
    // otherwise, and the clamp keeps it from passing 0 or 1.
    _volume = std::clamp(source->volume() + (rolling ? dt : -dt), 0.0f, 1.0f);
    source->SetVolume(_volume);
}

void WindSound::Awake() {
    if (GlobalSceneManager::currentSceneName() != "City") engine::Object::Destroy(this);
}

void WindSound::Start() {
    if (GlobalSceneManager::currentSceneName() != "City") return; // removed at the end of this frame
    engine::AudioSource* source = AddSource(gameObject(), wind.get(), true, 0);
    _audioWind = source;
    source->Play();
}

void WindSound::FixedUpdate() {
    engine::AudioSource* source = _audioWind.get();
    if (!source) return;
    const float target = transform()->position().y > kHighUp ? kWindVolume : 0.0f;
    // Moves a share of the remaining difference each step, so the wind swells and dies smoothly:
    // from 0 toward 0.8 a 0.02 s step adds 0.016.
    source->SetVolume(source->volume() + (target - source->volume()) * engine::Time::fixedDeltaTime());
}

void SoundMudWater::Awake() {
    // The first one to wake holds the shared reference; later ones leave it alone but still get
    // their own source.
    if (!instance) instance = this;
    audioSource = AddSource(gameObject(), nullptr, false, 1);
}

void SoundMudWater::PlaySplash(engine::AudioClip* clip) {
    const float now = engine::Time::time();
    engine::AudioSource* source = audioSource.get();
    // A splash at 5 s blocks one at 5.1 s with the default delay of 0.2. A negative lastPlay means
    // none has played, so the first is not held back even at time 0.
    if (!source || (lastPlay >= 0 && now - lastPlay < delay)) return;
    source->clip = clip;
    source->SetVolume(engine::Random::Range(minVol, maxVol));
    source->SetPitch(engine::Random::Range(minPitch, maxPitch));
    source->Play();
    lastPlay = now;
}

const engine::MethodTable* SoundMudWater::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("PlaySplash", &SoundMudWater::PlaySplash);
    return &table;
}

void BridgeSounds::Awake() {
    audioSourceBirds = AddSource(gameObject(), birds.get(), false, birdsVol);
    audioSourceColumnPass = AddSource(gameObject(), columnPass.get(), false, columnsVol);
    // May be null here if the car does not exist yet; OnTriggerEnter2D then takes the body from
    // the touching collider.
    car = CarBody();
}

void BridgeSounds::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    if (engine::AudioSource* source = audioSourceBirds.get()) source->Play();
    if (!car) car = other->GetComponent<engine::Rigidbody2D>();
}

void BridgeSounds::OnTriggerStay2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    const engine::Rigidbody2D* body = car.get();
    if (!IsCar(other) || !body) return;
    const float now = engine::Time::time();
    // Thumps repeat while the car stays inside, driving either way; with the defaults they are
    // more than 0.25 s apart and need a speed of at least 25.
    if (std::fabs(body->velocity().x) < minCarSpeed || now - lastTime <= delay) return;
    if (engine::AudioSource* source = audioSourceColumnPass.get()) source->PlayOneShot(columnPass.get());
    lastTime = now;
}

void BridgeParticlesController::Start() { _source = AddSource(gameObject(), _audioClip.get(), true, 0); }

void BridgeParticlesController::OnDisable() {
    StopAllCoroutines();
    _routine = {};
}

void BridgeParticlesController::SetEmission(bool on) {
    for (const auto& p : _particles)
        if (engine::ParticleSystem* dust = p.get()) dust->emission.enabled = on;
}

void BridgeParticlesController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!IsCar(other)) return;
    if (engine::AudioSource* source = _source.get(); source && !source->isPlaying()) source->Play();
    // Cancels a fade still under way, so the volume climbs from where it stands.
    StopCoroutine(_routine);
    _routine = {};
    SetEmission(true);
}

void BridgeParticlesController::OnTriggerStay2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    engine::AudioSource* source = _source.get();
    // Each stay callback adds 0.01 by default, so from silence it takes about 80 of them to reach
    // 0.8.
    if (IsCar(other) && source && source->volume() <= _soundMax) source->SetVolume(source->volume() + _soundIncreaseDeltaTime);
}

void BridgeParticlesController::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsCar(other)) return;
    // The car has several tagged colliders: one fade at a time, or an orphaned one keeps
    // lowering the volume while the car is back on the bridge.
    StopCoroutine(_routine);
    _routine = StartCoroutine(FadeOut());
    SetEmission(false);
}

engine::Routine BridgeParticlesController::FadeOut() {
    while (true) {
        // Looked up anew after each wait, since the source may be gone by then. From 0.8 the fade
        // takes about 16 steps of 0.05, or 1.6 s.
        engine::AudioSource* source = _source.get();
        if (!source || source->volume() <= 0) break;
        source->SetVolume(source->volume() - _soundDecreaseDeltaTime);
        co_yield engine::WaitForSeconds(kFadeStepSeconds);
    }
}

} // namespace cars::track
