// Collision and trigger callbacks: who receives them, what they carry, and callbacks that
// destroy or change what they touch.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// Records what each contact callback delivers, so that the tests can run a simulation and then
// check counts and the last collider seen. A recorder goes on either side of a contact, or on
// both, and each side is told about the other. Its two hooks let a test destroy or change objects
// from inside an enter callback, which is where contact handling is most easily upset. The hooks
// run last, after the counts and the other side's details are stored, because they may destroy the
// recorder's own object or the other one.
class ContactRecorder : public Behaviour {
public:
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Vector2 lastNormal;
    std::string lastOtherName, lastOtherTag;
    int lastOtherLayer = -1;
    // Starts as an address that is neither null nor a real collider, so a null seen later must
    // have been delivered by a callback. It may be compared but not dereferenced.
    Collider2D* lastOther = reinterpret_cast<Collider2D*>(1);
    std::function<void(Collision2D&)> onCollisionEnter;
    std::function<void(Collider2D*)> onTriggerEnter;

    void OnCollisionEnter2D(Collision2D& c) override {
        ++collisionEnter;
        Remember(c);
        // Kept from the latest enter that had contact points; stay and exit leave it alone, so
        // lifting off does not overwrite it.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(Collision2D& c) override { ++collisionStay; Remember(c); }
    void OnCollisionExit2D(Collision2D& c) override { ++collisionExit; Remember(c); }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++triggerEnter;
        lastOther = other;
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override { ++triggerStay; lastOther = other; }
    void OnTriggerExit2D(Collider2D* other) override { ++triggerExit; lastOther = other; }

private:
    // Name, tag and layer are copied while the callback runs, because after an exit the other
    // collider may already be gone and its pointer null. The trigger callbacks receive only a
    // collider and do not update these copies.
    void Remember(Collision2D& c) {
        lastOther = c.collider();
        lastOtherName = c.name();
        lastOtherTag = c.tag();
        lastOtherLayer = c.layer();
    }
};

// The ground's top face is at y 0 and its underside at -1, so a ball of radius 0.5 rests with its
// centre at 0.5. Its tag and layer differ from the defaults so that the tests can tell they were
// really passed along.
class ContactTest : public PhysicsTest {
protected:
    ContactTest() {
        ground = MakeStaticBox("Ground", {0, -0.5f}, {20, 1});
        ground->gameObject()->tag = "Road";
        ground->gameObject()->layer = 9;
    }
    BoxCollider2D* ground;
};

TEST_F(ContactTest, FallingBallCollidesOnceStaysAndExitsWhenLifted) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 2});
    auto* onBall = ball->gameObject()->AddComponent<ContactRecorder>();
    auto* onGround = ground->gameObject()->AddComponent<ContactRecorder>();
    StepPhysicsFrames(150); // through the frame loop: fixed step, physics, contacts

    EXPECT_EQ(onBall->collisionEnter, 1);
    EXPECT_EQ(onGround->collisionEnter, 1);
    EXPECT_GT(onBall->collisionStay, 10);
    EXPECT_EQ(onBall->collisionExit, 0);
    EXPECT_EQ(onBall->triggerEnter, 0);
    EXPECT_EQ(onBall->lastOther, ground);
    EXPECT_EQ(onBall->lastOtherTag, "Road");
    EXPECT_EQ(onBall->lastOtherLayer, 9);
    EXPECT_EQ(onGround->lastOtherName, "Ball");
    // Normals point from the other collider towards the receiver.
    EXPECT_NEAR(onBall->lastNormal.y, 1, 1e-3f);
    EXPECT_NEAR(onGround->lastNormal.y, -1, 1e-3f);

    // Lifting the ball by its transform must end the contact as if it had moved away, with one
    // exit on each side.
    ball->transform()->SetPosition({0, 10, 0});
    StepPhysicsFrames(2);
    EXPECT_EQ(onBall->collisionExit, 1);
    EXPECT_EQ(onGround->collisionExit, 1);
}

