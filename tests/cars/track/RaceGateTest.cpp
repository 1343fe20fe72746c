/*
 * Checks that props react to the car during a race and stay still after the finish, in the garage
 * and in the car list. One parameterised test runs for each row of a table. For each moment it
 * loads the matching scene, builds a fresh road and car, lets the row create its prop, brings the
 * two together, steps a frame and asks whether the prop answered. The race run guards the other
 * three: a prop that is set up wrongly and never answers fails there instead of passing unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordingAnimator.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/BalloonExplode.h"
#include "src/cars/track/CakeSplash.h"
#include "src/cars/track/CollisionObject.h"
#include "src/cars/track/ContactProps.h"
#include "src/cars/track/Creatures.h"
#include "src/cars/track/FallingStar.h"
#include "src/cars/track/GooStickTrigger.h"
#include "src/cars/track/LeavesAndSplashes.h"
#include "src/cars/track/LoopScript.h"
#include "src/cars/track/RaceGate.h"
#include "src/cars/track/RoughRoad.h"
#include "src/cars/track/SceneryEvents.h"
#include "src/cars/track/SpeedUps.h"
#include "src/cars/track/Stalker.h"
#include "src/cars/track/StarOnRoad.h"
#include "src/cars/track/TrackSounds.h"
#include "src/cars/track/Trampline.h"
#include "src/cars/track/TriggerEventController.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

// Where a prop meets the car: only a running race lets it answer.
enum class Moment { Race, AfterFinish, Garage, CarList };

// A prop set up beside the car: `meet` brings the car to it (a contact, a tap or a short drive),
// `answered` says whether the prop did what it does for the car.
struct Probe {
    // Both functions hold plain pointers to objects of the current scene, so a probe is used up
    // before the next moment is entered.
    std::function<void()> meet;
    std::function<bool()> answered;
};

// Declared ahead because each needs the other: the table row takes the fixture by reference, and
// the fixture is parameterised by the row.
class RaceGateTest;
struct Family {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<Probe(RaceGateTest&)> make;
};

// The members are public because the lambdas in the table below use them from outside the class.
class RaceGateTest : public CarsTest, public ::testing::WithParamInterface<Family> {
public:
    RaceGateTest() {
        // The scenes have to be registered before Enter loads one of them by name.
        for (const char* scene : {"City_Test", "Garage_Test", "OutDoorTest"}) AddScene(scene);
    }

    // Loads the scene for a moment and rebuilds the road and car in it. `car` and `body` are
    // overwritten on each call, so pointers taken from them for an earlier moment must not be used
    // afterwards.
    void Enter(Moment moment) {
        // The race and the time after the finish share the city scene; the finished EndOfRace
        // object added below is what tells them apart.
        LoadThroughCars(moment == Moment::Garage    ? "Garage_Test"
                        : moment == Moment::CarList ? "OutDoorTest"
                                                    : "City_Test");
        MakeRoad(-200, 400);
        car = MakeCar({0, 0});
        body = car->GetComponent<engine::Rigidbody2D>();
        // Lets the car come to rest on the road, so its landing is over before a prop is set up.
        StepFrames(10);
        if (moment == Moment::AfterFinish)
            GameObject::Create("Finish")->AddComponent<race::EndOfRace>()->_isFinished = true;
    }

    engine::Collider2D* carCollider() const { return car->GetComponent<engine::BoxCollider2D>(); }
    // Some props are met with a wheel and not with the body; leaves, for example, do not fall for
    // the body however fast it is.
    engine::Collider2D* wheelCollider() const {
        return car->transform()->Find("RearWheel")->GetComponent<engine::Collider2D>();
    }
    // Changes the horizontal speed of the body and the wheels together and keeps their vertical
    // speeds, so the parts do not drag on each other.
    void SetCarSpeed(float vx) {
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({vx, rb->velocity().y});
    }
    // Without an argument this is one fixed physics step; rows use it to let a prop start up
    // before the contact.
    void Step(float seconds = engine::Time::fixedDeltaTime()) { StepFrame(seconds); }
    // Renews the speed before each frame, because the ground and whatever the car pushes against
    // would slow it down.
    void Drive(float vx, int frames) {
        for (int i = 0; i < frames; ++i) {
            SetCarSpeed(vx);
            StepFrame();
        }
    }

    // Stands at x 10 by default, away from the car at 0, so the contact comes from the handler the
    // row calls and not from physics. The collider is a trigger and would not block a car that did
    // reach it.
    static GameObject* Prop(const char* name, float x = 10) {
        GameObject* prop = GameObject::Create(name);
        prop->transform()->SetPosition({x, 1, 0});
        prop->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        return prop;
    }
    static engine::ParticleSystem* Particles(GameObject* parent) {
        auto* p = GameObject::Create("Particles", parent->transform())->AddComponent<engine::ParticleSystem>();
        // Stopped, so that a playing system later counts as the prop's answer.
        p->Stop();
        return p;
    }
    // A prop whose answer shows in its animator's calls: one that begins with `call`.
    template <class T>
    Probe Animated(const char* name, std::string call, std::function<void(T&)> setUp, std::function<void(T&)> meet) {
        GameObject* object = Prop(name);
        // Added before the prop's script, so the script can find an animator on its object from
        // the start.
        auto* animator = object->AddComponent<engine::RecordingAnimator>();
        T* prop = object->AddComponent<T>();
        // An empty function, passed as {}, means the prop needs no preparation.
        if (setUp) setUp(*prop);
        StepFrame();
        // The frame above lets the prop start up. Calls it made on its own then are dropped, as
        // they could be mistaken for an answer to the car.
        animator->calls.clear();
        // `meet` and `call` are captured by copy because the returned probe outlives this
        // function's arguments.
        return {[prop, meet] { meet(*prop); },
                [animator, call] {
                    // Comparing only the beginning lets a row leave out arguments it does not care
                    // about: "Play(Mole," matches whatever layer and time follow.
                    return std::any_of(animator->calls.begin(), animator->calls.end(),
                                       [&call](const std::string& c) { return c.starts_with(call); });
                }};
    }

    GameObject* car = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

TEST_P(RaceGateTest, AnswersTheCarOnlyDuringTheRace) {
    for (const Moment moment : {Moment::Race, Moment::AfterFinish, Moment::Garage, Moment::CarList}) {
        Enter(moment);
        const Probe probe = GetParam().make(*this);
        probe.meet();
        // Forces added by a handler change the velocity at the next physics step, so the answer is
        // read one frame after the meeting.
        StepFrame();
        // A failure prints the moment as a number in enum order: 0 is the race, 1 after the
        // finish, 2 the garage and 3 the car list.
        EXPECT_EQ(probe.answered(), moment == Moment::Race) << "moment " << static_cast<int>(moment);
        // The shared gate is checked on its own, which shows whether a failing row is due to the
        // gate or to the prop.
        EXPECT_EQ(track::PropsLive(), moment == Moment::Race);
    }
}

// Each row builds one kind of prop with just the fields its reaction needs and returns the probe
// for it. The answer must be something that is false before the meeting, or the moments outside
// the race would fail.
const Family kFamilies[] = {
    {"SpeedUp",
     [](RaceGateTest& t) {
         auto* strip = t.Prop("SpeedUp")->AddComponent<track::SpeedUps>();
         return Probe{[&t, strip] {
                          // The car arrives at 2 and has to leave faster than 10, so its own speed
                          // cannot be taken for a boost.
                          t.SetCarSpeed(2);
                          strip->OnTriggerEnter2D(t.carCollider());
                      },
                      [&t] { return t.body->velocity().x > 10; }};
     }},
    {"JumpPad",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("JumpPad");
         auto* pad = object->AddComponent<track::Trampline>();
         t.Step();
         // The answer is read from the pad switching its collider off, not from the car's jump,
         // which would take more frames to judge.
         return Probe{[&t, pad] { pad->OnTriggerEnter2D(t.carCollider()); },
                      [object] { return !object->GetComponent<engine::Collider2D>()->enabled(); }};
     }},
    {"Cake",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("Cake");
         auto* cake = object->AddComponent<track::CakeSplash>();
         cake->splashRight = t.Particles(object);
         return Probe{[&t, cake] {
                          // The car moves to the right, so the right-hand splash is the one
                          // expected; it is also the only one this cake is given.
                          t.body->SetVelocity({1, 0});
                          cake->OnTriggerEnter2D(t.carCollider());
                      },
                      [cake] { return cake->splashRight->isPlaying(); }};
     }},
    {"Star",
     [](RaceGateTest& t) {
         auto* star = t.Prop("Star")->AddComponent<track::StarOnRoad>();
         // The star has no picture or particles here; the caught flag alone shows whether the
         // touch was accepted.
         return Probe{[&t, star] { star->OnTriggerEnter2D(t.carCollider()); }, [star] { return star->_isCatched; }};
     }},
    {"ShootingStar",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("ShootingStar");
         auto* star = object->AddComponent<track::FallingStar>();
         // A frame to start up before the touch. As with the jump pad, the collider being switched
         // off is the sign that the star has reacted.
         t.Step();
         return Probe{[&t, star] { star->OnTriggerEnter2D(t.carCollider()); },
                      [object] { return !object->GetComponent<engine::Collider2D>()->enabled(); }};
     }},
    {"BalloonTapped",
     [](RaceGateTest& t) {
         // A tap goes through OnMouseDown and involves no collider, so the race rule is checked
         // for taps apart from contacts.
         return t.Animated<track::BalloonExplode>("Balloon", "SetTrigger(Boom)", {},
                                                  [](track::BalloonExplode& b) { b.OnMouseDown(); });
     }},
    {"BalloonHit",
     [](RaceGateTest& t) {
         // The same balloon and the same expected call as for the tap, but reached through the
         // trigger handler with the car's body.
         return t.Animated<track::BalloonExplode>("Balloon", "SetTrigger(Boom)", {}, [&t](track::BalloonExplode& b) {
             b.OnTriggerEnter2D(t.carCollider());
         });
     }},
    {"Gift",
     [](RaceGateTest& t) {
         GameObject* holder = GameObject::Create("Holder");
         GameObject* object = t.Prop("Gift");
         object->transform()->SetParent(holder->transform());
         auto* gift = object->AddComponent<track::GiftExploding>();
         // The particles hang under the holder and not under the gift, so they can be asked about
         // whatever becomes of the gift itself.
         gift->explode = t.Particles(holder);
         return Probe{[&t, gift] { gift->OnTriggerEnter2D(t.wheelCollider()); },
                      [gift] { return gift->explode->isPlaying(); }};
     }},
    {"Cones",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("Cones");
         auto* cones = object->AddComponent<track::ConesFirework>();
         cones->ConeFirework = t.Particles(object);
         return Probe{[&t, cones] { cones->OnTriggerEnter2D(t.carCollider()); },
                      [cones] { return cones->ConeFirework->isPlaying(); }};
     }},
    {"LeaningPost",
     [](RaceGateTest& t) {
         auto* post = t.Prop("Post")->AddComponent<track::AnimationObjectOnDetect>();
         return Probe{[&t, post] {
                          // The post is met by a moving car, and its animation flag tells whether
                          // it reacted.
                          t.SetCarSpeed(3);
                          post->OnTriggerEnter2D(t.carCollider());
                      },
                      [post] { return post->isAnimation; }};
     }},
    {"PropOnContact",
     [](RaceGateTest& t) {
         return t.Animated<track::OnColliderPlayAnimation>(
             "Swing", "SetBool(Swing,true)",
             [](track::OnColliderPlayAnimation& p) {
                 // With a parameter name given and the parameter switch on, the contact is
                 // expected to set that bool, recorded as SetBool(Swing,true).
                 p.boolParameterValue = "Swing";
                 p._isParameter = true;
             },
             [&t](track::OnColliderPlayAnimation& p) { p.OnTriggerEnter2D(t.carCollider()); });
     }},
    {"Mole",
     [](RaceGateTest& t) {
         return t.Animated<track::Mole>(
             "Mole", "Play(Mole,", [](track::Mole& m) { m._animator->SetEnabled(false); },
             [&t](track::Mole& m) { m.OnTriggerEnter2D(t.carCollider()); });
     }},
    {"Animal",
     [](RaceGateTest& t) {
         // Clearing the recorded calls after the start-up frame matters for this one: a Rebind()
         // made while starting would look like an answer.
         return t.Animated<track::PlayAnimation>(
             "Sheep", "Rebind()", {}, [&t](track::PlayAnimation& a) { a.OnTriggerEnter2D(t.carCollider()); });
     }},
    {"Elf",
     [](RaceGateTest& t) {
         return t.Animated<track::ElfController>(
             "Elf", "SetTrigger(Happy)", {}, [&t](track::ElfController& e) { e.OnTriggerEnter2D(t.carCollider()); });
     }},
    {"ConcreteMixer",
     [](RaceGateTest& t) {
         // Another prop that answers a tap, so no collider of the car is passed.
         return t.Animated<track::ConcreteMixerCar>("Mixer", "SetTrigger(Tap)", {},
                                                    [](track::ConcreteMixerCar& m) { m.OnMouseDown(); });
     }},
    {"Dandelion",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("Dandelion");
         auto* flower = object->AddComponent<track::Dandelion>();
         flower->dandelionParticle = t.Particles(object);
         return Probe{[&t, flower] { flower->OnTriggerEnter2D(t.carCollider()); },
                      [flower] { return flower->dandelionParticle->isPlaying(); }};
     }},
    {"Chaser",
     [](RaceGateTest& t) {
         auto* chaser = t.Prop("Chaser")->AddComponent<track::Stalker>();
         // The hunting flag is enough; the chase itself is not waited for.
         return Probe{[&t, chaser] { chaser->OnTriggerEnter2D(t.carCollider()); },
                      [chaser] { return chaser->_isHunt; }};
     }},
    {"TreeLeaves",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("Tree");
         auto* tree = object->AddComponent<track::TreeLeafFall>();
         tree->leaf = t.Particles(object);
         // Dates the last fall ten seconds before time zero. Little time has passed in the scene,
         // and the delay between falls could otherwise keep the tree still during the race as
         // well.
         tree->lastGen = -10;
         return Probe{[&t, tree] {
                          // Above the wheel speed of 5 that leaves need, so outside the race
                          // nothing but the moment can hold them back.
                          t.SetCarSpeed(8);
                          tree->OnTriggerStay2D(t.wheelCollider());
                      },
                      [tree] { return tree->leaf->isPlaying(); }};
     }},
    {"WaterSplash",
     [](RaceGateTest& t) {
         GameObject* object = t.Prop("Water");
         auto* water = object->AddComponent<track::WaterParticles>();
         water->splash = t.Particles(object);
         // As with the tree, an old time keeps the delay from blocking the first splash. The speed
         // of 8 below is over the 6 that water needs.
         water->lastSplash = -10;
         return Probe{[&t, water] {
                          t.SetCarSpeed(8);
                          water->OnTriggerStay2D(t.wheelCollider());
                      },
                      [water] { return water->splash->isPlaying(); }};
     }},
    {"RoughRoad",
     [](RaceGateTest& t) {
         auto* rough = t.Prop("RoughRoad")->AddComponent<track::OffRoad>();
         rough->forceDown = -1e6f; // far beyond gravity, so one step shows it
         return Probe{[&t, rough] {
                          // In the air, so the road does not hold the car up.
                          t.car->transform()->SetPosition({0, 60, 0});
                          // Stops the car's parts sideways; the next line also clears the body's
                          // vertical speed, so the fall measured afterwards starts from rest.
                          t.SetCarSpeed(0);
                          t.body->SetVelocity({0, 0});
                          // A frame of no length after the move. The touch that follows adds its
                          // force, and the frame stepped by the test turns it into speed.
                          t.Step(0);
                          rough->OnTriggerStay2D(t.wheelCollider());
                      },
                      [&t] { return t.body->velocity().y < -20; }};
     }},
    {"RoughRoadRattle",
     [](RaceGateTest& t) {
         auto* rattle = t.Prop("Rattle")->AddComponent<track::OffRoadSound>();
         // The stored time is -1 until the first rattle, so any other value means one was played.
         return Probe{[rattle] { rattle->WheelHit(); }, [rattle] { return rattle->_time != -1; }};
     }},
    {"ShoutPad",
     [](RaceGateTest& t) {
         auto* pad = t.Prop("ShoutPad")->AddComponent<track::JumpingPlatform>();
         // Starts from a known old time, so the delay between shouts has long run out and a new
         // shout shows as a later time. The car then leaves at 25, above the 20 a shout needs.
         pad->timePlayed = -10;
         return Probe{[&t, pad] {
                          t.SetCarSpeed(25);
                          pad->WheelLeft();
                      },
                      [pad] { return pad->timePlayed > -10; }};
     }},
    {"Loop",
     [](RaceGateTest& t) {
         // A bare object is enough because EnterLoop is called directly; no collider has to notice
         // the car.
         GameObject* object = GameObject::Create("Loop");
         auto* loop = object->AddComponent<track::LoopScript>();
         t.Step();
         return Probe{[&t, loop] {
                          // At 8 the car is fast enough to enter with its own speed, without being
                          // stopped and pushed.
                          t.SetCarSpeed(8);
                          loop->EnterLoop();
                      },
                      [loop] { return loop->_inLoop; }};
     }},
    {"GooStick",
     [](RaceGateTest& t) {
         auto* trigger = t.Prop("GooEnd")->AddComponent<track::GooStickTrigger>();
         // The counter is shared because it has to outlive this lambda: the listener raises it and
         // the probe reads it later.
         auto hits = std::make_shared<int>(0);
         trigger->OnEnter.Add([hits](engine::Transform*, engine::Collider2D*) { ++*hits; });
         return Probe{[&t, trigger] { trigger->OnTriggerEnter2D(t.wheelCollider()); }, [hits] { return *hits > 0; }};
     }},
    {"TriggerRelay",
     [](RaceGateTest& t) {
         // The relay does nothing visible itself, so a listener counts whether it passed the
         // contact on.
         auto* relay = t.Prop("Relay")->AddComponent<track::TriggerEventController>();
         auto hits = std::make_shared<int>(0);
         relay->colliderEnter.AddListener([hits] { ++*hits; });
         return Probe{[&t, relay] { relay->OnTriggerEnter2D(t.carCollider()); }, [hits] { return *hits > 0; }};
     }},
    {"BridgeBirds",
     [](RaceGateTest& t) {
         auto* bridge = t.Prop("Bridge")->AddComponent<track::BridgeSounds>();
         // Cleared first, so a car found there afterwards was stored by the contact.
         bridge->car = nullptr;
         return Probe{[&t, bridge] { bridge->OnTriggerEnter2D(t.carCollider()); },
                      [bridge] { return bool(bridge->car); }};
     }},
    {"LooseObject",
     [](RaceGateTest& t) {
         GameObject* piece = GameObject::Create("Piece");
         GameObject* crate = GameObject::Create("Crate", piece->transform());
         // Four units ahead of the car at road level. This row calls no handler: the car is driven
         // into the crate, so the collision comes from physics.
         crate->transform()->SetPosition({4, 0.5f, 0});
         crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
         crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.5f);
         auto* loose = crate->AddComponent<track::CollisionObject>();
         auto hits = std::make_shared<int>(0);
         loose->onCollision.AddListener([hits] { ++*hits; });
         t.Step();
         // Sixty frames at a steady 6 bring the car to the crate. Outside the race the same drive
         // runs in full and must leave the counter at zero.
         return Probe{[&t] { t.Drive(6, 60); }, [hits] { return *hits > 0; }};
     }},
    {"Penguin",
     [](RaceGateTest& t) {
         GameObject* object = GameObject::Create("Penguin");
         object->transform()->SetPosition({5, 0.6f, 0});
         // A solid capsule and not a trigger, with a light body of its own, so the penguin is
         // really bumped by the car.
         object->AddComponent<engine::CapsuleCollider2D>();
         object->AddComponent<engine::Rigidbody2D>()->SetMass(0.3f);
         object->AddComponent<engine::RecordingAnimator>();
         auto* penguin = object->AddComponent<track::Penguin>();
         t.Step();
         // The penguin stands farther off, at x 5, and the car drives at 5, so this row allows 120
         // frames for the contact.
         return Probe{[&t] { t.Drive(5, 120); }, [penguin] { return penguin->_isAnimate; }};
     }},
};

// Turns each row into a test of its own. The last argument names it after its family, as in
// Families/RaceGateTest.AnswersTheCarOnlyDuringTheRace/Cake, where the default would be a bare
// index; this lets a single family be run by a filter.
INSTANTIATE_TEST_SUITE_P(Families, RaceGateTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& family) { return std::string(family.param.name); });

} // namespace
} // namespace cars::test
