// Dragging on springs and target joints: the dragged body follows a moving target.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

class SpringDragTest : public PhysicsTest {};

TEST_F(SpringDragTest, SpringFromAKinematicDragPointPullsTheBodyAlong) {
    Rigidbody2D* box = MakeDynamicBox("Car", {0, 0});
    // With gravity off the spring is the box's only steady pull, so the box can settle on the drag
    // point itself instead of hanging below it.
    box->SetGravityScale(0);
    box->SetDrag(1);
    GameObject* dragPoint = MakeObject("DragPoint", {0, 0});
    auto* pointBody = dragPoint->AddComponent<Rigidbody2D>();
    pointBody->SetBodyType(RigidbodyType2D::Kinematic);
    auto* spring = dragPoint->AddComponent<SpringJoint2D>();
    spring->SetAutoConfigureDistance(false);
    // The rest length is tiny beside the 0.05 tolerance of the checks, so a box held at this
    // distance still counts as being at the point.
    spring->SetDistance(0.005f);
    spring->SetFrequency(3);
    spring->SetDampingRatio(1);
    spring->SetConnectedBody(box);
    spring->SetConnectedAnchor({0, 0});

    // The finger moves to (5, 3) over half a second and stays there.
    for (int i = 1; i <= 50; ++i) {
        // Each pass moves the point a fiftieth of the way: i = 25 gives (2.5, 1.5) and i = 50
        // gives (5, 3). A step follows every move, so the box is pulled along a path and not
        // towards one sudden jump.
        pointBody->MovePosition(Vector2(5, 3) * (i / 50.0f));
        SimulateSteps(1);
    }
    SimulateSteps(300);
    EXPECT_NEAR(box->position().x, 5, 0.05f);
    EXPECT_NEAR(box->position().y, 3, 0.05f);
    EXPECT_NEAR(pointBody->position().x, 5, 1e-3f);

    spring->SetConnectedBody(nullptr); // let go
    // Clearing the velocity keeps leftover motion from carrying the box off x = 5. The point then
    // leaves for the far side, so a link that still held would drag the box away.
    box->SetVelocity({0, 0});
    pointBody->MovePosition({-5, 0});
    SimulateSteps(100);
    EXPECT_NEAR(box->position().x, 5, 0.05f);
}

TEST_F(SpringDragTest, ConnectedAnchorIsUsedAsWrittenInTheConnectedBodysSpace) {
    Rigidbody2D* box = MakeDynamicBox("Car", {0, 0});
    box->SetGravityScale(0);
    box->SetAngularDrag(5);
    box->SetDrag(2);
    GameObject* dragPoint = MakeObject("DragPoint", {4, 0});
    auto* pointBody = dragPoint->AddComponent<Rigidbody2D>();
    pointBody->SetBodyType(RigidbodyType2D::Kinematic);
    auto* spring = dragPoint->AddComponent<SpringJoint2D>();
    spring->SetAutoConfigureDistance(false);
    spring->SetDistance(0.005f);
    spring->SetFrequency(5);
    spring->SetDampingRatio(1);
    spring->SetConnectedBody(box);
    // The anchor is off the box's centre, so the pull may also turn the box. The check converts
    // the same local point to world space, which makes it hold at whatever angle the box ends.
    spring->SetConnectedAnchor({0.5f, 0});
    SimulateSteps(600);
    // The box's local point (0.5, 0) ends at the drag point.
    Vector2 held = box->GetRelativePoint({0.5f, 0});
    EXPECT_NEAR(held.x, 4, 0.05f);
    EXPECT_NEAR(held.y, 0, 0.05f);
}

TEST_F(SpringDragTest, TargetJointPullsTowardsATargetSetEveryStep) {
    Rigidbody2D* box = MakeDynamicBox("Dragable", {0, 0});
    auto* joint = box->gameObject()->AddComponent<TargetJoint2D>();
    joint->SetAutoConfigureTarget(false);
    joint->SetFrequency(2);
    joint->SetDampingRatio(1);
    joint->SetMaxForce(1000);
    for (int i = 0; i < 400; ++i) {
        joint->SetTarget({3, 4});
        SimulateSteps(1);
    }
    // Gravity sags it a little below a soft 2 Hz spring's target.
    EXPECT_NEAR(box->position().x, 3, 0.05f);
    // A spring of frequency f sags by g / (2 pi f)^2 whatever the mass: about 0.06 at 2 Hz and g =
    // 9.81. Hence y gets a wider tolerance than x.
    EXPECT_NEAR(box->position().y, 4, 0.1f);

    DestroyImmediate(joint);
    SimulateSteps(50);
    EXPECT_LT(box->position().y, 3.5f); // falls once released
}

TEST_F(SpringDragTest, SpringHoldsItsDistance) {
    Rigidbody2D* anchorBody = MakeObject("Hook", {0, 10})->AddComponent<Rigidbody2D>();
    anchorBody->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* weight = MakeBall("Weight", {0, 7});
    auto* spring = anchorBody->gameObject()->AddComponent<SpringJoint2D>();
    // No distance is written here, so the joint has to take it from where the bodies stand: 10 - 7
    // = 3.
    spring->SetConnectedBody(weight);
    spring->SetFrequency(0); // rigid rod
    SimulateSteps(200);
    EXPECT_NEAR(spring->distance(), 3.0f, 1e-3f);
    EXPECT_NEAR(weight->position().y, 7, 0.02f);
}

} // namespace
} // namespace engine::test
