/*
 * Runs particle systems through simulated time and compares counts, positions and state flags with
 * values worked out from rate, lifetime and speed. The fixture's factory gives a plain system, 10
 * particles a second that live one second and do not move, and each test changes just the settings
 * it is about. Counts that depend on emission over time allow a difference of 1, since a particle
 * may fall on either side of a frame boundary. The last two tests are tables: one walks a single
 * system through a chain of control calls, the other tries every listed multiplier with each kind
 * of curve.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

class ParticleSystemTest : public RenderTest {
protected:
    // Returns a system that is configured and active. With playOnAwake false it stays stopped
    // until Play; with true it is already playing on return.
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Sparks");
        // The object is inactive while its settings are written, so the activation at the end sees
        // the final playOnAwake. On an active object the component could start with its default
        // settings before these lines run.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = 1.0f;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = 10.0f;
        ps->shape.enabled = false;   // every particle starts at the emitter
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, CountsFollowRateAndLifetime) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.5f);
    // 10 particles a second for 0.5 s gives 5, and none has reached its lifetime of 1 s yet.
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    StepSeconds(1.0f);
    // Steady state: rate x lifetime.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // The system's clock counts the whole 1.5 s stepped so far and is not tied to the age of its
    // particles.
    EXPECT_NEAR(ps->time(), 1.5f, 0.02f);

    // Stopping ends emission but lets living particles age out, so the system is neither playing
    // nor stopped for a while. After 0.5 s the younger ones remain; after 1.1 s in total even the
    // last one born has passed its 1 s lifetime.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());   // particles still alive
    StepSeconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->Play();
    StepSeconds(0.7f);
    EXPECT_FALSE(ps->isPlaying());
    // Emission ended at 0.5 s, which makes 10 x 0.5 = 5. At 0.7 s the oldest particle is still
    // under 1 s old, so none is missing from the count.
    EXPECT_NEAR(ps->particleCount(), 5, 1);   // only what the half second emitted
    StepSeconds(1.0f);
    // The last particle was born by 0.5 s and is dead by 1.5 s, and the clock now stands at 1.7 s.
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, EmissionSwitchRateMultiplierAndEmit) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.enabled = false;
    ps->Play();
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Emit adds particles at once, without a step, and works even though the emission module is
    // off.
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->emission.enabled = true;
    // For a constant rate the multiplier is the constant, so this replaces 10 with 40 and does not
    // multiply it to 400.
    ps->emission.SetRateOverTimeMultiplier(40);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant, 40);
    StepSeconds(0.25f);
    // The 7 emitted by hand are 0.25 s old and still alive, and 40 x 0.25 adds 10 more.
    EXPECT_NEAR(ps->particleCount(), 17, 1);
    ps->main.maxParticles = 10;
    // Emptying the system first means the cap alone decides the result: 50 are asked for and 10
    // fit.
    ps->Clear();
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, RateOverDistanceEmitsAsTheEmitterMoves) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 0.0f;
    ps->emission.rateOverDistance = 4.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->Play();
    StepFrame();
    // A frame without movement emits nothing, which shows that the time-based rate is really off
    // before the distance is tested.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->transform()->SetPosition({2.5f, 0, 0});
    StepFrame();
    // Moving 2.5 units at 4 particles a unit gives exactly 10, however long the frame took. No
    // tolerance is needed because no time is involved.
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, VelocityForceAndGravityMoveParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Both halves of the test follow a particle for a full second, so the usual 1 s lifetime would
    // let it die just as it is measured.
    ps->main.startLifetime = 10.0f;
    ps->emission.enabled = false;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = 2.0f;
    ps->Play();
    ps->Emit(1);
    StepSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // 2 units a second for 1 s. The 0.05 leaves room for a frame more or less of movement.
    EXPECT_NEAR(ps->particles()[0].position.x, 2.0f, 0.05f);
    EXPECT_NEAR(ps->particles()[0].position.y, 0.0f, 1e-4f);
    ps->velocityOverLifetime.enabled = false;
    ps->main.gravityModifier = 1.0f;
    // A new particle is needed for the gravity half, as the old one has already moved and aged.
    ps->Clear();
    ps->Emit(1);
    StepSeconds(1.0f);
    // Falling from rest covers half of g x t squared, about 4.9 units in 1 s. Moving in
    // frame-sized steps differs a little from the exact formula, hence the wider tolerance.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f * 0.5f, 0.2f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeActivationAndSimulate) {
    ParticleSystem* ps = MakeSystem(true);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.5f);
    // Deactivating the object drops its particles and stops playback at once. Activating it again
    // starts a new run because playOnAwake is set, so the same check would fail for a system made
    // with the factory's default.
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());

    // Advances the system by a second within the call, with no frame stepped, and leaves it
    // paused. Starting from the empty state after reactivation, 10 particles a second gives 10.
    ps->Simulate(1.0f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->isPaused());
    const int held = ps->particleCount();
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), held);   // paused until played
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeSystem();
    auto* child = GameObject::Create("Child", parent->transform())->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    // The child was added to an active object, so it may have begun playing before playOnAwake was
    // cleared. Stopping it makes sure that the parent's Play is what starts it.
    child->Stop();
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // With false the call stays with the parent. The next Stop must reach the child even though
    // the parent itself has already been stopped.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWhereTheyAre) {
    MakeCamera();
    ParticleSystem* ps = MakeSystem();
    ps->main.startSize = 2.0f;
    ps->main.startColor = Color{1, 0, 0, 1};
    ps->emission.enabled = false;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // The emitter is placed before Emit, so the particle is born at (5, 2). The last check, at the
    // frame's centre, would catch drawing that ignored this position.
    ps->transform()->SetPosition({5, 2, 0});
    ps->Play();
    ps->Emit(1);
    StepFrame();
    const PixelBuffer frame = Frame();
    const Color32 centre = frame.at(150, 70);   // (5, 2) at 10 px per unit from the centre (100, 50)
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 30);
    EXPECT_EQ(frame.at(100, 50), (Color32{0, 0, 0, 255}));
}

// One system goes through all the rows, so each row starts in the state the row before left
// behind. Reordering, adding or removing a row changes what the following ones should expect.
TEST_F(ParticleSystemTest, StateQueriesAfterEachControlCall) {
    struct Step {
        const char* what;
        std::function<void(ParticleSystem&)> act;
        float seconds; // stepped after the call
        bool playing, emitting, paused, stopped, alive;
        bool hasParticles;
    };
    // Play for 0.5 s creates particles, and the pause holds their number. Playing with emission
    // off counts as playing but not emitting. Stop with live particles is neither playing nor
    // stopped, until a further 1.1 s outlasts the 1 s lifetime. Pausing an already stopped system
    // leaves it stopped.
    const Step steps[] = {
        {"stopped at first", [](ParticleSystem&) {}, 0, false, false, false, true, false, false},
        {"playing", [](ParticleSystem& p) { p.Play(); }, 0.5f, true, true, false, false, true, true},
        {"paused", [](ParticleSystem& p) { p.Pause(); }, 0.5f, false, false, true, false, true, true},
        {"playing again without emission",
         [](ParticleSystem& p) {
             p.emission.enabled = false;
             p.Play();
         },
         0, true, false, false, false, true, true},
        {"stopped while particles live", [](ParticleSystem& p) { p.Stop(); }, 0, false, false, false, false, true, true},
        {"their lifetime over", [](ParticleSystem&) {}, 1.1f, false, false, false, true, false, false},
        {"paused with nothing to pause", [](ParticleSystem& p) { p.Pause(); }, 0, false, false, false, true, false, false},
        {"stopped and cleared",
         [](ParticleSystem& p) {
             // Emission was switched off by an earlier row and is restored here. Emit(3)
             // guarantees live particles, so the final clear has something to remove, and with no
             // time stepped they cannot simply have expired.
             p.emission.enabled = true;
             p.Play();
             p.Emit(3);
             p.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
         },
         0, false, false, false, true, false, false},
    };
    ParticleSystem* ps = MakeSystem();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the action, so the comparison for paused rows covers both the Pause call
        // and the time stepped after it.
        const int before = ps->particleCount();
        step.act(*ps);
        if (step.seconds > 0) StepSeconds(step.seconds);
        EXPECT_EQ(ps->isPlaying(), step.playing);
        EXPECT_EQ(ps->isEmitting(), step.emitting);
        EXPECT_EQ(ps->isPaused(), step.paused);
        EXPECT_EQ(ps->isStopped(), step.stopped);
        EXPECT_EQ(ps->isAlive(), step.alive);
        EXPECT_EQ(ps->particleCount() > 0, step.hasParticles);
        if (step.paused) {
            EXPECT_EQ(ps->particleCount(), before) << "a paused system neither emits nor ages";
        }
    }
}

// Each module's multiplier reads and writes the scale of its curve in every mode: the constant
// itself, the upper bound of two constants (keeping their ratio), the curve's multiplier.
TEST_F(ParticleSystemTest, MultipliersReadAndScaleTheirCurveInEveryMode) {
    using Access = std::pair<std::function<float(ParticleSystem&)>, std::function<void(ParticleSystem&, float)>>;
    using Curve = std::function<MinMaxCurve&(ParticleSystem&)>;
    // curve returns a reference to the live field, so the test can replace the curve and then
    // inspect what the setter did to it. In access, the getter comes first and the setter second.
    struct Module {
        const char* name;
        Curve curve;
        Access access;
    };
    const Module modules[] = {
        {"start lifetime", [](ParticleSystem& p) -> MinMaxCurve& { return p.main.startLifetime; },
         {[](ParticleSystem& p) { return p.main.startLifetimeMultiplier(); },
          [](ParticleSystem& p, float m) { p.main.SetStartLifetimeMultiplier(m); }}},
        {"start speed", [](ParticleSystem& p) -> MinMaxCurve& { return p.main.startSpeed; },
         {[](ParticleSystem& p) { return p.main.startSpeedMultiplier(); },
          [](ParticleSystem& p, float m) { p.main.SetStartSpeedMultiplier(m); }}},
        {"start size", [](ParticleSystem& p) -> MinMaxCurve& { return p.main.startSize; },
         {[](ParticleSystem& p) { return p.main.startSizeMultiplier(); },
          [](ParticleSystem& p, float m) { p.main.SetStartSizeMultiplier(m); }}},
        {"rate over time", [](ParticleSystem& p) -> MinMaxCurve& { return p.emission.rateOverTime; },
         {[](ParticleSystem& p) { return p.emission.rateOverTimeMultiplier(); },
          [](ParticleSystem& p, float m) { p.emission.SetRateOverTimeMultiplier(m); }}},
        {"rate over distance", [](ParticleSystem& p) -> MinMaxCurve& { return p.emission.rateOverDistance; },
         {[](ParticleSystem& p) { return p.emission.rateOverDistanceMultiplier(); },
          [](ParticleSystem& p, float m) { p.emission.SetRateOverDistanceMultiplier(m); }}},
        {"velocity x", [](ParticleSystem& p) -> MinMaxCurve& { return p.velocityOverLifetime.x; },
         {[](ParticleSystem& p) { return p.velocityOverLifetime.xMultiplier(); },
          [](ParticleSystem& p, float m) { p.velocityOverLifetime.SetXMultiplier(m); }}},
        {"velocity y", [](ParticleSystem& p) -> MinMaxCurve& { return p.velocityOverLifetime.y; },
         {[](ParticleSystem& p) { return p.velocityOverLifetime.yMultiplier(); },
          [](ParticleSystem& p, float m) { p.velocityOverLifetime.SetYMultiplier(m); }}},
    };
    struct Mode {
        const char* name;
        MinMaxCurve curve;
        float read;                   // the multiplier as first read
        float atHalfThenTripled[2];   // Evaluate(0.5, pick 0) and (0.5, pick 1) after setting 3
    };
    // Setting 3 on the range 1 to 4 scales both ends by 3/4, giving 0.75 and 3. The linear curve
    // is 0.5 at its middle, so a multiplier of 3 gives 1.5 for either pick. A constant is 3
    // whatever the arguments.
    const Mode modes[] = {
        {"constant", MinMaxCurve(2.0f), 2.0f, {3.0f, 3.0f}},
        {"two constants", MinMaxCurve::Between(1.0f, 4.0f), 4.0f, {0.75f, 3.0f}},
        {"curve", MinMaxCurve(2.0f, AnimationCurve::Linear(0, 0, 1, 1)), 2.0f, {1.5f, 1.5f}},
    };
    ParticleSystem& ps = *MakeSystem();
    for (const Module& module : modules) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(module.name) + ", " + mode.name);
            // Overwrites what the previous mode left in the field, so one system can serve all
            // combinations.
            module.curve(ps) = mode.curve;
            EXPECT_FLOAT_EQ(module.access.first(ps), mode.read);
            module.access.second(ps, 3.0f);
            EXPECT_FLOAT_EQ(module.access.first(ps), 3.0f);
            // Scaling must keep the kind of curve; turning a range into a constant would still
            // pass the multiplier check above.
            EXPECT_EQ(module.curve(ps).mode, mode.curve.mode);
            // The second argument picks within a range: 0 gives the lower constant and 1 the
            // upper. Checking both ends proves that the lower one was scaled too.
            EXPECT_NEAR(module.curve(ps).Evaluate(0.5f, 0), mode.atHalfThenTripled[0], 1e-5f);
            EXPECT_NEAR(module.curve(ps).Evaluate(0.5f, 1), mode.atHalfThenTripled[1], 1e-5f);
        }
    }
}

} // namespace
} // namespace engine::test
