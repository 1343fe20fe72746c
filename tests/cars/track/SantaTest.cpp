/*
 * Checks how a Santa waiting in the sky wakes, follows the car or flies alone, and answers taps.
 * The fixture drives a kinematic car carrying a FollowPoint, and MakeSanta adds a sleeping Santa.
 * EnableSanta then picks his mode from the car's speed at that moment, so a test sets the velocity
 * first and steps time afterwards. Santas compete for one follow point through its isTaken flag
 * and hear the same static finish event, so a test with several of them must mind who holds the
 * claim and who is listening.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/Followers.h"
#include "src/cars/track/SantaController.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using track::FollowPoint;
using track::SantaController;

constexpr float kSantaSpeed = 3;
constexpr float kSantaHeight = 8;

// Santa's two tap animations: "Fast" speeds him up and slows him again, "Wave" only plays; each
// ends the tap with its last event.
engine::AnimatorState State(const char* name, float length, bool loop) {
    engine::AnimatorState state;
    state.name = name;
    state.length = length;
    state.loop = loop;
    return state;
}

engine::AnimationEvent Event(float time, const char* function) {
    engine::AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// One Tap trigger serves both animations, and each way in also demands its own IdTap value: a tap
// with id 1 opens the way to Wave and leaves Fast shut. The way back to Fly has no condition and
// relies on exit time alone.
engine::AnimatorController* SantaAnimations() {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerParameter tap, tapId;
    tap.name = "Tap";
    tap.type = engine::AnimatorControllerParameterType::Trigger;
    tapId.name = "IdTap";
    tapId.type = engine::AnimatorControllerParameterType::Int;
    controller->parameters = {tap, tapId};
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState fly = State("Fly", 1, true);
    engine::AnimatorState fast = State("Fast", 1.5f, false);
    // Slow at 1.0 leaves 0.4 seconds of easing down before DisablePlay at 1.4 ends the tap. That
    // last event has to come before the state's end at 1.5, or the state would be left with taps
    // still blocked.
    fast.events = {Event(0.2f, "MoveOnTapFast"), Event(1.0f, "Slow"), Event(1.4f, "DisablePlay")};
    engine::AnimatorState wave = State("Wave", 1, false);
    wave.events = {Event(0.9f, "DisablePlay")};
    layer.states = {fly, fast, wave};
    for (const auto& [to, id] : {std::pair{"Fast", 0}, std::pair{"Wave", 1}}) {
        engine::AnimatorTransition t;
        t.to = to;
        engine::AnimatorCondition tapped, which;
        tapped.parameter = "Tap";
        which.mode = engine::AnimatorConditionMode::Equals;
        which.parameter = "IdTap";
        which.threshold = static_cast<float>(id);
        t.conditions = {tapped, which};
        layer.transitions.push_back(t);
        engine::AnimatorTransition back;
        back.from = to;
        back.to = "Fly";
        back.hasExitTime = true;
        layer.transitions.push_back(back);
    }
    controller->layers.push_back(layer);
    return controller;
}

// A car driven at a set x speed, its follow point 3 above it, and Santas waiting in the sky.
class SantaTest : public CarsTest {
protected:
    SantaTest() {
        // Animators, and with them the tap animations' events, advance in the render module.
        engine::InstallRenderModule(engine.runtime(), std::make_unique<engine::HeadlessBackend>(320, 240));
        GameObject* car = MakeCar({0, 0});
        body = car->GetComponent<engine::Rigidbody2D>();
        // A kinematic body keeps the velocity a test gives it and is not pulled down by gravity,
        // which matters because this fixture lays no road under the car.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        GameObject* pointObject = GameObject::Create("FollowPoint");
        point = pointObject->AddComponent<FollowPoint>();
        GameObject* target = GameObject::Create("Point", pointObject->transform());
        target->transform()->SetLocalPosition({0, 3, 0});
        point->followPoint = target->transform();
        // Lets the FollowPoint start and attach itself to the car before a test uses it.
        StepFrame();
    }
    // Returns a Santa who is still asleep: his animator is off and he hangs under a holder until
    // EnableSanta wakes him. The step at the end lets his components start, and it also moves the
    // car on by one frame if it already has a velocity.
    SantaController* MakeSanta(float x) {
        GameObject* holder = GameObject::Create("Sky");
        GameObject* santa = GameObject::Create("Santa", holder->transform());
        santa->transform()->SetPosition({x, kSantaHeight, 0});
        auto* animator = santa->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(SantaAnimations());
        animator->SetEnabled(false);
        auto* controller = santa->AddComponent<SantaController>();
        controller->speed = kSantaSpeed;
        StepFrame();
        return controller;
    }
    // Drives the car at `speed` for `seconds`.
    void Drive(float speed, float seconds) {
        body->SetVelocity({speed, 0});
        StepSeconds(seconds);
    }
    static float X(const SantaController* santa) { return santa->transform()->position().x; }
    Vector3 Target() const { return point->followPoint->position(); }

    engine::Rigidbody2D* body = nullptr;
    FollowPoint* point = nullptr;
};

// A FollowPoint takes its world position at start as its offset from the car: (1, 2) with the car
// at (40, 5) ends up at (41, 7). The point that starts last also replaces the fixture's own one as
// Instance.
TEST_F(SantaTest, TheFollowPointRidesWithTheCarAtItsOwnOffset) {
    GameObject* carObject = body->gameObject();
    carObject->transform()->SetPosition({40, 5, 0});
    GameObject* other = GameObject::Create("AnotherPoint");
    other->transform()->SetPosition({1, 2, 0}); // its offset, wherever the car stands when it starts
    auto* late = other->AddComponent<FollowPoint>();
    StepFrame();
    EXPECT_EQ(FollowPoint::Instance.get(), late);
    EXPECT_EQ(other->transform()->parent(), carObject->transform());
    EXPECT_NEAR(Vector3::Distance(other->transform()->position(), {41, 7, 0}), 0, 1e-4f);
}

// The limit is strict: exactly 5 already counts as too slow. The mode is read straight after
// EnableSanta, with no frame in between, so the velocity must be set before he wakes.
TEST_F(SantaTest, HeFollowsOnlyACarFasterThanFive) {
    struct Case {
        float carSpeed;
        bool follows;
    };
    for (const Case c : {Case{5, false}, Case{4, false}, Case{5.5f, true}}) {
        SCOPED_TRACE(c.carSpeed);
        body->SetVelocity({c.carSpeed, 0});
        SantaController* santa = MakeSanta(body->position().x - 10);
        santa->EnableSanta();
        EXPECT_EQ(santa->transform()->parent(), nullptr) << "he leaves his holder, wherever it goes";
        EXPECT_TRUE(santa->GetComponent<engine::Animator>()->enabled());
        EXPECT_EQ(santa->IsFollowing(), c.follows);
        EXPECT_EQ(point->isTaken, c.follows);
        EXPECT_EQ(santa->IsFlyingOnHisOwn(), !c.follows);
        if (!c.follows) {
            const float x0 = X(santa);
            StepSeconds(1);
            EXPECT_NEAR(X(santa) - x0, kSantaSpeed, 0.1f) << "on his own he flies at his own speed";
        }
        santa->StopFollow();
        engine::Object::Destroy(santa->gameObject());
        StepFrame();
        // All cases share one follow point. A claim left over from one case would make the next
        // Santa find it taken and go away.
        point->isTaken = false;
    }
}

// The checks fall at 6, 11.8 and 12.2 seconds of following, which leaves 0.2 seconds on either
// side of the limit for the rounding of frames.
TEST_F(SantaTest, FollowingEndsAfterTwelveSecondsThoughTheCarIsStillFast) {
    body->SetVelocity({10, 0});
    SantaController* santa = MakeSanta(-10);
    santa->EnableSanta();
    Drive(10, 6);
    EXPECT_TRUE(santa->IsFollowing());
    EXPECT_LT(std::fabs(Target().y - santa->transform()->position().y), 0.5f) << "he keeps close to the follow point";
    EXPECT_LT(std::fabs(Target().x - X(santa)), 10.0f);
    Drive(10, 5.8f);
    EXPECT_TRUE(santa->IsFollowing());
    Drive(10, 0.4f);
    EXPECT_FALSE(santa->IsFollowing());
    EXPECT_FALSE(point->isTaken);
    // He flies off ahead, back to his own height, then goes on by himself.
    const float xOff = X(santa);
    Drive(10, 3.1f);
    EXPECT_NEAR(santa->transform()->position().y, kSantaHeight, 1e-3f);
    // At his own speed of 3 he would cover only 9.3 units in 3.1 seconds, so more than 15 shows
    // that the fly-off is faster than his normal flight.
    EXPECT_GT(X(santa), xOff + 15);
    EXPECT_TRUE(santa->IsFlyingOnHisOwn());
}

TEST_F(SantaTest, ACarSlowingDownEndsTheFollowAtOnce) {
    body->SetVelocity({8, 0});
    SantaController* santa = MakeSanta(-10);
    santa->EnableSanta();
    Drive(8, 2);
    // Without this check the expectations below would also pass for a Santa who had never followed
    // at all.
    ASSERT_TRUE(santa->IsFollowing());
    // Dropping to exactly 5, the same limit that applies on waking, is enough, and the follow has
    // to end within a few frames.
    Drive(5, 0.05f);
    EXPECT_FALSE(santa->IsFollowing());
    EXPECT_FALSE(point->isTaken);
}

TEST_F(SantaTest, OnlyOneSantaFollowsAndASecondOneWokenMeanwhileGoesAway) {
    body->SetVelocity({8, 0});
    SantaController* first = MakeSanta(-10);
    SantaController* second = MakeSanta(-20);
    first->EnableSanta();
    ASSERT_TRUE(point->isTaken);
    first->EnableSanta(); // woken again by another of the car's colliders
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->IsFollowing());
    // The second Santa finds the point taken, so he switches off both himself and his object. He
    // must do so without clearing isTaken, because the claim belongs to the first.
    second->EnableSanta();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(first->IsFollowing());
    EXPECT_TRUE(point->isTaken);
}

TEST_F(SantaTest, TheFinishSendsOffOnlyASantaThatStillFollows) {
    // One that never followed ignores the finish.
    body->SetVelocity({3, 0});
    // He is never woken, yet his enabled controller is in the scene when the finish is raised, so
    // he must ignore it by his own state.
    SantaController* idle = MakeSanta(-30);
    race::EndOfRace::disableComponents.Raise();
    StepFrame();
    EXPECT_FALSE(idle->IsFlyingOnHisOwn());
    EXPECT_NEAR(idle->transform()->position().y, kSantaHeight, 1e-4f);

    // One whose follow ended earlier keeps his single pace: the finish starts no second flight.
    body->SetVelocity({8, 0});
    SantaController* earlier = MakeSanta(-10);
    earlier->EnableSanta();
    Drive(8, 1);
    // A speed of 2 ends the follow, and 3.5 seconds are enough for the fly-off to finish, so he is
    // back at his own pace when the finish comes.
    Drive(2, 3.5f);
    ASSERT_TRUE(earlier->IsFlyingOnHisOwn());
    // Meanwhile another Santa took the follow point; the finish must leave his claim alone until he goes.
    body->SetVelocity({8, 0});
    SantaController* current = MakeSanta(-40);
    current->EnableSanta();
    ASSERT_TRUE(current->IsFollowing());
    current->OnDisable(); // he is not listening to the finish, so only `earlier` hears it
    race::EndOfRace::disableComponents.Raise();
    EXPECT_TRUE(point->isTaken);
    current->OnEnable();
    const float x0 = X(earlier);
    Drive(8, 1);
    // One second at his own speed gives 3 units. A second fly-off would carry him well beyond
    // that.
    EXPECT_NEAR(X(earlier) - x0, kSantaSpeed, 0.1f);

    // The follower hears it and flies off.
    race::EndOfRace::disableComponents.Raise();
    EXPECT_FALSE(current->IsFollowing());
    EXPECT_FALSE(point->isTaken);
}

TEST_F(SantaTest, ATapDuringATapAnimationIsIgnoredUntilTheAnimationEnds) {
    body->SetVelocity({2, 0});
    SantaController* santa = MakeSanta(0);
    santa->EnableSanta();
    santa->PlayRandomAnim();
    ASSERT_TRUE(santa->_isPlayOnTap);
    const int first = santa->_randomValue;
    // The ids in use are 0 and 1, so -1 can only survive if the second tap draws no new value. The
    // first value is put back afterwards, before time runs on.
    santa->_randomValue = -1;
    santa->PlayRandomAnim();
    EXPECT_EQ(santa->_randomValue, -1) << "the second tap does nothing";
    santa->_randomValue = first;
    // The later of the two DisablePlay events comes at 1.4 seconds, so two seconds cover whichever
    // animation was drawn.
    StepSeconds(2); // either animation has ended and let taps through again
    EXPECT_FALSE(santa->_isPlayOnTap);
    santa->PlayRandomAnim();
    EXPECT_TRUE(santa->_isPlayOnTap);
}

// The event methods are called by hand, with no animation playing, so the test must set
// _isPlayOnTap itself: the multiplier only changes while that flag is set.
TEST_F(SantaTest, TheFastTapSpeedsHimUpTowardsHisTopMultiplier) {
    body->SetVelocity({2, 0});
    SantaController* santa = MakeSanta(0);
    santa->EnableSanta();
    santa->_isPlayOnTap = true;
    santa->MoveOnTapFast();
    StepSeconds(0.5f);
    const float faster = santa->_multiplier;
    EXPECT_GT(faster, 1.5f);
    EXPECT_LT(faster, santa->maxSpeed);
    const float x0 = X(santa);
    StepSeconds(0.1f);
    // With a multiplier of 2, for example, he must cover more than 0.54 units in this tenth of a
    // second, against 0.3 at plain speed. The factor 0.9 allows for uneven frames.
    EXPECT_GT(X(santa) - x0, kSantaSpeed * 0.1f * faster * 0.9f);
    santa->Slow();
    StepSeconds(2);
    EXPECT_LT(santa->_multiplier, faster) << "slowing eases him back down";
    santa->DisablePlay();
    const float kept = santa->_multiplier;
    StepSeconds(1);
    EXPECT_EQ(santa->_multiplier, kept) << "out of the tap animation the multiplier stays where it got to";
}

} // namespace
} // namespace cars::test
