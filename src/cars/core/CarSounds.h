#pragma once
// The car's engine, acceleration, brake, wind and landing sounds. On a track the engine starts
// with a short start-up (1 s, the start clip, 1 s, the loops, 2 s) that also unlocks driving
// (`startedEngine`); in the garage and the car list everything is silent.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody2D;
} // namespace engine

namespace cars::core {

class CarWheel;

class CarSounds : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> startEngine, engineNormal, engineAcceleration, acceleration, breaks, specSound, wind,
        fallSound;
    engine::Ref<engine::AudioSource> _audioEngineNormal, _audioEngineAcceleration, _audioAccelerate, _audioBreaks,
        _specSound, _audioWind, _audioFall;
    bool playedAccelerate = true;
    bool playedBreaks = true;
    float startEngineVol = 1, accelrationVol = 1, breakVol = 1, engineVol = 1, engineAccelrationVol = 1, specSoundVol = 1;
    float fallSoundPitch = 1;
    float specSoundRepeatRate = 15;
    float timeToVolUpAcceleration = 2;

    bool startedEngine() const { return _startedEngine; }
    void SetStartedEngine(bool value) { _startedEngine = value; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void EnableAudio();
    void DisableAudio();
    void PlaySoundOnDrop();
    void PlaySpecSound();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine EngineRoutine();
    engine::AudioSource* AddSource(engine::AudioClip* clip, float volume, bool loop);

    engine::Ref<CarWheel> _carWheelComponent;
    engine::Ref<engine::Rigidbody2D> _carRB2D;
    engine::RoutineHandle _engineRoutine;
    bool _startedEngine = false;
    bool _sourcesMade = false;
};

} // namespace cars::core
