/*
 * Builds one audio source per car sound and drives them from the pedals, speed and height of the
 * car. Start creates the sources once and silences them outside tracks; the track-loaded event
 * calls EnableAudio, which starts EngineRoutine. That routine plays the start-up and then, frame
 * by frame, fades the loops and triggers the acceleration and brake clips. DisableAudio stops the
 * routine and the repeating special sound, and also runs whenever the component is disabled.
 */
#include "src/cars/core/CarSounds.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::core {

using engine::AudioSource;
using engine::Mathf;

void CarSounds::OnEnable() { CarScenesManager::onTrackLoaded.Add(this, &CarSounds::EnableAudio); }

void CarSounds::OnDisable() {
    DisableAudio();
    CarScenesManager::onTrackLoaded.Remove(this, &CarSounds::EnableAudio);
}

AudioSource* CarSounds::AddSource(engine::AudioClip* clip, float volume, bool loop) {
    // The "Sounds" child has to exist before the first call, because the source is added to it
    // without a check; Start creates it just before.
    engine::GameObject* holder = transform()->Find("Sounds") ? transform()->Find("Sounds")->gameObject() : nullptr;
    auto* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->SetVolume(volume);
    source->SetLoop(loop);
    return source;
}

void CarSounds::Start() {
    _carWheelComponent = GetComponent<CarWheel>();
    _carRB2D = GetComponent<engine::Rigidbody2D>();
    // The guard keeps a second Start from adding another set of sources.
    if (!_sourcesMade) {
        _sourcesMade = true;
        engine::GameObject* holder = engine::GameObject::Create("Sounds", transform());
        holder->transform()->SetPosition({0, 0, 0});
        _audioAccelerate = AddSource(acceleration.get(), accelrationVol, false);
        _audioEngineNormal = AddSource(engineNormal.get(), engineVol, true);
        // The acceleration loop and the wind begin at volume 0 because EngineRoutine fades them in
        // from silence.
        _audioEngineAcceleration = AddSource(engineAcceleration.get(), 0, true);
        _audioWind = AddSource(wind.get(), 0, true);
        if (wind) _audioWind->Play();
        _audioFall = AddSource(fallSound.get(), 1, false);
        _audioFall->SetPitch(fallSoundPitch);
        _audioBreaks = AddSource(breaks.get(), breakVol, false);
        if (specSound) _specSound = AddSource(specSound.get(), specSoundVol, false);
    }
    if (!CarScenesManager::IsTrack()) DisableAudio();
}

void CarSounds::DisableAudio() {
    for (AudioSource* s : {_audioEngineNormal.get(), _audioAccelerate.get(), _audioBreaks.get(), _audioFall.get()})
        if (s) s->SetEnabled(false);
    // The name must be the one given to InvokeRepeating in EnableAudio, or the special sound would
    // go on being called.
    CancelInvoke("PlaySpecSound");
    if (AudioSource* s = _specSound.get()) s->SetEnabled(false);
    for (AudioSource* s : {_audioWind.get(), _audioEngineAcceleration.get()}) {
        if (!s) continue;
        // Volume returns to 0 so that the next track fades these two in afresh instead of resuming
        // at the old loudness.
        s->SetVolume(0);
        s->SetEnabled(false);
    }
    if (_engineRoutine) StopCoroutine(_engineRoutine);
    _engineRoutine = {};
}

void CarSounds::EnableAudio() {
    for (AudioSource* s : {_audioEngineNormal.get(), _audioEngineAcceleration.get(), _audioAccelerate.get(),
                           _audioBreaks.get(), _audioWind.get(), _audioFall.get()})
        if (s) s->SetEnabled(true);
    if (specSound) {
        if (AudioSource* s = _specSound.get()) s->SetEnabled(true);
        // The first special sound comes after 5 s, then one every specSoundRepeatRate seconds, 15
        // by default.
        InvokeRepeating("PlaySpecSound", 5, specSoundRepeatRate);
    }
    if (gameObject()->activeInHierarchy()) _engineRoutine = StartCoroutine(EngineRoutine());
}

