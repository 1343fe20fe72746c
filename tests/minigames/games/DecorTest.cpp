/*
 * Checks the small decorative components one at a time, without a hub or a game. Each test builds
 * the few objects its component needs, steps time or calls the component directly, and reads the
 * result from the transform, animator, particle system or global shader values.
 */
#include <set>

#include "engine/render/AnimatorController.h"
#include "engine/render/Shader.h"
#include "src/minigames/decor/Placement.h"
#include "src/minigames/decor/PointerParticle.h"
#include "src/minigames/decor/RadialMoveCloud.h"
#include "src/minigames/decor/RandomAnimation.h"
#include "src/minigames/decor/WorldSpaceReflection.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

class Decor : public GameTest {};

TEST_F(Decor, RandomStateBehavioursDrawTheirRanges) {
    // The behaviours are called by hand, so the controller needs no transitions, just the two
    // integer parameters they write and one layer with a state.
    auto* controller = engine::Object::New<engine::AnimatorController>();
    controller->parameters.push_back({"Random", engine::AnimatorControllerParameterType::Int});
    controller->parameters.push_back({"RandomIndex", engine::AnimatorControllerParameterType::Int});
    engine::AnimatorControllerLayer layer;
    layer.states.push_back({});
    controller->layers.push_back(layer);
    auto* animator = engine::GameObject::Create("Animated")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    RandomAnim anim;
    anim.maxRandom = 4;
    RandomAnimPlay play;
    play.animationCount = 4;
    std::set<int> anims, plays;
    // With four equally likely values, the chance that a given one is missing after 200 draws is
    // about 1e-25, so the exact sets below are stable.
    for (int i = 0; i < 200; ++i) {
        anim.OnStateEnter(*animator, {}, 0);
        play.OnStateEnter(*animator, {}, 0);
        anims.insert(animator->GetInteger("Random"));
        plays.insert(animator->GetInteger("RandomIndex"));
    }
    EXPECT_EQ(anims, (std::set<int>{1, 2, 3, 4}));
    // The same setting of 4 gives a different range here: the upper bound is left out, so 4 is not
    // drawn.
    EXPECT_EQ(plays, (std::set<int>{1, 2, 3}));
}

TEST_F(Decor, RadialCloudFinishesItsSwingThenSwingsFromZero) {
    engine::GameObject* pivot = engine::GameObject::Create("Pivot");
    pivot->transform()->SetLocalEulerAngles({0, 0, 30});
    pivot->AddComponent<RadialMoveCloud>()->speed = 1;
    // The expected angles fit a steady third of a degree per second: from 30 the swing needs 30
    // seconds to reach 40, and after 29.5 it has turned 9.83 degrees.
    engine.StepSeconds(29.5f, 0.1f);
    EXPECT_NEAR(pivot->transform()->localEulerAngles().z, 39.83f, 0.1f);
    engine.StepSeconds(1.0f, 0.1f);
    EXPECT_LT(pivot->transform()->localEulerAngles().z, 1.0f);  // back to 0, swinging again
    // About 60.5 seconds into the new swing, so close to 20.17 degrees; the tolerance covers the
    // 0.1 second steps.
    engine.StepSeconds(60.0f, 0.1f);
    EXPECT_NEAR(pivot->transform()->localEulerAngles().z, 20.0f, 0.5f);

    engine::GameObject* wide = engine::GameObject::Create("Wide");
    wide->transform()->SetLocalEulerAngles({0, 0, 300});
    auto* cloud = wide->AddComponent<RadialMoveCloud>();
    // An angle of 300 lies beyond the 40 degree swing, so a full swing remains. The call also
    // turns the object back to 0, so it is more than a getter.
    EXPECT_EQ(cloud->GetRemainingRotateAngle(), 40.0f);
    EXPECT_NEAR(wide->transform()->localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Decor, AQuickTapBurstsAndAHeldTouchOnlyTrails) {
    engine::GameObject* go = engine::GameObject::Create("Pointer");
    auto* pointer = go->AddComponent<PointerParticle>();
    auto* press = engine::GameObject::Create("Press")->AddComponent<engine::ParticleSystem>();
    // Stopped up front so that a playing system later can only come from the pointer.
    press->Stop();
    pointer->pressParticle = press;
    engine.TouchDown(0, Screen(engine::Vector3{2, 1, 0}));
    // Half a second is too long for a tap, so the release below must not burst, though the object
    // still follows the finger.
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
    engine.TouchUp(0, Screen(engine::Vector3{2, 1, 0}));
    engine.StepFrame();
    EXPECT_FALSE(press->isPlaying());
    engine.TouchDown(0, Screen(engine::Vector3{-1, 0, 0}));
    engine.StepFrame();
    engine.TouchUp(0, Screen(engine::Vector3{-1, 0, 0}));
    engine.StepFrame();
    EXPECT_TRUE(press->isPlaying());
}

TEST_F(Decor, ReflectionTargetIsTheCameraSizeShiftedDown) {
    engine::GameObject* go = engine::GameObject::Create("Reflection");
    go->AddComponent<engine::Camera>();
    // Needs the camera on the same object first. The texture and the shader globals are expected
    // at once, with no frame stepped.
    auto* reflection = go->AddComponent<WorldSpaceReflection>();
    engine::Camera* camera = go->GetComponent<engine::Camera>();
    ASSERT_NE(camera->targetTexture(), nullptr);
    // Half the 1280x720 screen, a shift by one bit on both sides.
    EXPECT_EQ(camera->targetTexture()->width(), 640);
    EXPECT_EQ(camera->targetTexture()->height(), 360);
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_GlobalReflectionTexture"), camera->targetTexture());
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_GlobalReflectionVisibility"), 0.5f);
    reflection->SetReflection();
    // A repeated call must leave the global texture and the camera's target the same object, so
    // the target is read afresh.
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_GlobalReflectionTexture"), camera->targetTexture());
}

TEST_F(Decor, FixedObjectsKeepTheirOffsetsAsTheirLeaderMoves) {
    engine::GameObject* leader = engine::GameObject::Create("Leader");
    engine::GameObject* follower = engine::GameObject::Create("Follower");
    follower->transform()->SetPosition({1, 2, 0});
    leader->AddComponent<FixPositions>()->_fixedObjects.emplace_back(follower->transform());
    // This frame lets the offset (1, 2) be taken while the leader is still at the origin; with the
    // leader at (3, 0) the follower then belongs at (4, 2).
    engine.StepFrame();
    leader->transform()->SetPosition({3, 0, 0});
    engine.StepSeconds(0.1f);
    EXPECT_NEAR(follower->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(follower->transform()->position().y, 2.0f, 1e-3f);
}

} // namespace
} // namespace minigames::test
