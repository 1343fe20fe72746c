/*
 * Checks that an object under a parent constraint takes over the pose of its weighted sources, and
 * stays put when the constraint is off or has nothing to follow. The fixture links one source to a
 * follower that has a child of its own. The tests move the source, step frames and compare world
 * positions, so they also fix when in the frame the constraint acts: after LateUpdate and after
 * physics have moved the source.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/constraint/ParentConstraint.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Moves its object in LateUpdate, as a camera rig or an animated point would.
class LateMover : public Behaviour {
public:
    // One unit along x per frame by default, so the expected position equals the number of frames
    // stepped.
    Vector3 step{1, 0, 0};
    void LateUpdate() override { transform()->SetPosition(transform()->position() + step); }
};

class ParentConstraintTest : public EngineTest {
protected:
    // The follower starts at (-5, -5), away from the source at the origin, so a constraint that
    // does nothing can't pass by chance. The child sits one unit along the follower's local x,
    // which makes rotation visible in its world position.
    ParentConstraintTest() {
        source = GameObject::Create("Source")->transform();
        follower = GameObject::Create("Follower")->transform();
        follower->SetPosition({-5, -5, 0});
        child = GameObject::Create("Child", follower)->transform();
        child->SetLocalPosition({1, 0, 0});
        constraint = follower->gameObject()->AddComponent<ParentConstraint>();
        constraint->AddSource({source, 1});
        constraint->SetConstraintActive(true);
    }
    Transform* source = nullptr;
    Transform* follower = nullptr;
    Transform* child = nullptr;
    ParentConstraint* constraint = nullptr;
};

struct PoseCase {
    Vector3 position;
    float angle;
    Vector3 childWorld;
};

TEST_F(ParentConstraintTest, FollowsTheSourcePoseWithNoOffsetAndCarriesChildren) {
    // The child's world position is the source position plus (1, 0) turned by the angle. At 90
    // degrees that is (3, 2) + (0, 1) = (3, 3), and at 180 degrees (-1, 4) + (-1, 0) = (-2, 4).
    const PoseCase cases[] = {
        {{0, 0, 0}, 0, {1, 0, 0}},
        {{3, 2, 0}, 0, {4, 2, 0}},
        {{3, 2, 0}, 90, {3, 3, 0}},
        {{-1, 4, 0}, 180, {-2, 4, 0}},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.angle);
        source->SetPosition(c.position);
        source->SetEulerAngles({0, 0, c.angle});
        StepFrame();
        ExpectNear(follower->position(), c.position);
        // The angle between the rotations is compared, not their components, because q and -q are
        // the same rotation.
        EXPECT_NEAR(Quaternion::Angle(follower->rotation(), source->rotation()), 0, 0.01f);
        ExpectNear(child->position(), c.childWorld);
    }
}

TEST_F(ParentConstraintTest, SeesWhereTheSourceWasMovedInLateUpdateOfTheSameFrame) {
    // If the constraint ran before LateUpdate it would trail by a step, giving 0 after the first
    // frame and 2 after the third, not 1 and 3.
    source->gameObject()->AddComponent<LateMover>();
    StepFrame();
    ExpectNear(follower->position(), {1, 0, 0});
    StepFrames(2);
    ExpectNear(follower->position(), {3, 0, 0});
}

TEST_F(ParentConstraintTest, SwitchedOffItStaysWhereItWasUntilSwitchedOnAgain) {
    source->SetPosition({2, 0, 0});
    StepFrame();
    constraint->SetConstraintActive(false);
    // The source moves while the constraint is off. The follower must ignore that for three
    // frames, then take the current pose in the first frame after switching on, without replaying
    // the way there.
    source->SetPosition({9, 9, 0});
    StepFrames(3);
    ExpectNear(follower->position(), {2, 0, 0});
    constraint->SetConstraintActive(true);
    StepFrame();
    ExpectNear(follower->position(), {9, 9, 0});
}

TEST_F(ParentConstraintTest, WithoutAUsableSourceTheObjectKeepsItsPlace) {
    enum class Loss { DestroyedSource, ZeroWeight, NoSources, ComponentDisabled };
    for (Loss loss : {Loss::DestroyedSource, Loss::ZeroWeight, Loss::NoSources, Loss::ComponentDisabled}) {
        SCOPED_TRACE(static_cast<int>(loss));
        Transform* s = GameObject::Create("S")->transform();
        s->SetPosition({1, 1, 0});
        // Replacing the whole list drops the source left by the fixture or by the previous round,
        // and enabling the component makes a round independent of what the one before it switched
        // off.
        constraint->SetSources({{s, 1}});
        constraint->SetEnabled(true);
        StepFrame();
        ExpectNear(follower->position(), {1, 1, 0});
        // The reference turns null once its object is destroyed, so the move below is skipped in
        // that round and no dead transform is touched.
        Ref<Transform> alive = s;
        switch (loss) {
            case Loss::DestroyedSource:
                Object::Destroy(s->gameObject());
                break;
            case Loss::ZeroWeight:
                constraint->SetSource(0, {s, 0});
                break;
            case Loss::NoSources:
                constraint->RemoveSource(0);
                break;
            case Loss::ComponentDisabled:
                constraint->SetEnabled(false);
                break;
        }
        StepFrame();
        // A source that survived is moved to (7, 7), so a constraint that still followed it would
        // carry the follower away from (1, 1).
        if (Transform* still = alive.get()) still->SetPosition({7, 7, 0});
        StepFrames(2);
        ExpectNear(follower->position(), {1, 1, 0});
    }
}

TEST_F(ParentConstraintTest, WeightsBlendTheSourcePositions) {
    Transform* other = GameObject::Create("Other")->transform();
    other->SetPosition({4, 0, 0});
    // The weights 1 and 3 are normalised by their sum: (0 * 1 + 4 * 3) / 4 = 3.
    constraint->AddSource({other, 3});
    StepFrame();
    ExpectNear(follower->position(), {3, 0, 0});
}

TEST_F(ParentConstraintTest, TracksAFallingBodyOnTheSimulatedClock) {
    auto* body = source->gameObject()->AddComponent<Rigidbody2D>();
    source->SetPosition({0, 10, 0});
    // Transform and body are both given the start height, so they agree before the simulation
    // takes over.
    body->SetPosition({0, 10});
    StepSeconds(0.5f);
    const float fallen = 10 - source->position().y;
    EXPECT_GT(fallen, 0.5f);
    ExpectNear(follower->position(), source->position());
    constraint->SetConstraintActive(false);
    const Vector3 left = follower->position();
    StepSeconds(0.5f);
    ExpectNear(follower->position(), left);
    // The source must have fallen at least one more unit, which shows that the follower stood
    // still because of the switch and not because the body had stopped.
    EXPECT_LT(source->position().y, left.y - 1);
}

} // namespace
} // namespace engine::test