TEST_F(ContactTest, TriggerReportsEnterStayExitAndLetsBodiesPass) {
    auto* zone = MakeStaticBox("Finish", {0, 3}, {4, 1});
    zone->SetIsTrigger(true);
    auto* onZone = zone->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody2D* ball = MakeBall("Ball", {0, 6});
    auto* onBall = ball->gameObject()->AddComponent<ContactRecorder>();
    SimulateSteps(200);
    // The zone spans y 2.5 to 3.5 and the ball starts at 6, so it enters at the top and leaves at
    // the bottom, once each. A solid zone would have held it at about y 4.
    EXPECT_EQ(onZone->triggerEnter, 1);
    EXPECT_GT(onZone->triggerStay, 0);
    EXPECT_EQ(onZone->triggerExit, 1);
    EXPECT_EQ(onZone->collisionEnter, 0);
    EXPECT_EQ(onBall->triggerEnter, 1);
    EXPECT_EQ(onBall->lastOther, ground); // then it landed
    EXPECT_EQ(onBall->collisionEnter, 1);
    EXPECT_LT(ball->position().y, 1);
}

TEST_F(ContactTest, DeliveredToDisabledComponentsAndToTheBodysObjectButNotToInactiveOnes) {
    // The car has a body but no collider, while the bumper has a collider but no body. One landing
    // must therefore reach both objects: the collider's own and the one that holds its body.
    Rigidbody2D* car = MakeObject("Car", {0, 2})->AddComponent<Rigidbody2D>();
    GameObject* part = GameObject::Create("Bumper", car->transform());
    part->AddComponent<BoxCollider2D>();
    auto* onPart = part->AddComponent<ContactRecorder>();
    auto* onCar = car->gameObject()->AddComponent<ContactRecorder>();
    // Disabling the component does not stop contact callbacks; deactivating its object, as done
    // below, does.
    onCar->SetEnabled(false);
    GameObject* sleeping = GameObject::Create("Inactive", part->transform());
    auto* onInactive = sleeping->AddComponent<ContactRecorder>();
    sleeping->SetActive(false);
    SimulateSteps(150);
    EXPECT_EQ(onPart->collisionEnter, 1);
    EXPECT_EQ(onCar->collisionEnter, 1);
    EXPECT_EQ(onInactive->collisionEnter, 0);
}

TEST_F(ContactTest, DestroyingTheOtherInsideEnterIsSafeAndItsExitKeepsItsName) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 2});
    ball->gameObject()->tag = "Ballon";
    auto* onGround = ground->gameObject()->AddComponent<ContactRecorder>();
    auto* onBall = ball->gameObject()->AddComponent<ContactRecorder>();
    // Destroys the ball while its contact is still being delivered. The ground must then get an
    // exit without a collider, yet with the name and tag the ball had.
    onGround->onCollisionEnter = [](Collision2D& c) { DestroyImmediate(c.gameObject()); };
    SimulateSteps(150);
    EXPECT_EQ(onGround->collisionEnter, 1);
    EXPECT_EQ(onGround->collisionExit, 1);
    // The enter stored a real collider here, so null can only come from the exit.
    EXPECT_EQ(onGround->lastOther, nullptr);
    EXPECT_EQ(onGround->lastOtherName, "Ball");
    EXPECT_EQ(onGround->lastOtherTag, "Ballon");
    (void)onBall; // destroyed with the ball before its own enter was due
}

TEST_F(ContactTest, DeferredDestroyInsideTriggerEndsContactNextFrame) {
    auto* zone = MakeStaticBox("Goo", {0, 0.5f}, {4, 1});
    zone->SetIsTrigger(true);
    auto* onZone = zone->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody2D* ball = MakeBall("Star", {0, 3});
    auto* onBall = ball->gameObject()->AddComponent<ContactRecorder>();
    // Unlike DestroyImmediate, this leaves the ball alive for the rest of the callback. The test
    // runs whole frames instead of bare steps so that the postponed destruction is carried out.
    onBall->onTriggerEnter = [onBall](Collider2D*) { Destroy(onBall->gameObject()); };
    StepPhysicsFrames(200);
    // The zone also touches the ground's top, but Box2D makes no contact between two static
    // bodies, so the ball's entry is the only one counted.
    EXPECT_EQ(onZone->triggerEnter, 1);
    EXPECT_EQ(onZone->triggerExit, 1);
    EXPECT_EQ(onZone->lastOther, nullptr); // the star is gone
}

TEST_F(ContactTest, ChangingBodiesInsideCallbacksIsSafe) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 2});
    auto* onBall = ball->gameObject()->AddComponent<ContactRecorder>();
    // Box2D does not allow bodies or fixtures to be changed while its world is stepping, so these
    // calls depend on callbacks being delivered outside the step.
    onBall->onCollisionEnter = [ball](Collision2D&) {
        ball->SetBodyType(RigidbodyType2D::Static);
        ball->gameObject()->AddComponent<CircleCollider2D>()->SetRadius(2);
    };
    SimulateSteps(150);
    // The added circle of radius 2 reaches into the ground, but the ball is static by then and two
    // static bodies make no contact, so the count stays at one.
    EXPECT_EQ(onBall->collisionEnter, 1);
    EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Static);
}

