/*
 * Checks how single car parts react by running engine frames and reading what each part leaves in
 * a joint, sprite, audio source, particle system, animator or transform. The parts hang on the
 * fixture's kept car, and a first frame lets them start before anything is measured.
 * Scene-dependent parts are driven by real loads through LoadThroughCars. Inputs that are awkward
 * to produce with physics, such as road contact, a hard landing or the finish, are set or raised
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/accessories/CarPartReactions.h"
#include "src/cars/accessories/MonkeyWheelAnimation.h"
#include "src/cars/accessories/OnRoadParticles.h"
#include "src/cars/accessories/Rockets.h"
#include "src/cars/accessories/SireneController.h"
#include "src/cars/core/GetOnRoad.h"
#include "src/cars/race/EndOfRace.h"
#include "tests/cars/accessories/AccessoriesTestScene.h"

namespace cars::test {
namespace {

using namespace cars::accessories;

engine::AudioClip* Tone(const char* name, float seconds) {
    // One channel at 8000 samples per second, so 0.2 s gives 1600 samples. The length matters to
    // the siren tests, which wait for a sound to end.
    return engine::AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.2f));
}

class CarPartsTest : public AccessoriesTest {};

// ---- wheel animal ----

TEST_F(CarPartsTest, TheWheelAnimalPulsesItsSuspensionOnlyOnTheTrackAndDeeperAtSpeed) {
    engine::GameObject* animal = Part("MonkeyWheel");
    auto* monkey = animal->AddComponent<MonkeyWheelAnimation>();
    monkey->wheelIndex = 1;
    engine::WheelJoint2D* joint = wheel->wheels[1].get();
    // A held car keeps road bumps and gravity out of the measurement, and at speed 0 the pulse
    // uses its slow range.
    HoldCarVelocity({0, 0});
    StepFrame();
    // Steps for the given time and returns the lowest and highest spring frequency seen. The start
    // values lie far outside any real frequency, so the first sample replaces both.
    auto frequencyRange = [&](float seconds) {
        float lo = 1e9f, hi = -1e9f;
        for (float t = 0; t < seconds; t += engine::Time::deltaTime()) {
            StepFrame();
            lo = std::min(lo, joint->suspension().frequency);
            hi = std::max(hi, joint->suspension().frequency);
        }
        return std::pair{lo, hi};
    };
    const auto [gLo, gHi] = frequencyRange(1.5f);
    // Exact equality is intended: the two extremes are equal only if the frequency did not change
    // in any sampled frame.
    EXPECT_EQ(gLo, gHi) << "still in the garage";

    // The pulse runs from the frequency it finds when it (re)starts; start each run at the top.
    auto setFrequency = [&](float f) {
        // The suspension is edited as a copy and written back whole, which leaves the damping
        // ratio untouched for the check further down.
        engine::JointSuspension2D s = joint->suspension();
        s.frequency = f;
        joint->SetSuspension(s);
    };
    LoadThroughCars("City_City");
    HoldCarVelocity({0, 0});
    setFrequency(monkey->_upDefaultFrequency);
    monkey->Restart();
    const auto [slowLo, slowHi] = frequencyRange(1.5f);
    EXPECT_NEAR(slowLo, monkey->_downDefaultFrequency, 0.3f);
    EXPECT_NEAR(slowHi, monkey->_upDefaultFrequency, 0.3f);
    EXPECT_NEAR(joint->suspension().dampingRatio, 0.7f, 1e-5f) << "only the frequency moves";

    // Speeding up restarts the pulse by itself.
    setFrequency(monkey->_upDefaultFrequency);
    // One unit above the threshold is enough to count as fast. Restart is not called here, because
    // the change of speed alone has to bring on the deeper pulse.
    HoldCarVelocity({monkey->_speedThreshold + 1, 0});
    const auto [fastLo, fastHi] = frequencyRange(1.5f);
    EXPECT_NEAR(fastLo, monkey->_downAccFrequency, 0.3f) << "a fast car bounces on a harder spring";
    EXPECT_NEAR(fastHi, monkey->_upDefaultFrequency, 0.3f);

    LoadThroughCars("Garage_City");
    // Read after the load, since the pulse may have stopped anywhere in its range. The test asks
    // only that the frequency stays where it was left.
    const float rest = joint->suspension().frequency;
    const auto [backLo, backHi] = frequencyRange(1);
    EXPECT_EQ(backLo, rest);
    EXPECT_EQ(backHi, rest);
}

TEST_F(CarPartsTest, TheSpringStretchesWithTheWheelsTravel) {
    engine::GameObject* animal = Part("MonkeyWheel");
    animal->transform()->SetLocalPosition({0, -0.5f, 0});
    auto* spring = engine::GameObject::Create("Spring", car->transform())->AddComponent<engine::SpriteRenderer>();
    spring->drawMode = engine::SpriteDrawMode::Sliced;
    spring->size = {0.2f, 0.6f};
    auto* monkey = animal->AddComponent<MonkeyWheelAnimation>();
    monkey->WheelSpring = spring;
    StepFrame();
    // No track is loaded in this test, so the call that a track load would trigger is made by
    // hand.
    monkey->EnablePhysics();
    animal->transform()->SetLocalPosition({0, -0.7f, 0});  // the wheel drops by 0.2
    StepFrame();
    // The sprite grows by the whole drop, 0.6 + 0.2 = 0.8, while its centre moves down by half of
    // it, to -0.1. The upper edge therefore stays at 0.3 and only the lower end follows the wheel;
    // the width must not change.
    EXPECT_NEAR(spring->size.y, 0.8f, 1e-5f);
    EXPECT_NEAR(spring->transform()->localPosition().y, -0.1f, 1e-5f);
    EXPECT_NEAR(spring->size.x, 0.2f, 1e-6f);
}

// ---- siren ----

TEST_F(CarPartsTest, TheSirenSoundsOnTheTrackAndStaysSilentFromTheFinishToTheNextTrack) {
    auto* siren = Part("Siren")->AddComponent<SireneController>();
    siren->sirenSound = Tone("siren", 1);
    siren->loopTime = 4;
    siren->volume = 0.6f;
    StepFrame();
    // Returns at the first frame in which the siren is heard, so a true result also leaves the
    // clock at the start of that sound. A false result means that the whole time has passed in
    // silence.
    auto soundsWithin = [&](float seconds) {
        for (float t = 0; t < seconds; t += engine::Time::deltaTime()) {
            StepFrame();
            if (siren->_audioSireneSource->isPlaying()) return true;
        }
        return false;
    };
    // Eight seconds is longer than the 5 s delay before a first siren, so a schedule wrongly
    // running in the garage would be heard.
    EXPECT_FALSE(soundsWithin(8)) << "silent in the garage";
    LoadThroughCars("City_City");
    // Together with the next check this brackets the first siren between 4.8 and 5.3 s after the
    // load.
    EXPECT_FALSE(soundsWithin(4.8f)) << "the first siren comes after 5 s";
    EXPECT_TRUE(soundsWithin(0.5f));
    EXPECT_NEAR(siren->_audioSireneSource->volume(), 0.6f, 1e-6f);
    // The tone lasts 1 s. Without this wait the next check would hear the end of the first siren
    // and pass at once.
    StepSeconds(1.2f);  // that one is over
    EXPECT_TRUE(soundsWithin(4.1f)) << "and again after the loop time";

    // The second siren has only just begun here, so the finish has a playing sound to cut off.
    race::EndOfRace::disableComponents.Raise();
    EXPECT_FALSE(siren->_audioSireneSource->isPlaying()) << "a siren sounding at the line stops";
    // Twenty seconds spans several 4 s loops, which shows that the repeating schedule has ended
    // and not just the current sound.
    EXPECT_FALSE(soundsWithin(20)) << "silent for the rest of the track";
    LoadThroughCars("Garage_City");
    EXPECT_FALSE(soundsWithin(8));
    LoadThroughCars("City_City");
    EXPECT_TRUE(soundsWithin(5.5f)) << "the next track has its siren again";
}

TEST_F(CarPartsTest, ASecondTrackLoadDoesNotDoubleTheSirens) {
    auto* siren = Part("Siren")->AddComponent<SireneController>();
    // The tone is far shorter than the loop time, so there is silence between two sirens and each
    // one can be counted as a separate start.
    siren->sirenSound = Tone("siren", 0.2f);
    siren->loopTime = 4;
    StepFrame();
    LoadThroughCars("City_City");
    StepSeconds(2);
    LoadThroughCars("City_Christmas");
    int starts = 0;
    bool was = false;
    // A schedule left over from the first load would be 2 s ahead and add starts at about 3, 7 and
    // 11 s, making six instead of three.
    for (float t = 0; t < 13.5f; t += engine::Time::deltaTime()) {
        StepFrame();
        const bool now = siren->_audioSireneSource->isPlaying();
        // Counts only the change from silent to playing, because one siren is heard over many
        // frames.
        if (now && !was) ++starts;
        was = now;
    }
    EXPECT_EQ(starts, 3) << "at 5, 9 and 13 s after the last load";
}

// ---- road particles ----

TEST_F(CarPartsTest, RoadParticlesFollowTheWheelsRoadContactAndSkidsStayOffOnTheWinterTrack) {
    auto* dust = Part("Dust")->AddComponent<engine::ParticleSystem>();
    auto* skid = Part("Skid")->AddComponent<engine::ParticleSystem>();
    auto* dustPart = Part("DustControl")->AddComponent<OnRoadParticles>();
    dustPart->_particles = {dust};
    auto* skidPart = Part("SkidControl")->AddComponent<OnRoadParticles>();
    skidPart->_particles = {skid};
    skidPart->_isSkids = true;
    HoldCarVelocity({0, 0});  // no real contacts: the test sets the wheels' road sensors
    StepFrame();
    EXPECT_FALSE(dust->emission.enabled) << "nothing shows in the garage";
    EXPECT_FALSE(skid->emission.enabled);

    for (const char* track : {"City_City", "City_Christmas"}) {
        LoadThroughCars(track);
        const bool winter = std::string(track) == "City_Christmas";
        auto setContact = [&](bool onRoad) {
            // Clearing every sensor first makes wheel 1 the only possible source of contact,
            // whatever the earlier steps left behind.
            for (const auto& sensor : wheel->_wheelsOnRoad) sensor->onRoad = false;
            wheel->_wheelsOnRoad[1]->onRoad = onRoad;  // one wheel is enough
            StepSeconds(0.15f);                         // sampled every 0.1 s
        };
        // The order tests both switching on and switching off, and that the emission comes back
        // after a pause.
        for (bool onRoad : {true, false, true}) {
            setContact(onRoad);
            EXPECT_EQ(dust->emission.enabled, onRoad) << track;
            // The dust in the same loop shows that contact was sampled on the winter track too, so
            // the skids are off because of the track and not for lack of a sample.
            EXPECT_EQ(skid->emission.enabled, onRoad && !winter) << track;
        }
        LoadThroughCars("Garage_City");
        EXPECT_FALSE(dust->emission.enabled);
        // Contact is reported again on purpose: sampling that still ran in the garage would switch
        // the dust on.
        setContact(true);
        EXPECT_FALSE(dust->emission.enabled) << "no sampling in the garage";
    }
}

// ---- rockets ----

TEST_F(CarPartsTest, RocketFlamesFollowTheSpeedRelativeToTheCarType) {
    struct Case {
        float motorLimit, vx, flame;
    };
    // Full power at 30 units/s, or at 12 for the slow car types (motor limit below 800).
    const Case cases[] = {{2000, 0, 0},   {2000, 15, 0.5f}, {2000, 45, 1},  {2000, -15, 0.5f},
                          {2000, -90, 1}, {700, 6, 0.5f},   {700, 12, 1},   {700, 20, 1},
                          {799, -3, 0.25f}, {800, 12, 0.4f}};
    // The flame is the absolute speed divided by the full-power speed, at most 1: 15 / 30 = 0.5,
    // 45 / 30 is cut to 1, and -3 / 12 = 0.25. The pair 799 and 800 pins the limit between the
    // types, as 12 units/s at 800 gives 12 / 30 = 0.4 and not 1.
    for (const Case& c : cases) {
        // Set before the part exists, so the rocket sees this car type from its first frame.
        wheel->maxSpeed = c.motorLimit;
        engine::GameObject* part = Part("Rocket");
        engine::Animator* animator = AddAnimator(part, {}, {"Value"});
        auto* rockets = part->AddComponent<Rockets>();
        HoldCarVelocity({c.vx, 0});
        StepFrame();
        StepSeconds(0.05f);
        EXPECT_NEAR(animator->GetFloat("Value"), c.flame, 1e-4f) << c.motorLimit << " at " << c.vx;
        // Only the size of the power is compared, so the check holds whether or not it carries a
        // sign for driving backward.
        EXPECT_NEAR(std::fabs(rockets->power), c.flame, 1e-4f);
        // Each case gets a fresh part, so no flame value is carried over into the next one.
        engine::Destroy(part);
    }
}

TEST_F(CarPartsTest, RocketsTurnRoundOnlyWhenDrivingBackwardFasterThanATenth) {
    engine::GameObject* part = Part("Rocket");
    AddAnimator(part, {}, {"Value"});
    auto* rockets = part->AddComponent<Rockets>();
    rockets->shouldRotateOnMove = true;
    StepFrame();
    auto angleAfter = [&](float vx, float seconds) {
        HoldCarVelocity({vx, 0});
        StepSeconds(seconds);
        return part->transform()->localEulerAngles().z;
    };
    // Euler angles wrap at 360, so a tiny turn below zero reads as almost 360 and has to count as
    // zero too.
    auto nearZero = [](float angle) { return angle < 0.5f || angle > 359.5f; };
    // The limit is 3 units/s backward, so -2.9 must leave the rocket as it is even after 2 s.
    EXPECT_TRUE(nearZero(angleAfter(-2.9f, 2))) << "slower than 0.1 x 30 backward";
    const float early = angleAfter(-10, 0.1f);
    EXPECT_GT(early, 1);
    EXPECT_LT(early, 90) << "it turns gradually";
    EXPECT_NEAR(angleAfter(-10, 6), 180, 0.5f);
    // A half turn about z can also be expressed as half turns about x and y. This makes sure that
    // the rocket turned in the picture plane and was not flipped over.
    EXPECT_NEAR(part->transform()->localEulerAngles().x, 0, 1e-3f);
    EXPECT_TRUE(nearZero(angleAfter(10, 6)));
}

TEST_F(CarPartsTest, WithSeveralCarsAliveEachRocketFollowsTheCarItSitsOn) {
    engine::GameObject* part = Part("Rocket");
    engine::Animator* animator = AddAnimator(part, {}, {"Value"});
    part->AddComponent<Rockets>();
    engine::GameObject* other = MakeCar({10, 0}, false);  // woke last, as in the car list
    // The test means something only while the shared instance is the other car; otherwise a rocket
    // that used the instance would pass as well.
    ASSERT_EQ(core::CarWheel::instance.get(), other->GetComponent<core::CarWheel>());
    // The other car stands still, so a rocket following it would show 0, while its own car at 15
    // of 30 units/s gives 0.5.
    other->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    HoldCarVelocity({15, 0});
    StepSeconds(0.1f);
    EXPECT_NEAR(animator->GetFloat("Value"), 0.5f, 1e-4f);
}

// ---- turning part, landing sound, loose bodies ----

TEST_F(CarPartsTest, TheTurningPartTurnsByTheSpeedEveryFrameInEveryScene) {
    engine::GameObject* part = Part("Antenna");
    auto* alien = part->AddComponent<AlienCarScript>();
    alien->obj = part->transform();
    alien->rb = body;
    alien->delta = 0.5f;
    HoldCarVelocity({4, 0});
    StepFrame();
    const float z0 = part->transform()->eulerAngles().z;
    StepFrames(3);
    // The turn is counted per frame and does not depend on the frame time. Adding 360 before the
    // remainder keeps the difference positive when the angle wraps past 360.
    EXPECT_NEAR(std::fmod(part->transform()->eulerAngles().z - z0 + 360, 360), 6, 1e-2f) << "3 frames x 4 x 0.5";
}

TEST_F(CarPartsTest, EveryLandingSoundOfTheCarPlaysOnceAtItsPitchWhenTheCarLandsHard) {
    auto* thud = Part("Thud")->AddComponent<OnDropPlaySound>();
    thud->_audioClip = Tone("thud", 1);
    thud->_pitch = 1.5f;
    auto* squeak = Part("Squeak")->AddComponent<OnDropPlaySound>();
    squeak->_audioClip = Tone("squeak", 1);
    StepFrame();
    EXPECT_FALSE(thud->_source->isPlaying()) << "the source does not play when it wakes";
    thud->Start();  // started again: still one handler
    ASSERT_TRUE(wheel->onDropPlaySoundAction);
    // The landing is reported by calling the action directly, with no real fall. One call has to
    // reach the handlers of both parts.
    wheel->onDropPlaySoundAction();
    EXPECT_TRUE(thud->_source->isPlaying());
    EXPECT_TRUE(squeak->_source->isPlaying());
    EXPECT_NEAR(thud->_source->pitch(), 1.5f, 1e-6f);
    EXPECT_EQ(thud->_source->clip.get(), thud->_audioClip.get());
}

TEST_F(CarPartsTest, LooseBodiesRestInTheGarageAndFallOnTheTrack) {
    engine::GameObject* part = Part("Tail");
    part->transform()->SetLocalPosition({-2, 1, 0});
    auto* tail = part->AddComponent<engine::Rigidbody2D>();
    part->AddComponent<Rigidbody2dChangeSimulated>();
    // With the car held still, the part's world position can change only through its own body and
    // not through its parent.
    HoldCarVelocity({0, 0});
    StepFrame();
    const float y0 = part->transform()->position().y;
    StepSeconds(1);
    EXPECT_FALSE(tail->simulated());
    EXPECT_NEAR(part->transform()->position().y, y0, 1e-4f);
    LoadThroughCars("City_City");
    // Measured again after the load, so that any movement during loading does not count toward the
    // fall.
    const float y1 = part->transform()->position().y;
    StepSeconds(0.5f);
    EXPECT_TRUE(tail->simulated());
    EXPECT_LT(part->transform()->position().y, y1 - 0.5f) << "real gravity pulls it once simulated";
}

} // namespace
} // namespace cars::test
