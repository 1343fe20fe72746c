// Transform <-> body sync: parents, rotation, scale, teleports and nested bodies.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Checks that a Rigidbody2D, its Transform and its colliders agree on one pose, whichever of them
// is changed. Data goes both ways: a written transform moves the body, and a step writes the
// body's new pose back into the transform, converted to local space under a parent. Several tests
// read or query straight after a change with no step between, so pending changes have to be
// applied on demand as well. Gravity is zero except where a test needs something to fall, and
// steps last 0.01 s, so 100 of them turn a velocity into an equal distance.
constexpr float kTol = 1e-3f;

class BodySyncTest : public PhysicsTest {
protected:
    BodySyncTest() { Physics2D::SetGravity({0, 0}); }
};

TEST_F(BodySyncTest, BodyUnderRotatedScaledParentStartsAtWorldPoseAndWritesBackLocally) {
    GameObject* parent = MakeObject("Parent", {10, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->AddComponent<BoxCollider2D>();
    auto* rb = child->AddComponent<Rigidbody2D>();

    // The local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by the parent to (10, 2).
    // No step has run yet, so the body must take this pose when it is added.
    EXPECT_NEAR(rb->position().x, 10, kTol);
    EXPECT_NEAR(rb->position().y, 2, kTol);
    EXPECT_NEAR(rb->rotation(), 90, kTol);

    rb->SetVelocity({1, 0});
    SimulateSteps(100);
    EXPECT_NEAR(rb->position().x, 11, kTol);
    EXPECT_NEAR(rb->position().y, 2, kTol);
    Vector3 world = child->transform()->position();
    EXPECT_NEAR(world.x, 11, kTol);
    EXPECT_NEAR(world.y, 2, kTol);
    // (1, 2) from the parent, turned back by 90 degrees and halved.
    Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, 1, kTol);
    EXPECT_NEAR(local.y, -0.5f, kTol);
}

TEST_F(BodySyncTest, WritingTheTransformTeleportsAndKeepsVelocity) {
    Rigidbody2D* rb = MakeDynamicBox("Box", {0, 0});
    rb->SetVelocity({2, 0});
    SimulateSteps(1);
    rb->transform()->SetPosition({5, 5, 0});
    SimulateSteps(1);
    // The velocity survives the teleport, so the step that follows adds 2 * 0.01 = 0.02 to the
    // written x of 5.
    EXPECT_NEAR(rb->position().x, 5.02f, kTol);
    EXPECT_NEAR(rb->position().y, 5, kTol);
    EXPECT_NEAR(rb->velocity().x, 2, kTol);
    // Queries see the new place at once, before any step.
    rb->transform()->SetPosition({-5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), rb->GetComponent<BoxCollider2D>());
    // Small nudges count far from the origin too.
    rb->SetVelocity({0, 0});
    rb->transform()->SetPosition({3000, 0, 0});
    SimulateSteps(1);
    // Near 3000 neighbouring floats are about 0.00024 apart, so a nudge of 0.05 is still well
    // represented. A change test whose tolerance grew with the coordinate could swallow it and
    // leave the body where it was.
    rb->transform()->SetPosition({3000.05f, 0, 0});
    SimulateSteps(1);
    EXPECT_NEAR(rb->position().x, 3000.05f, 1e-3f);
}

TEST_F(BodySyncTest, MovingTheParentOfABodyMovesTheBody) {
    GameObject* parent = MakeObject("Parent", {0, 0});
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->AddComponent<CircleCollider2D>();
    auto* rb = child->AddComponent<Rigidbody2D>();
    SimulateSteps(1);
    // The parent has no body, so the child's body learns of the move only through its world pose:
    // (0, 3) plus the local (1, 0).
    parent->transform()->SetPosition({0, 3, 0});
    SimulateSteps(1);
    EXPECT_NEAR(rb->position().x, 1, kTol);
    EXPECT_NEAR(rb->position().y, 3, kTol);
}

TEST_F(BodySyncTest, ChildBodyKeepsItsOwnMotionWhileItsParentBodyMoves) {
    Rigidbody2D* car = MakeDynamicBox("Car", {0, 0});
    GameObject* wheelObject = GameObject::Create("Wheel", car->transform());
    wheelObject->transform()->SetLocalPosition({0, 5, 0});
    wheelObject->AddComponent<CircleCollider2D>();
    auto* wheel = wheelObject->AddComponent<Rigidbody2D>();
    car->SetVelocity({1, 0});
    wheel->SetVelocity({0, 1});
    SimulateSteps(100);
    EXPECT_NEAR(car->position().x, 1, kTol);
    // The car ends one unit to the right, but the wheel must stay at x 0. If the parent's motion
    // were passed on through the transform hierarchy, the wheel would end at x 1.
    EXPECT_NEAR(wheel->position().x, 0, kTol);
    EXPECT_NEAR(wheel->position().y, 6, kTol);
    Vector3 world = wheelObject->transform()->position();
    EXPECT_NEAR(world.x, 0, kTol);
    EXPECT_NEAR(world.y, 6, kTol);
}

TEST_F(BodySyncTest, CollidersFollowScaleAndRebuildWhenItChanges) {
    GameObject* parent = MakeObject("Parent", {0, 0});
    parent->transform()->SetLocalScale({3, 1, 1});
    GameObject* child = GameObject::Create("Child", parent->transform());
    auto* box = child->AddComponent<BoxCollider2D>();

    Bounds b = box->bounds();
    // Extents are half sizes: a unit box under a scale of 3 is 3 wide, so it reaches 1.5 from its
    // centre. That puts 1.4 inside and 1.6 outside.
    EXPECT_NEAR(b.extents.x, 1.5f, 0.02f);
    EXPECT_NEAR(b.extents.y, 0.5f, 0.02f);
    EXPECT_TRUE(box->OverlapPoint({1.4f, 0}));
    EXPECT_FALSE(box->OverlapPoint({1.6f, 0}));

    // No step follows the new scale, so the next query itself has to see the narrower shape, which
    // now reaches only 0.5.
    parent->transform()->SetLocalScale({1, 1, 1});
    EXPECT_FALSE(box->OverlapPoint({1.4f, 0}));
    EXPECT_TRUE(box->OverlapPoint({0.4f, 0}));
}

TEST_F(BodySyncTest, SpinningBodyFarFromTheOriginKeepsItsFixtures) {
    Rigidbody2D* rb = MakeDynamicBox("Far", {5000, 300});
    rb->transform()->SetLocalScale({1.5f, 0.5f, 1});
    GameObject* part = GameObject::Create("Part", rb->transform());
    part->transform()->SetLocalPosition({1, 0.5f, 0});
    auto* partBox = part->AddComponent<BoxCollider2D>();
    auto* ownBox = rb->GetComponent<BoxCollider2D>();
    rb->SetAngularVelocity(200);
    rb->SetVelocity({30, 0});
    SimulateSteps(1);
    // The baseline is taken after one step, so builds caused by setting the scale and adding the
    // part are not counted.
    unsigned own = ownBox->fixtureBuilds(), other = partBox->fixtureBuilds();
    // Two seconds of spinning by 400 degrees and moving 60 units, at coordinates where floats are
    // about 0.0005 apart. Rounding in the part's pose relative to its body must not pass for a
    // real change, or fixtures would be rebuilt as the body moves, and rebuilding a fixture also
    // discards its contacts.
    SimulateSteps(200);
    EXPECT_EQ(ownBox->fixtureBuilds(), own);
    EXPECT_EQ(partBox->fixtureBuilds(), other);
}

TEST_F(BodySyncTest, ZeroScaleLeavesNoShapeUntilScaledBack) {
    // Scale tweens start from zero: every collider kind must survive a degenerate frame.
    GameObject* go = MakeObject("Popping", {0, 0});
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<CircleCollider2D>();
    go->AddComponent<EdgeCollider2D>();
    go->AddComponent<Rigidbody2D>();
    go->transform()->SetLocalScale({0, 0, 0});
    SimulateSteps(2);
    // The point would lie inside a unit box, so finding nothing shows that no shape was left at
    // zero scale.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), nullptr);
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetPosition({0, 0, 0});
    EXPECT_NE(Physics2D::OverlapPoint({0.1f, 0.1f}), nullptr);
}

TEST_F(BodySyncTest, MovingAStaticColliderWakesWhatRestsOnIt) {
    Physics2D::SetGravity({0, -10});
    auto* platform = MakeStaticBox("Platform", {0, 0}, {4, 1});
    Rigidbody2D* box = MakeDynamicBox("Box", {0, 1});
    SimulateSteps(300);
    // An assertion, because a box that is still awake would fall with or without the wake-up and
    // the rest of the test would prove nothing.
    ASSERT_TRUE(box->IsSleeping());
    platform->transform()->SetPosition({0, -3, 0});
    // The platform's top drops from 0.5 to -2.5, so the box should rest at -2. Falling 3 units at
    // 10 units a second squared takes about 0.77 s, which fits into 100 steps.
    SimulateSteps(100);
    EXPECT_NEAR(box->position().y, -2, 0.05f);
}

TEST_F(BodySyncTest, ColliderOnAChildTurnsWithItsBody) {
    Rigidbody2D* rb = MakeObject("Body", {0, 0})->AddComponent<Rigidbody2D>();
    GameObject* part = GameObject::Create("Part", rb->transform());
    part->transform()->SetLocalPosition({2, 0, 0});
    auto* box = part->AddComponent<BoxCollider2D>();
    // The part has no body of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(box->attachedRigidbody(), rb);

    // A quarter turn takes the part from (2, 0) to (0, 2). Both the collider and the child's
    // transform must show this before any step.
    rb->SetRotation(90);
    EXPECT_TRUE(box->OverlapPoint({0, 2}));
    EXPECT_FALSE(box->OverlapPoint({2, 0}));
    Vector3 partWorld = part->transform()->position();
    EXPECT_NEAR(partWorld.x, 0, kTol);
    EXPECT_NEAR(partWorld.y, 2, kTol);
}

TEST_F(BodySyncTest, AddingAndRemovingABodyMovesItsCollidersBetweenStaticAndDynamic) {
    auto* box = MakeStaticBox("Box", {0, 0}, {1, 1});
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = box->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->mass(), 1.0f, 1e-5f);

    Physics2D::SetGravity({0, -10});
    SimulateSteps(10);
    EXPECT_LT(rb->position().y, 0);
    // Saved now because the body is destroyed on the next line. Only the component goes; its
    // object and collider stay and become static again.
    float y = rb->position().y;
    DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Gravity is still on, so a collider left attached to a moving body would fall during these
    // steps.
    SimulateSteps(10);
    EXPECT_NEAR(box->transform()->position().y, y, kTol);
    EXPECT_TRUE(box->OverlapPoint({0, y}));
}

