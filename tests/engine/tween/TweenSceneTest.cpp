// Tweens in the frame loop: time scale, destroyed targets and owners, transform kinds.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using test::EngineTest;

class Counter : public Behaviour {
public:
    int calls = 0;
    void Hit() { ++calls; }
};

// The tweens made here write to locals of the test bodies, so none may live on into the next test.
class TweenSceneTest : public EngineTest {
protected:
    void TearDown() override { tween::KillAll(); }

    Transform* NewObject(Vector3 position = {}) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition(position);
        return go->transform();
    }
    // Distance between two angles in degrees, through the shorter way.
    static float AngleDistance(float a, float b) {
        // The remainder lies in 0 to 360, and values over 180 are folded back: 350 and 10 differ
        // by 340, which gives 20.
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return d > 180.0f ? 360.0f - d : d;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(TweenSceneTest, FrameLoopDrivesTweensAfterCreationFrame) {
    Transform* t = NewObject();
    tween::Move(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    ExpectNear(t->position(), {0, 0, 0});
    // Half a second in 30 frames. The looser tolerance below leaves room for rounding in the sum
    // of the frame times.
    StepFrames(30, 1.0f / 60);
    ExpectNear(t->position(), {2, 0, 0}, 1e-3f);
    StepFrames(30, 1.0f / 60);
    ExpectNear(t->position(), {4, 0, 0});
}

TEST_F(TweenSceneTest, TimeScaleZeroFreezesTweensButNotDelayedCalls) {
    Transform* t = NewObject();
    tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    int called = 0;
    // Without a further argument DelayedCall runs on unscaled time, so it still fires at 0.5 s
    // while the move, on scaled time, stands still.
    tween::DelayedCall(0.5f, [&] { ++called; });
    Time::SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_EQ(t->localPosition().x, 0);
    EXPECT_EQ(called, 1);
    Time::SetTimeScale(1);
    StepSeconds(0.5f);
    // The tween moves 10 units a second, so the tolerance of 0.2 allows for 0.02 s of difference
    // in time.
    EXPECT_NEAR(t->localPosition().x, 5, 0.2f);
}

TEST_F(TweenSceneTest, DestroyedTargetKillsTheTweenSilently) {
    Transform* t = NewObject();
    int completes = 0, updates = 0;
    Tween tw = tween::Move(t, {1, 1, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    StepSeconds(0.25f);
    const int updatesBefore = updates;
    Object::Destroy(t->gameObject());
    StepFrame(); // destroy carried out at the end of this frame; the tween still ran in it
    EXPECT_FALSE(tw.IsActive()); // already, before the next tween phase
    StepSeconds(1.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    // One more update is allowed for the frame that carried out the destruction.
    EXPECT_LE(updates, updatesBefore + 1);
}

TEST_F(TweenSceneTest, DestroyedCallbackOwnerKillsTheTween) {
    GameObject* ownerObject = GameObject::Create("Owner");
    Counter* owner = ownerObject->AddComponent<Counter>();
    float value = 0;
    // This tween animates a plain local and has no target object. It is tied to ownerObject just
    // through the callback, and that is enough to end it.
    Tween tw = tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                   .OnComplete(owner, &Counter::Hit);
    // The lambda uses the raw owner pointer, so passing owner as the first argument matters: it
    // stops the call before the pointer would be used after destruction.
    Tween call = tween::DelayedCall(owner, 0.5f, [owner] { owner->Hit(); });
    StepSeconds(0.25f);
    Object::DestroyImmediate(ownerObject);
    const float reached = value;
    StepSeconds(1.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(value, reached); // no further updates either
}

TEST_F(TweenSceneTest, SequenceSkipsAChildWhoseTargetDiedAndGoesOn) {
    Transform* doomed = NewObject();
    Transform* other = NewObject();
    int completes = 0;
    Sequence s = tween::NewSequence();
    // Both MoveX tweens fill the first 0.5 s and MoveY the second. The target of one dies at 0.25
    // s, in the middle of its slot.
    s.Append(tween::MoveX(doomed, 5, 0.5f)).Join(tween::MoveX(other, 5, 0.5f)).Append(tween::MoveY(other, 3, 0.5f));
    s.OnComplete([&] { ++completes; });
    StepSeconds(0.25f);
    Object::DestroyImmediate(doomed->gameObject());
    // Brings the total to 1.25 s, past the 1 s length, so completion doesn't depend on the last
    // frame.
    StepSeconds(1.0f);
    ExpectNear(other->position(), {5, 3, 0});
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSceneTest, SequenceDiesWithItsCallbackOwner) {
    GameObject* ownerObject = GameObject::Create("Owner");
    Counter* owner = ownerObject->AddComponent<Counter>();
    float value = 0;
    Sequence s = tween::NewSequence();
    // The callback of owner stands at 1 s and is never reached. Losing an owner ends the whole
    // sequence all the same, unlike losing the target of a child, which skips that child.
    s.Append(tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1))
        .AppendCallback(owner, &Counter::Hit);
    StepSeconds(0.5f);
    Object::DestroyImmediate(ownerObject);
    const float reached = value;
    StepFrame();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(value, reached); // killed before it moved on
}

TEST_F(TweenSceneTest, KillTweensOfTargetOrItsGameObject) {
    Transform* a = NewObject();
    Transform* b = NewObject();
    Tween ta = tween::Move(a, {1, 0, 0}, 1);
    Tween ta2 = tween::Scale(a, 2.0f, 1);
    Tween tb = tween::Move(b, {1, 0, 0}, 1);
    // The tweens were created on the transform, yet killing by its game object finds them too. The
    // result is the number killed, here the move and the scale.
    EXPECT_EQ(tween::KillTweensOf(a->gameObject()), 2);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(tween::KillTweensOf(b), 1);
    EXPECT_EQ(tween::KillTweensOf(nullptr), 0);
}

TEST_F(TweenSceneTest, MoveAxisKeepsTheOtherAxes) {
    Transform* t = NewObject({1, 2, 3});
    tween::MoveY(t, 7, 0.5f);
    StepSeconds(0.6f);
    ExpectNear(t->position(), {1, 7, 3});
}

TEST_F(TweenSceneTest, RotateTakesTheShortestWay) {
    Transform* t = NewObject();
    t->SetLocalEulerAngles({0, 0, 350});
    // From 350 the near way to 10 is 20 degrees forward, so half the time gives 360, that is 0.
    // The long way would be at 180.
    tween::LocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    EXPECT_LT(AngleDistance(t->localEulerAngles().z, 0), 0.5f); // through 360, not back through 180
}

TEST_F(TweenSceneTest, RelativeBeyond360SpinsWholeTurns) {
    Transform* t = NewObject();
    std::vector<float> angles;
    // A shortest-way rotation by 720 degrees would not move at all, as the end equals the start.
    // FastBeyond360 keeps the full angle.
    tween::LocalRotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .OnUpdate([&] { angles.push_back(t->localEulerAngles().z); });
    // Eight frames of 1/8 s share the 720 degrees, so the fourth and eighth updates, angles[3] and
    // angles[7], are back at 0.
    StepSeconds(1.0f, 1.0f / 8);
    // 90 degrees per frame: four quarter turns per revolution, twice.
    ASSERT_EQ(angles.size(), 8u);
    EXPECT_LT(AngleDistance(angles[0], 90), 0.01f);
    EXPECT_LT(AngleDistance(angles[1], 180), 0.01f);
    EXPECT_LT(AngleDistance(angles[3], 0), 0.01f);
    EXPECT_LT(AngleDistance(angles[4], 90), 0.01f);
    EXPECT_LT(AngleDistance(angles[7], 0), 0.01f);
}

TEST_F(TweenSceneTest, JumpHopsAndLands) {
    Transform* t = NewObject();
    // Two hops of height 2 in 1 s: each takes 0.5 s and covers 2 units of x. The first peaks at
    // 0.25 s with x = 1 and lands at 0.5 s with x = 2.
    tween::Jump(t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    StepSeconds(0.25f, 1.0f / 4);
    ExpectNear(t->position(), {1, 2, 0}); // top of the first hop
    StepSeconds(0.25f, 1.0f / 4);
    ExpectNear(t->position(), {2, 0, 0});
    StepSeconds(0.5f, 1.0f / 4);
    ExpectNear(t->position(), {4, 0, 0});
}

TEST_F(TweenSceneTest, ShakeStaysWithinStrengthAndEndsWhereItBegan) {
    // A fixed seed gives the same shake in each run, so the bounds below can't fail by chance.
    Random::InitState(3);
    Transform* t = NewObject({5, 5, 0});
    float farthest = 0;
    tween::ShakePosition(t, 0.3f, 0.5f, 30, 0, false, true).OnUpdate([&] {
        farthest = std::max(farthest, (t->position() - Vector3{5, 5, 0}).magnitude());
    });
    StepSeconds(0.4f);
    // A shake that never moved would pass the upper bound, so a lower one is needed as well.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    ExpectNear(t->position(), {5, 5, 0});
}

TEST_F(TweenSceneTest, LocalPathPassesThroughItsPointsAtConstantSpeed) {
    Transform* t = NewObject();
    // Two equal straight legs: half the time reaches the middle point.
    tween::LocalPath(t, {{2, 0, 0}, {4, 0, 0}}, 1).SetEase(Ease::Linear);
    StepSeconds(0.5f, 1.0f / 4);
    ExpectNear(t->localPosition(), {2, 0, 0}, 0.02f);
    StepSeconds(0.5f, 1.0f / 4);
    ExpectNear(t->localPosition(), {4, 0, 0});
}

TEST_F(TweenSceneTest, LocalPathCanFaceAlongThePath) {
    Transform* t = NewObject();
    // The path leads straight up from the origin, and facing along it means a z rotation of 90
    // degrees.
    tween::LocalPath(t, {{0, 3, 0}}, 1, PathType::CatmullRom, PathMode::Sidescroller2D, 10, true);
    StepSeconds(0.5f);
    EXPECT_LT(AngleDistance(t->localEulerAngles().z, 90), 0.5f);
}

TEST_F(TweenSceneTest, ScaleUniformAndAxis) {
    Transform* t = NewObject();
    tween::Scale(t, 3.0f, 0.2f);
    StepSeconds(0.3f);
    ExpectNear(t->localScale(), {3, 3, 3});
    // The axis tween starts from the 3 left by the uniform one and must leave y and z at that
    // value.
    tween::ScaleX(t, 1, 0.2f);
    StepSeconds(0.3f);
    ExpectNear(t->localScale(), {1, 3, 3});
}

} // namespace
} // namespace engine
