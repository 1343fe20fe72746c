/*
 * Checks two race helpers by calling their event handlers directly: the rockets at the finish
 * line, which wait for a car and then keep relighting, and the race controller, which returns
 * control some time after the game resumes. The fixture loads a scene without a builder, and each
 * test adds the objects it needs.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/FinishFireworks2.h"
#include "src/cars/race/RaceController.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class RaceHelpersTest : public CarsTest {
protected:
    RaceHelpersTest() {
        AddScene("City_City");
        LoadThroughCars("City_City");
    }
};

TEST_F(RaceHelpersTest, TheLineRocketsFireOnlyAfterTheCarAndRelaunchAsTheyBurnOut) {
    engine::InstallRenderModule(engine.runtime());  // particles advance with the render module
    GameObject* line = GameObject::Create("FinishLine");
    auto* rockets = line->AddComponent<race::FinishFirework>();
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("Rocket", line->transform());
        // Kept inactive until playOnAwake is off, so that activation does not start the rocket by
        // itself.
        go->SetActive(false);
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->main.loop = false;
        p->main.playOnAwake = false;
        // With a duration of 0.1 s and particles living 0.05 s, a rocket burns out quickly enough
        // to relight several times within the frames stepped below.
        p->main.duration = 0.1f;
        p->main.startLifetime = engine::MinMaxCurve(0.05f);
        go->SetActive(true);
        systems.push_back(p);
        rockets->particles.emplace_back(p);
    }
    rockets->particles.emplace_back(nullptr);
    StepSeconds(0.5f);
    for (auto* p : systems) EXPECT_FALSE(p->isPlaying()) << "no rocket before the car";
    GameObject* stranger = GameObject::Create("Stranger");
    // A collider that belongs to no car must not start the rockets.
    rockets->OnTriggerEnter2D(stranger->AddComponent<engine::BoxCollider2D>());
    StepSeconds(0.1f);
    EXPECT_FALSE(rockets->isStarted);
    GameObject* car = MakeCar({0, 0}, false);
    rockets->OnTriggerEnter2D(car->GetComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(rockets->isStarted);
    StepFrame();
    for (auto* p : systems) EXPECT_TRUE(p->isPlaying());
    // Each rocket stops after its duration and is lit again in the next physics step.
    int relaunches = 0;
    bool wasPlaying = true;
    for (int i = 0; i < 60; ++i) {
        StepFrame();
        const bool playing = systems[0]->isPlaying();
        // A change from stopped to playing counts as one relaunch. wasPlaying starts as true
        // because the rockets were just seen playing, so the first launch is not counted.
        if (playing && !wasPlaying) ++relaunches;
        wasPlaying = playing;
    }
    EXPECT_GE(relaunches, 3);
}

TEST_F(RaceHelpersTest, ControlComesBackHalfASecondAfterTheLastResumeEvenWithTimeStopped) {
    GameObject* car = MakeCar({0, 0}, false);
    auto* wheel = car->GetComponent<core::CarWheel>();
    auto* race = GameObject::Create("Race")->AddComponent<race::RaceController>();
    race->OnApplicationPause(true);
    EXPECT_FALSE(wheel->isInteractive);
    race->OnApplicationPause(false);
    // The first resume would return control at 0.5 s. The second pause comes at 0.3 s, and at 0.6
    // s control is still off, so the first timer is gone. The second resume is due at 0.3 + 0.5 =
    // 0.8 s, and the last check falls at 0.9 s.
    StepSeconds(0.3f);
    race->OnApplicationPause(true);  // paused again before the hand-back
    race->OnApplicationPause(false);
    StepSeconds(0.3f);
    EXPECT_FALSE(wheel->isInteractive) << "the first resume's hand-back was cancelled";
    engine::Time::SetTimeScale(0);
    StepSeconds(0.3f);
    EXPECT_TRUE(wheel->isInteractive) << "real time counts";
    // The time scale is global state, so it is set back before the test ends.
    engine::Time::SetTimeScale(1);
}

} // namespace
} // namespace cars::test