TEST_F(BodySyncTest, MassIsSetOrFromAreaAndCentreOfMassCanBeFixed) {
    Rigidbody2D* rb = MakeDynamicBox("Box", {0, 0}, {2, 3});
    // The box has an area of 6, so a mass of 1 shows that area plays no part until automatic mass
    // is switched on.
    EXPECT_NEAR(rb->mass(), 1.0f, 1e-5f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 6.0f, 0.1f);
    rb->SetUseAutoMass(false);
    rb->SetMass(4);
    EXPECT_NEAR(rb->mass(), 4.0f, 1e-5f);
    rb->SetCenterOfMass({0.5f, -1});
    // The body is at the origin and not turned, so the local centre and the world one have the
    // same numbers.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, kTol);
    EXPECT_NEAR(rb->worldCenterOfMass().y, -1, kTol);
}

TEST_F(BodySyncTest, ForceActsForOneStepAndImpulseAtOnce) {
    struct Case { ForceMode2D mode; float expectedVelocity; };
    // Mass 2, 10 units of push, 0.01 s step: Force gives 10 * 0.01 / 2, Impulse 10 / 2.
    for (Case c : {Case{ForceMode2D::Force, 0.05f}, Case{ForceMode2D::Impulse, 5.0f}}) {
        Rigidbody2D* rb = MakeDynamicBox("Box", {0, 0});
        rb->SetMass(2);
        rb->AddForce({10, 0}, c.mode);
        SimulateSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        SimulateSteps(1); // no lasting push
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(BodySyncTest, KinematicMovePositionArrivesInOneStepAndStops) {
    Rigidbody2D* rb = MakeDynamicBox("Platform", {0, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->MovePosition({1, 2});
    rb->MoveRotation(45);
    SimulateSteps(1);
    EXPECT_NEAR(rb->position().x, 1, kTol);
    EXPECT_NEAR(rb->position().y, 2, kTol);
    EXPECT_NEAR(rb->rotation(), 45, 0.01f);
    // Box2D moves kinematic bodies by their velocity, and covering 1 unit in one 0.01 s step takes
    // 100 units a second. If that speed were left on, these five steps would carry the platform 5
    // units further.
    SimulateSteps(5);
    EXPECT_NEAR(rb->position().x, 1, kTol);
    EXPECT_NEAR(rb->velocity().x, 0, kTol);
}

TEST_F(BodySyncTest, InstantiatedCopyGetsItsOwnBody) {
    Rigidbody2D* rb = MakeDynamicBox("Box", {0, 0});
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    GameObject* copy = Instantiate(rb->gameObject(), Vector3(0, 5, 0), Quaternion::identity());
    auto* copyBody = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(copyBody, nullptr);
    // Two components sharing one Box2D body would overwrite each other's velocity, which the
    // opposite speeds below would also reveal. The copy starts 5 units higher so that the two
    // boxes do not collide.
    EXPECT_NE(copyBody->box2dBody(), rb->box2dBody());
    copyBody->SetVelocity({-1, 0});
    SimulateSteps(100);
    EXPECT_NEAR(rb->position().x, 1, kTol);
    EXPECT_NEAR(copyBody->position().x, -1, kTol);
    EXPECT_NEAR(copyBody->position().y, 5, kTol);
}

} // namespace
} // namespace engine::test
