#pragma once
// A simple particle simulation (emission by time and distance, lifetime, start values, velocity
// and force over lifetime, gravity) drawn as camera-facing quads. It advances in the animator
// phase on scaled time.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Texture;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge, SpriteRenderer };

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;          // in the simulation space
        Vector3 velocity;
        float remainingLifetime = 0;
        float startLifetime = 0;
        float size = 1;
        float rotation = 0;        // degrees about the view axis
        Color32 color{255, 255, 255, 255};
        float pick = 0;            // random 0..1 for two-constant curves over lifetime
    };

    struct MainModule {
        float duration = 5;
        bool loop = true;
        MinMaxCurve startLifetime{5};
        MinMaxCurve startSpeed{5};
        MinMaxCurve startSize{1};
        MinMaxCurve startRotation{0};
        MinMaxGradient startColor;
        MinMaxCurve gravityModifier{0};
        float simulationSpeed = 1;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;

        float startLifetimeMultiplier() const { return startLifetime.multiplier(); }
        void SetStartLifetimeMultiplier(float m) { startLifetime.SetMultiplier(m); }
        float startSpeedMultiplier() const { return startSpeed.multiplier(); }
        void SetStartSpeedMultiplier(float m) { startSpeed.SetMultiplier(m); }
        float startSizeMultiplier() const { return startSize.multiplier(); }
        void SetStartSizeMultiplier(float m) { startSize.SetMultiplier(m); }
    };

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10};       // particles per second, over the system's normalised time
        MinMaxCurve rateOverDistance{0};    // particles per world unit the emitter moves
        float rateOverTimeMultiplier() const { return rateOverTime.multiplier(); }
        void SetRateOverTimeMultiplier(float m) { rateOverTime.SetMultiplier(m); }
        float rateOverDistanceMultiplier() const { return rateOverDistance.multiplier(); }
        void SetRateOverDistanceMultiplier(float m) { rateOverDistance.SetMultiplier(m); }
    };

    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        float angle = 25;                   // cone spread, degrees
        Vector3 boxSize{1, 1, 1};
        Ref<engine::SpriteRenderer> spriteRenderer;   // emits from the sprite's area
    };

    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x{0}, y{0}, z{0};
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
        float xMultiplier() const { return x.multiplier(); }
        void SetXMultiplier(float m) { x.SetMultiplier(m); }
        float yMultiplier() const { return y.multiplier(); }
        void SetYMultiplier(float m) { y.SetMultiplier(m); }
    };

    struct ForceOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x{0}, y{0}, z{0};
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    ForceOverLifetimeModule forceOverLifetime;
    std::uint32_t randomSeed = 0;   // 0: seeded from the instance id (still deterministic)

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Play, Stop and Clear act on the child systems too unless told otherwise.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Runs the simulation for `t` seconds now in steps of 1/60 s, from time 0 when `restart`;
    // leaves the system paused, as a preview.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emission.enabled; }
    bool isPaused() const { return paused_; }
    // Not playing and no particle alive.
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    void SetTime(float t) { time_ = t < 0 ? 0 : t; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // World position of a particle.
    Vector3 ParticleWorldPosition(const Particle& p) const;

    // One step of the simulation on scaled seconds (the animation system calls it).
    void Advance(float dt);

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled systems on active objects.
    static const std::vector<ParticleSystem*>& ActiveSystems();

private:
    std::vector<ParticleSystem*> SelfAndChildren(bool withChildren);
    void EmitOne();
    void Step(float dt);
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float timeEmission_ = 0;        // fractional particles owed to rate over time
    float distanceEmission_ = 0;    // owed to rate over distance
    Vector3 lastEmitterPosition_;
    bool hasLastPosition_ = false;
    std::mt19937 random_;
    bool seeded_ = false;
    bool listedSystem_ = false;
};

} // namespace engine