// Counted from the start, the start clip plays at 1 s, the loops begin at 2 s, and _startedEngine
// turns true at 4 s. After that the loop runs once per frame until DisableAudio stops it.
engine::Routine CarSounds::EngineRoutine() {
    co_yield engine::WaitForSeconds{1};
    if (AudioSource* s = _audioAccelerate.get()) {
        // The start clip borrows the acceleration source, so its volume is changed here and put
        // back to accelrationVol once the loops begin.
        s->SetVolume(startEngineVol);
        if (startEngine) s->PlayOneShot(startEngine.get());
    }
    co_yield engine::WaitForSeconds{1};
    // A car template without a loop clip stays quiet instead of asking for a clip every time.
    if (AudioSource* s = _audioEngineNormal.get(); s && s->clip) s->Play();
    if (AudioSource* s = _audioEngineAcceleration.get(); s && s->clip) s->Play();
    if (AudioSource* s = _audioAccelerate.get()) s->SetVolume(accelrationVol);
    co_yield engine::WaitForSeconds{2};
    _startedEngine = true;
    for (;;) {
        co_yield engine::WaitForEndOfFrame{};
        CarWheel* wheel = _carWheelComponent.get();
        engine::Rigidbody2D* body = _carRB2D.get();
        // Skipping is harmless to the frame rate, since the loop goes straight back to the wait at
        // its top.
        if (!wheel || !body) continue;
        AudioSource* accelerate = _audioAccelerate.get();
        AudioSource* brake = _audioBreaks.get();
        // The played flags make each clip sound once per press. Both begin as true, so a pedal
        // already held when the loop starts stays without its clip until a frame with neither
        // pedal clears them.
        if (wheel->accelerate && accelerate && !accelerate->isPlaying() && !playedAccelerate) {
            if (accelerate->clip) accelerate->Play();
            if (brake) brake->Stop();
            playedAccelerate = true;
            playedBreaks = false;
        }
        if (wheel->breaks && brake && !brake->isPlaying() && !playedBreaks) {
            // The brake clip needs more than 15 units of horizontal speed in either direction. The
            // flag is set even when the car is slower, so braking at 10 and then speeding up with
            // the brake still held does not trigger it late.
            if (std::fabs(body->velocity().x) > 15 && brake->clip) brake->Play();
            if (accelerate) accelerate->Stop();
            playedAccelerate = false;
            playedBreaks = true;
        }
        const float dt = engine::Time::deltaTime();
        if (AudioSource* s = _audioEngineAcceleration.get()) {
            // The loop's loudness follows how far the pedal is pressed and falls towards 0 when it
            // is released. With a frame of 0.02 s and the default rate 2, each frame closes 4
            // percent of the gap: from 0 towards 1 it goes 0.04, then about 0.078.
            const float target = wheel->accelerate ? engineAccelrationVol * wheel->currentTouchPosition : 0.0f;
            s->SetVolume(Mathf::Lerp(s->volume(), target, dt * timeToVolUpAcceleration));
        }
        if (AudioSource* s = _audioWind.get())
            s->SetVolume(Mathf::Lerp(s->volume(), transform()->position().y > 50 ? 0.8f : 0.0f, dt));
        // Letting go of both pedals cuts the clips and re-arms them for the next press.
        if (!wheel->accelerate && !wheel->breaks) {
            if (brake) brake->Stop();
            if (accelerate) accelerate->Stop();
            playedAccelerate = false;
            playedBreaks = false;
        }
    }
}

void CarSounds::PlaySoundOnDrop() {
    if (AudioSource* s = _audioFall.get(); s && s->clip) s->Play();
}

void CarSounds::PlaySpecSound() {
    if (AudioSource* s = _specSound.get(); s && specSound) s->PlayOneShot(specSound.get());
}

const engine::MethodTable* CarSounds::methodTable() const {
    // InvokeRepeating finds the method by this string, so the name here has to match the one used
    // there. The table starts as a copy of the base class's, which keeps inherited entries
    // callable, and is built once for all cars.
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("PlaySpecSound", &CarSounds::PlaySpecSound);
    return &table;
}

} // namespace cars::core