TEST_F(ContactTest, SwitchingOffEndsContactsWithAnExit) {
    struct Case { const char* name; std::function<void(Rigidbody2D*)> off; };
    const Case cases[] = {
        {"collider disabled", [](Rigidbody2D* rb) { rb->GetComponent<Collider2D>()->SetEnabled(false); }},
        {"simulation off", [](Rigidbody2D* rb) { rb->SetSimulated(false); }},
        {"object inactive", [](Rigidbody2D* rb) { rb->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* ball = MakeBall("Ball", {0, 1});
        auto* onGround = ground->gameObject()->AddComponent<ContactRecorder>();
        SimulateSteps(100);
        // Without an enter there is no contact to end, so the exit check below would mean nothing.
        ASSERT_EQ(onGround->collisionEnter, 1);
        c.off(ball);
        SimulateSteps(1);
        EXPECT_EQ(onGround->collisionExit, 1);
        // The ground outlives each case, so its recorder is removed to keep old ones from piling
        // up; the next case starts with fresh counts.
        DestroyImmediate(onGround);
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(ContactTest, SwitchedOffAndOnBetweenStepsStillEndsAndBeginsItsContact) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 0.5f});
    auto* onGround = ground->gameObject()->AddComponent<ContactRecorder>();
    SimulateSteps(5);
    ASSERT_EQ(onGround->collisionEnter, 1);
    // No step runs between off and on, so the ball touches the ground both before and after.
    // Comparing only the touching pairs of two steps would miss the break; an exit and a second
    // enter are still due.
    ball->gameObject()->SetActive(false);
    ball->gameObject()->SetActive(true);
    SimulateSteps(5);
    EXPECT_EQ(onGround->collisionExit, 1);
    EXPECT_EQ(onGround->collisionEnter, 2);
}

TEST_F(ContactTest, BecomingATriggerWhileTouchingSwitchesTheKindOfContact) {
    Rigidbody2D* ball = MakeBall("Ball", {0, 0.5f});
    // Without gravity the ball stays in place once it is a trigger; otherwise it would sink
    // through the ground and the trigger contact could end.
    ball->SetGravityScale(0);
    auto* onGround = ground->gameObject()->AddComponent<ContactRecorder>();
    SimulateSteps(5);
    ASSERT_EQ(onGround->collisionEnter, 1);
    ball->GetComponent<Collider2D>()->SetIsTrigger(true);
    SimulateSteps(5);
    EXPECT_EQ(onGround->collisionExit, 1);
    EXPECT_EQ(onGround->triggerEnter, 1);
    EXPECT_GT(onGround->triggerStay, 0);
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsKeepBodiesApart) {
    Rigidbody2D* car = MakeBall("Car", {-2, 2});
    car->gameObject()->layer = 8;
    Rigidbody2D* other = MakeBall("Other", {2, 2});
    // The car is kept off the ground by its layer and the other ball by its collider pair, so each
    // way of ignoring is tested alone. The getters are then asked in the opposite order, since
    // neither setting has a direction.
    Physics2D::IgnoreLayerCollision(8, 9);
    Physics2D::IgnoreCollision(other->GetComponent<Collider2D>(), ground);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground, other->GetComponent<Collider2D>()));
    SimulateSteps(100);
    // The ground's underside is at -1, so a centre below that has passed through instead of merely
    // sinking in.
    EXPECT_LT(car->position().y, -1);
    EXPECT_LT(other->position().y, -1);

    Physics2D::IgnoreLayerCollision(8, 9, false);
    Physics2D::IgnoreCollision(other->GetComponent<Collider2D>(), ground, false);
    // Both balls are below the ground by now and must be put back above it to land. A teleport
    // keeps the velocity, so the speed gained in the fall is cleared as well.
    car->transform()->SetPosition({-2, 2, 0});
    other->transform()->SetPosition({2, 2, 0});
    car->SetVelocity({0, 0});
    other->SetVelocity({0, 0});
    SimulateSteps(150);
    EXPECT_NEAR(car->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(other->position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace engine::test
