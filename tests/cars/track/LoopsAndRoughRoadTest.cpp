/*
 * Drives the loop, jump pad, rough road and loose object scripts against a car standing on a road,
 * and reads the outcome from velocities, collider switches, recorded animator calls and listener
 * counts. The fixture builds the road, the car and a driver whose animator records its calls, then
 * runs the scene until the car has settled. Most tests call a script's handler directly; the loose
 * object tests drive the car into a crate so that physics makes the contact. Stepping the scene
 * changes the car's velocity, so speeds are set right before the call or frame that depends on
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/CollisionObject.h"
#include "src/cars/track/LoopScript.h"
#include "src/cars/track/RoughRoad.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class LoopsAndRoughRoadTest : public CarsTest {
protected:
    // The road is made before the car so the car has ground to settle on. The driver's object goes
    // under the car's "Hero" child, and the hero is given its animator before the wheel script is
    // given the hero.
    LoopsAndRoughRoadTest() {
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        wheel = car->GetComponent<core::CarWheel>();
        body = car->GetComponent<engine::Rigidbody2D>();
        GameObject* driver = GameObject::Create("Driver", car->transform()->Find("Hero"));
        heroAnimator = driver->AddComponent<engine::RecordingAnimator>();
        hero = driver->AddComponent<core::HeroAnimation>();
        hero->heroAnimator = heroAnimator;
        wheel->heroAnimation = hero;
        StepSeconds(2.5f); // settled, and past the first shout delay
    }

    // Sets the horizontal speed on the car's body and its wheels alike, so the joints have no
    // speed difference to even out, and leaves each part its own vertical speed.
    void SetCarSpeed(float vx) {
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({vx, rb->velocity().y});
    }

    struct Loop {
        track::LoopScript* script;
        engine::Collider2D* first;
        engine::Collider2D* second;
    };
    // The loop hangs at y 30, clear of the car on the road, so nothing here touches it by
    // accident. Both colliders start switched off, which means one found on later was switched on
    // by the script or by the test. Callers step a frame before using the loop.
    static Loop MakeLoop() {
        GameObject* object = GameObject::Create("Loop");
        object->transform()->SetPosition({0, 30, 0});
        auto* first = GameObject::Create("First", object->transform())->AddComponent<engine::BoxCollider2D>();
        auto* second = GameObject::Create("Second", object->transform())->AddComponent<engine::BoxCollider2D>();
        first->SetEnabled(false);
        second->SetEnabled(false);
        auto* script = object->AddComponent<track::LoopScript>();
        script->firstPc = first;
        script->secondPc = second;
        return {script, first, second};
    }

    GameObject* car = nullptr;
    core::CarWheel* wheel = nullptr;
    engine::Rigidbody2D* body = nullptr;
    core::HeroAnimation* hero = nullptr;
    engine::RecordingAnimator* heroAnimator = nullptr;
};

TEST_F(LoopsAndRoughRoadTest, LoopTakesOverTheCarUntilItsExit) {
    Loop loop = MakeLoop();
    StepFrame();
    // The motors are switched on first, so finding them off after the entry shows that EnterLoop
    // did it.
    for (const auto& joint : wheel->wheels) joint->SetUseMotor(true);
    SetCarSpeed(8);
    loop.script->EnterLoop();
    EXPECT_TRUE(loop.script->_inLoop);
    EXPECT_FALSE(wheel->enabled()) << "the child's control ends";
    EXPECT_TRUE(wheel->accelerate);
    for (const auto& joint : wheel->wheels) EXPECT_FALSE(joint->useMotor());
    EXPECT_TRUE(loop.first->enabled());
    EXPECT_NEAR(body->velocity().x, 8, 1e-3f) << "fast enough: keeps its speed";

    // Switched on by hand as a marker: the repeated entry must leave it as it is. It is switched
    // off again below, so that ChangeCollider has a visible effect.
    loop.second->SetEnabled(true);
    loop.script->EnterLoop(); // already in: ignored
    EXPECT_TRUE(loop.second->enabled());
    loop.second->SetEnabled(false);

    loop.script->ChangeCollider();
    EXPECT_FALSE(loop.first->enabled());
    EXPECT_TRUE(loop.second->enabled());
    loop.script->ExitLoop();
    EXPECT_FALSE(loop.second->enabled());
    EXPECT_TRUE(wheel->enabled());
    EXPECT_FALSE(wheel->accelerate);
    EXPECT_FALSE(loop.script->_inLoop);
}

TEST_F(LoopsAndRoughRoadTest, SlowCarIsStoppedAndPushedIntoTheLoop) {
    Loop loop = MakeLoop();
    StepFrame();
    SetCarSpeed(4.9f);
    // An impulse changes speed by impulse / mass. The expected x speed is 50 / mass and not 4.9 +
    // 50 / mass, so the old speed must be cleared before the push. No frame runs between the entry
    // and the checks, which keeps gravity out of the numbers.
    const float mass = body->mass();
    loop.script->EnterLoop();
    EXPECT_NEAR(body->velocity().x, 50 / mass, 1e-3f);
    EXPECT_NEAR(body->velocity().y, -100 / mass, 1e-3f);
}

TEST_F(LoopsAndRoughRoadTest, LoopIgnoresACarRollingBackAndAnExitWithoutEntry) {
    Loop loop = MakeLoop();
    StepFrame();
    // A real exit switches the second collider off, so finding it still on shows that an exit
    // without an entry did nothing.
    loop.second->SetEnabled(true);
    loop.script->ExitLoop();
    EXPECT_TRUE(loop.second->enabled());
    SetCarSpeed(-3);
    loop.script->EnterLoop();
    EXPECT_FALSE(loop.script->_inLoop);
    EXPECT_TRUE(wheel->enabled());
}

TEST_F(LoopsAndRoughRoadTest, JumpPadShoutsOnlyWhenLeftFastAndNotTwiceWithinTheDelay) {
    struct Case {
        float vx;
        bool shouts;
    };
    // The limit is on speed in either direction: 20 and -20 shout, 19 does not. A new pad per case
    // means timePlayed starts from its default.
    for (const Case c : {Case{20, true}, Case{-20, true}, Case{19, false}}) {
        auto* pad = GameObject::Create("Pad")->AddComponent<track::JumpingPlatform>();
        body->SetVelocity({c.vx, 0});
        pad->WheelLeft();
        // The fixture has already run for 2.5 seconds, so the time stored by a shout is above
        // zero. In the slow case `first` keeps the default, and the second call must leave that
        // alone too.
        EXPECT_EQ(pad->timePlayed > 0, c.shouts) << c.vx;
        const float first = pad->timePlayed;
        StepSeconds(1);
        // A second of stepping has changed the speed, so it is set again. Otherwise a silent pad
        // could be due to a slow car and not to the delay.
        body->SetVelocity({c.vx, 0});
        pad->WheelLeft();
        EXPECT_EQ(pad->timePlayed, first) << "within two seconds of the last shout";
        engine::Object::Destroy(pad->gameObject());
        // Together with the second already waited, the next case begins 3.1 seconds after this
        // shout, past the two-second delay.
        StepSeconds(2.1f);
    }
}

TEST_F(LoopsAndRoughRoadTest, RoughRoadPressesTheCarDownAndShakesTheDriverWhenFast) {
    auto* rough = GameObject::Create("Rough")->AddComponent<track::OffRoad>();
    // One physics step of the car in the air at `vx`; returns its vertical speed after it.
    auto fall = [&](float vx, engine::Collider2D* touching) {
        // At y 60 the car is clear of the road, which would otherwise hold it up and hide the
        // downward push. Its parts all start with the same velocity and no vertical speed, so two
        // runs at one `vx` can be compared.
        car->transform()->SetPosition({0, 60, 0});
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({vx, 0});
        // The zero-length frame comes before the touch, so the single fixed step afterwards is the
        // only physics time between the reset and the reading.
        StepFrame(0.0f);
        if (touching) rough->OnTriggerStay2D(touching);
        StepFrame(engine::Time::fixedDeltaTime());
        return body->velocity().y;
    };
    struct Case {
        const char* touching;
        float vx;
        bool pressed, shaken;
    };
    // The toucher's name decides as well as the speed: "TestCar" at 12 does nothing, while
    // "RearWheel" at 12 both presses and shakes. "FrontWheel" at 8 is still pressed down but
    // leaves the driver calm.
    const Case cases[] = {{"RearWheel", 12, true, true}, {"FrontWheel", 8, true, false}, {"TestCar", 12, false, false}};
    for (const Case& c : cases) {
        GameObject* toucher = GameObject::Create(c.touching);
        toucher->AddComponent<engine::BoxCollider2D>();
        // The same fall without a touch gives the baseline. The pressed car has to be more than
        // 0.1 faster downwards than this, so gravity alone cannot pass for a push.
        const float free = fall(c.vx, nullptr);
        // Drops calls recorded during the baseline fall, so the check below sees those of the
        // touched fall alone.
        heroAnimator->calls.clear();
        const float pushed = fall(c.vx, toucher->GetComponent<engine::Collider2D>());
        EXPECT_EQ(pushed < free - 0.1f, c.pressed) << c.touching << " " << free << " " << pushed;
        EXPECT_EQ(heroAnimator->Called("Play(BadRoad,0,-inf)"), c.shaken) << c.touching;
        engine::Object::Destroy(toucher);
    }
}

TEST_F(LoopsAndRoughRoadTest, RoughRoadRattleIsRateLimited) {
    struct Case {
        float apart;
        int plays;
    };
    // Two hits 0.3 seconds apart give one rattle and two hits 0.45 apart give two, which puts the
    // limit between those values.
    for (const Case c : {Case{0.3f, 1}, Case{0.45f, 2}}) {
        auto* rattle = GameObject::Create("Rattle")->AddComponent<track::OffRoadSound>();
        int plays = 0;
        float last = rattle->_time;
        for (int hit = 0; hit < 2; ++hit) {
            rattle->WheelHit();
            // A rattle is recognised by the stored time changing. `last` starts from the default
            // value, so the first hit counts as soon as it stores a time.
            if (rattle->_time != last) ++plays;
            last = rattle->_time;
            StepSeconds(c.apart);
        }
        EXPECT_EQ(plays, c.plays) << c.apart;
        engine::Object::Destroy(rattle->gameObject());
    }
}

TEST_F(LoopsAndRoughRoadTest, LooseObjectFliesOffWhenTheCarHitsIt) {
    GameObject* piece = GameObject::Create("Piece");
    GameObject* crate = GameObject::Create("Crate", piece->transform());
    // The crate stays inactive until its collider, body, flags and listener are in place, so it
    // first takes part in the scene fully set up.
    crate->SetActive(false);
    // With a size of 1 by 1 the crate spans x 3.5 to 4.5 and y 0 to 1, in the way of the car
    // driving right from x 0.
    crate->transform()->SetPosition({4, 0.5f, 0});
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
    auto* loose = crate->AddComponent<track::CollisionObject>();
    loose->addForceOnCollide = true;
    loose->disableCollisionCarOnCollide = true;
    int hits = 0;
    loose->onCollision.AddListener([&] { ++hits; });
    crate->SetActive(true);
    StepFrame();

    // The speed is renewed each frame because contact and friction slow the car down. The loop
    // ends at the first hit, or after 60 frames, when the assertion below stops the test.
    for (int i = 0; i < 60 && hits == 0; ++i) {
        SetCarSpeed(6);
        StepFrame();
    }
    ASSERT_GE(hits, 1);
    EXPECT_EQ(crate->transform()->parent(), nullptr);
    // The hit is noticed during a physics step; one more frame lets the force it added show in the
    // crate's velocity.
    StepFrame();
    EXPECT_GT(crate->GetComponent<engine::Rigidbody2D>()->velocity().x, 6) << "thrown ahead of the car";
    for (const auto& c : wheel->collider2Ds)
        EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(c.get(), crate->GetComponent<engine::Collider2D>()));

    // The reference turns false once the object is destroyed, whereas the raw `crate` pointer
    // could not be asked any more.
    engine::Ref<GameObject> held(crate);
    // A kinematic body is not moved by gravity, so the crate stays at y -60 while the script is
    // given 3.2 seconds to remove it.
    crate->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    crate->transform()->SetPosition({4, -60, 0});
    StepSeconds(3.2f);
    EXPECT_FALSE(held) << "gone once it has fallen off the world";
}

TEST_F(LoopsAndRoughRoadTest, LooseObjectIgnoresCarsOffTheCarsLayerAndStopsAtTheFinish) {
    // The body and both wheels leave the layer, since any one of them could be the part that
    // touches the crate.
    for (GameObject* part : {car, car->transform()->Find("FrontWheel")->gameObject(), car->transform()->Find("RearWheel")->gameObject()})
        part->layer = 0;
    GameObject* piece = GameObject::Create("Piece");
    GameObject* crate = GameObject::Create("Crate", piece->transform());
    crate->transform()->SetPosition({4, 0.5f, 0});
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
    auto* loose = crate->AddComponent<track::CollisionObject>();
    int hits = 0;
    loose->onCollision.AddListener([&] { ++hits; });
    for (int i = 0; i < 60; ++i) {
        SetCarSpeed(6);
        StepFrame();
    }
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(crate->transform()->parent(), piece->transform());

    // The event is raised by hand in place of a finish. No hit has been counted before it, so the
    // ignored collision must come from the event.
    race::EndOfRace::disableComponents.Raise();
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(wheel->collider2Ds.front().get(), crate->GetComponent<engine::Collider2D>()));
}

} // namespace
} // namespace cars::test
