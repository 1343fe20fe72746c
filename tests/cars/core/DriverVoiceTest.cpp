/*
 * Tests the driver's sounds and the animations tied to them: random clips from named pools, the
 * joyful shout on repeated speed-ups, tap animations and the shout of a tilted car in a trigger.
 * The fixture builds a sounds player and a driver whose animator has four long states. Tests then
 * call the components directly and read the audio system's play records, or step a frame and read
 * the animator's state. The play records are shared, so they are cleared before sounds are
 * counted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/core/HeroSound.h"
#include "src/shell/sounds/SoundsPlayer.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using core::HeroSound;

// The samples are a constant 0.1; tests tell clips apart by name, so names within a pool must
// differ.
engine::AudioClip* Clip(const std::string& name) { return engine::AudioClip::Create(name, 1, 1000, std::vector<float>(500, 0.1f)); }

class DriverVoiceTest : public CarsTest {
protected:
    // Wires the driver while it is inactive, so its components wake together with the controller
    // and its parameters in place. One frame lets them start, and the play records are then
    // cleared so that a test counts from zero.
    DriverVoiceTest() {
        engine::GameObject* sounds = engine::GameObject::Create("SoundsPlayer");
        sounds->AddComponent<engine::AudioSource>();
        sounds->AddComponent<SoundsPlayer>();
        auto* controller = engine::Object::New<engine::AnimatorController>();
        controller->parameters.push_back({"Speed", engine::AnimatorControllerParameterType::Bool});
        controller->parameters.push_back({"SpeedId", engine::AnimatorControllerParameterType::Int});
        engine::AnimatorControllerLayer layer;
        for (const char* s : {"Idle", "Busy", "Nod", "Wave"}) {
            engine::AnimatorState state;
            state.name = s;
            // Idle alone carries the tag that lets tap animations play; Busy, Nod and Wave leave
            // it empty.
            state.tag = std::string(s) == "Idle" ? "Idle" : "";
            // Long enough that no state ends during a test's few frames.
            state.length = 100;
            layer.states.push_back(state);
        }
        controller->layers.push_back(layer);
        driver = engine::GameObject::Create("Driver");
        driver->SetActive(false);
        animator = driver->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        voice = driver->AddComponent<HeroSound>();
        hero = driver->AddComponent<core::HeroAnimation>();
        driver->SetActive(true);
        StepFrame();
        engine::AudioSystem::Current()->ClearPlayed();
    }
    const std::vector<engine::AudioSystem::PlayRecord>& played() { return engine::AudioSystem::Current()->played(); }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    engine::GameObject* driver = nullptr;
    engine::Animator* animator = nullptr;
    HeroSound* voice = nullptr;
    core::HeroAnimation* hero = nullptr;
};

TEST_F(DriverVoiceTest, EachPoolPlaysOneOfItsOwnClipsOnce) {
    // Ties a pool to the method that should draw from it. A method wired to the wrong pool would
    // fail on the clip name, or on the count if that pool is still empty.
    struct Case {
        const char* name;
        HeroSound::Pool* pool;
        std::function<void()> play;
        float volume;
    };
    HeroSound* v = voice;
    const Case cases[] = {
        {"no", &v->no, [v] { v->PlayRandomNo(); }, 1},
        {"laught", &v->laught, [v] { v->PlayRandomLaught(); }, 0.5f},
        {"joy", &v->joy, [v] { v->PlayRandomJoy(); }, 1},
        {"cough", &v->cough, [v] { v->PlayRandomCough(); }, 1},
        {"sneeze", &v->sneeze, [v] { v->PlayRandomSneeze(); }, 1},
        {"wow", &v->wow, [v] { v->PlayRandomWow(); }, 1},
        {"stars", &v->stars, [v] { v->PlayRandomStars(); }, 1},
        {"longJoy", &v->longJoy, [v] { v->PlayRandomLongJoy(); }, 1},
        {"scare", &v->scare, [v] { v->PlayRandomScare(); }, 1},
        {"fear", &v->fear, [v] { v->PlayRandomFear(); }, 1},
        {"whistle", &v->whistle, [v] { v->PlayRandomWhistle(); }, 1},
        {"yawn", &v->yawn, [v] { v->PlayRandomYawn(); }, 1},
        {"takeWing", &v->takeWing, [v] { v->PlayRandomTakeWing(); }, 1},
        {"jump", &v->jump, [v] { v->PlayRandomJump(); }, 1},
        {"cheerful", &v->cheerful, [v] { v->PlayRandomCheerful(); }, 1},
        {"hi", &v->hi, [v] { v->PlayRandomHi(); }, 1},
        {"glasses", &v->glasses, [v] { v->PlayRandomGlasses(); }, 1},
        {"ought", &v->ought, [v] { v->PlayRandomOught(); }, 1},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        *c.pool = {Clip(name + "1"), Clip(name + "2")};
        engine::AudioSystem::Current()->ClearPlayed();
        c.play();
        // Stops here on a wrong count, since the checks below read the first record.
        ASSERT_EQ(played().size(), 1u) << name;
        EXPECT_TRUE(played()[0].clip == name + "1" || played()[0].clip == name + "2") << played()[0].clip;
        EXPECT_TRUE(played()[0].oneShot);
        EXPECT_FLOAT_EQ(played()[0].volume, c.volume) << name;
    }
}

TEST_F(DriverVoiceTest, AnEmptyPoolStaysSilent) {
    voice->PlayRandomWow();
    EXPECT_TRUE(played().empty());
}

TEST_F(DriverVoiceTest, SpeedingUpAgainShoutsWithJoyAndLeavesTheParametersAlone) {
    voice->joy = {Clip("yay")};
    // The first speed-up sets the parameters silently. The eight calls after it find the driver
    // already speeding, so they give eight shouts and leave SpeedId as first drawn.
    hero->PlayOnSpeedUp();
    EXPECT_TRUE(hero->SpeedUp());
    EXPECT_TRUE(animator->GetBool("Speed"));
    EXPECT_TRUE(played().empty());
    const int variant = animator->GetInteger("SpeedId");
    for (int i = 0; i < 8; ++i) hero->PlayOnSpeedUp();
    EXPECT_EQ(played().size(), 8u);
    EXPECT_EQ(animator->GetInteger("SpeedId"), variant);
}

TEST_F(DriverVoiceTest, TapAnimationsPlayOnlyWhileTheDriverIdles) {
    auto* tap = driver->AddComponent<core::HeroTap>();
    tap->headAnimations = {"Nod"};
    tap->bodyAnimations = {"Wave"};
    tap->PlayHeadAnimations();
    StepFrame();
    EXPECT_TRUE(In("Nod"));
    tap->PlayBodyAnimations();
    StepFrame();
    EXPECT_TRUE(In("Nod")) << "Nod carries no idle tag";
    // Back to Idle by hand, or the tagless Nod would block the next tap too.
    animator->Play("Idle", 0);
    StepFrame();
    tap->PlayBodyAnimations();
    StepFrame();
    EXPECT_TRUE(In("Wave"));
    tap->headAnimations.clear();
    animator->Play("Idle", 0);
    StepFrame();
    tap->PlayHeadAnimations();
    StepFrame();
    EXPECT_TRUE(In("Idle")) << "an empty list plays nothing";
}

// The trigger method is called directly, so no overlap has to be simulated. A z of 0.2 shouts for
// a lean to either side while -0.19 does not, and a strongly tilted object without the Car tag
// stays silent.
TEST_F(DriverVoiceTest, TheJoyTriggerShoutsOnlyForATiltedCar) {
    engine::GameObject* trigger = engine::GameObject::Create("JoyTrigger");
    auto* sound = trigger->AddComponent<Sound>();
    sound->clips = {Clip("wheee1"), Clip("wheee2")};
    auto* joy = trigger->AddComponent<core::HeroJoySound>();
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* collider = car->AddComponent<engine::BoxCollider2D>();
    struct Case {
        const char* tag;
        float z;
        bool shouts;
    };
    for (const Case c : {Case{"Car", 0.1f, false}, Case{"Car", 0.2f, true}, Case{"Car", -0.2f, true},
                         Case{"Car", -0.19f, false}, Case{"Untagged", 0.5f, false}}) {
        car->tag = c.tag;
        // Completes a unit quaternion for a turn about z: z 0.2 gives w near 0.98, a lean of about
        // 23 degrees.
        const float w = std::sqrt(1 - c.z * c.z);
        car->transform()->SetRotation({0, 0, c.z, w});
        engine::AudioSystem::Current()->ClearPlayed();
        joy->OnTriggerEnter2D(collider);
        EXPECT_EQ(played().size(), c.shouts ? 1u : 0u) << c.tag << " z " << c.z;
    }
}

} // namespace
} // namespace cars::test
