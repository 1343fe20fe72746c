/*
 * Checks sticky goo strands: how they are drawn, what they stick to, when they tear off and how
 * two joined halves break apart. A strand has two ends with a stick trigger each; sticking moves
 * an end under the touched object, and tearing brings it back under the strand and arms its
 * trigger again. Most tests place the ends by hand at exact lengths, and one drives a real car
 * into a strand. A connector ties two strands into a pair that breaks when stretched too far and
 * can be reset after enough tears. Strands and connectors are set up while inactive, since they
 * read their fields on activation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "src/cars/race/EndOfRace.h"
#include "src/cars/track/GooConnector.h"
#include "src/cars/track/GooSegment.h"
#include "src/cars/track/GooSlowdownCar.h"
#include "src/cars/track/GooStickTrigger.h"
#include "tests/cars/support/CarsTestScene.h"
#include "tests/support/LogRecorder.h"

namespace cars::test {
namespace {

using engine::GameObject;
using track::GooSegment;
using track::GooStickTrigger;
using track::StickToObjects;

// By default the far end is the sticky one and looks for a rear wheel. At most one end may be
// active; a strand with two reports an error.
struct StrandEnds {
    bool startActive = false;
    bool endActive = true;
    StickToObjects target = StickToObjects::RearWheel;
};

class GooTest : public CarsTest {
protected:
    // A strand at `at` whose start hangs at its origin and whose end rests `length` to the right.
    static GooSegment* MakeStrand(engine::Vector3 at, float length, StrandEnds ends = {}, bool connected = false) {
        GameObject* strand = GameObject::Create("Goo");
        // Held inactive until both ends, the width and the curves are set, so that start-up
        // doesn't run on half-filled fields.
        strand->SetActive(false);
        strand->transform()->SetPosition(at);
        auto* segment = strand->AddComponent<GooSegment>();
        // Each end is a child with its own small trigger circle, and both ends get the same
        // target, so the active flag alone decides which one catches.
        auto makeEnd = [&](const char* name, float x, bool active) {
            GameObject* end = GameObject::Create(name, strand->transform());
            end->transform()->SetLocalPosition({x, 0, 0});
            auto* trigger = end->AddComponent<engine::CircleCollider2D>();
            trigger->SetRadius(0.25f);
            trigger->SetIsTrigger(true);
            auto* stick = end->AddComponent<GooStickTrigger>();
            stick->_isActive = active;
            stick->_targetStickObject = ends.target;
            return stick;
        };
        segment->_startStickTrigger = makeEnd("Start", 0, ends.startActive);
        segment->_endStickTrigger = makeEnd("End", length, ends.endActive);
        segment->_isConnected = connected;
        segment->_width = 1;
        // The three curves differ in their middle key: 1 at rest, 0.2 for a stretched free strand
        // and 0.6 for a stretched connected one. A test can tell from that value which curve was
        // used.
        segment->_normalCurve = engine::AnimationCurve{{0, 1}, {0.5f, 1}, {1, 1}};
        segment->_stretchedCurve = engine::AnimationCurve{{0, 1}, {0.5f, 0.2f}, {1, 1}};
        segment->_stretchedConnectedCurve = engine::AnimationCurve{{0, 1}, {0.5f, 0.6f}, {1, 1}};
        strand->SetActive(true);
        return segment;
    }

    // Stands in for a wheel or a piece of road: goo matches on the object's name, and the circle's
    // radius of 0.4 gives the rim an end should sit on.
    static GameObject* MakeWheelLike(const char* name, engine::Vector3 at) {
        GameObject* wheel = GameObject::Create(name);
        wheel->transform()->SetPosition(at);
        wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        return wheel;
    }

    // Sticks the strand's end to a wheel-like object, then pulls that so the strand is `length` long.
    GameObject* StickAndStretch(GooSegment* segment, float length) {
        // Placed 0.3 to the right of the end, which is inside the circle's radius, so the two
        // touch.
        GameObject* wheel = MakeWheelLike("RearWheel", segment->EndPoint()->position() + engine::Vector3{0.3f, 0, 0});
        segment->Stick(segment->EndPoint(), wheel->GetComponent<engine::Collider2D>());
        // Measured after sticking, because the end may have been moved to the rim. The end follows
        // the wheel as its child, so this offset stays the same while the wheel moves.
        const engine::Vector3 offset = segment->EndPoint()->position() - wheel->transform()->position();
        const engine::Vector3 start = segment->StartPoint()->position();
        // Places the wheel so that the end, not the wheel's centre, is `length` from the start.
        // With a start at x = 0, a length of 5 and an offset of -0.4, the wheel goes to 5.4 and
        // the end lands on 5.
        wheel->transform()->SetPosition({start.x + length - offset.x, start.y - offset.y, 0});
        return wheel;
    }
};

TEST_F(GooTest, StretchThinsTheStrand) {
    struct Case {
        float length, t;
        int roundVertices;
    };
    // The expected t fits 1 - 1/length, kept at zero or above: 0.5 gives 0, 2 gives 0.5 and 4
    // gives 0.75. The vertex counts fit 6 - 4t, hence 6, 4 and 3.
    for (const Case c : {Case{0.5f, 0, 6}, Case{2, 0.5f, 4}, Case{4, 0.75f, 3}}) {
        // Both ends are inactive, so nothing can catch and the length stays as given.
        GooSegment* segment = MakeStrand({0, 20, 0}, c.length, {false, false});
        StepFrame();
        EXPECT_FLOAT_EQ(segment->GetLerpValue(c.length), c.t);
        auto* line = segment->GetComponent<engine::LineRenderer>();
        // The helper adds no line renderer, so one found here was supplied by the strand itself.
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->numCapVertices, c.roundVertices) << c.length;
        EXPECT_EQ(line->numCornerVertices, c.roundVertices) << c.length;
        // The width runs from 1 down to 0.1 as t grows: 0.55 at t = 0.5 and 0.325 at t = 0.75.
        EXPECT_NEAR(line->widthMultiplier, 1 + (0.1f - 1) * c.t, 1e-5f) << c.length;
        // Key 1 is the middle of the curve, blended from the resting 1 to the stretched 0.2; t =
        // 0.5 gives 0.6 and t = 0.75 gives 0.4.
        EXPECT_NEAR(line->widthCurve[1].value, 1 + (0.2f - 1) * c.t, 1e-5f) << c.length;
        // Eleven points make ten equal pieces, so index 5 is the middle of the strand and index 10
        // its end.
        ASSERT_EQ(line->positionCount(), 11);
        EXPECT_NEAR(line->GetPosition(5).x, c.length / 2, 1e-5f);
        EXPECT_NEAR(line->GetPosition(10).x, c.length, 1e-5f);
        engine::Object::Destroy(segment->gameObject());
        StepFrame();
    }
}

TEST_F(GooTest, EndSticksToTargetsWhoseNameBeginsWithIt) {
    struct Case {
        StickToObjects target;
        const char* touched;
        bool sticks;
    };
    // The target's name must stand at the start of the touched name. RearWheel2 and Road (3) match
    // with extra text behind, while MiddleRearWheel merely contains the name and is refused.
    const Case cases[] = {
        {StickToObjects::RearWheel, "RearWheel2", true},
        {StickToObjects::RearWheel, "MiddleRearWheel", false},
        {StickToObjects::MiddleFrontWheel, "FrontWheel", false},
        {StickToObjects::FrontWheel, "FrontWheel", true},
        {StickToObjects::Road, "Road (3)", true},
    };
    for (const Case& c : cases) {
        GooSegment* segment = MakeStrand({0, 20, 0}, 1, {false, true, c.target});
        GameObject* other = MakeWheelLike(c.touched, {1.2f, 20, 0});
        segment->EndPoint()->GetComponent<GooStickTrigger>()->OnTriggerEnter2D(other->GetComponent<engine::Collider2D>());
        EXPECT_EQ(segment->EndPoint()->parent() == other->transform(), c.sticks) << c.touched;
        // A caught end turns its trigger off so that it can't catch anything else; a refused
        // contact leaves it armed.
        EXPECT_EQ(segment->EndStickTriggerActive(), !c.sticks) << c.touched;
        if (c.sticks) {
            const float rim = engine::Vector3::Distance(segment->EndPoint()->position(), other->transform()->position());
            EXPECT_NEAR(rim, 0.4f, 1e-4f) << "an end on a wheel sits on its rim";
        }
        engine::Object::Destroy(segment->gameObject());
        engine::Object::Destroy(other);
        StepFrame();
    }
}

TEST_F(GooTest, SkiingCarPassesThroughGoo) {
    GooSegment* segment = MakeStrand({0, 20, 0}, 1);
    GameObject* ski = MakeWheelLike("RearWheel", {1.2f, 20, 0});
    // The touched wheel is a separate object with no tie to this car, so the refusal must come
    // from the skiing flag of the car in the scene.
    MakeCar({-20, 0})->GetComponent<core::CarView>()->isSkiingCar = true;
    segment->EndPoint()->GetComponent<GooStickTrigger>()->OnTriggerEnter2D(ski->GetComponent<engine::Collider2D>());
    EXPECT_EQ(segment->EndPoint()->parent(), segment->transform());
    EXPECT_TRUE(segment->EndStickTriggerActive());
}

TEST_F(GooTest, FreeStrandTearsOffOnlyBeyondItsTearLength) {
    // Tests both sides of the limit: exactly 5 still holds, 5.05 tears.
    for (const float length : {5.0f, 5.05f}) {
        GooSegment* segment = MakeStrand({0, 20, 0}, 1);
        GameObject* wheel = StickAndStretch(segment, length);
        StepFrame();
        const bool tears = length > 5;
        // The flag is false while a torn end is on its way back and true again once it has
        // arrived.
        EXPECT_EQ(segment->isUnstickComplete, !tears) << length;
        // Enough time for the end to travel home; the checks below rely on that being over.
        StepSeconds(0.3f);
        EXPECT_EQ(segment->EndPoint()->parent() == segment->transform(), tears) << length;
        if (tears) {
            // One is the length the strand was made with, so the end returns to its first local
            // position and not to where it was torn.
            EXPECT_NEAR(segment->EndPoint()->localPosition().x, 1, 1e-4f) << "snaps back to where it hung";
            EXPECT_TRUE(segment->EndStickTriggerActive()) << "re-armed";
            EXPECT_EQ(segment->unsticksCounter, 1);
            EXPECT_TRUE(segment->isUnstickComplete);
        }
        engine::Object::Destroy(segment->gameObject());
        engine::Object::Destroy(wheel);
        StepFrame();
    }
}

// Each case tears the first strand twice. With -1 or 0 the tears are just counted, while with 2
// the second tear resets the whole pair.
TEST_F(GooTest, TearOffsBeforeThePairResets) {
    struct Case {
        int unsticksToDestroy;
        bool secondResetsPair;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{2, true}}) {
        GooSegment* a = MakeStrand({0, 20, 0}, 1);
        GooSegment* b = MakeStrand({2, 20, 0}, 1, {true, false});
        GameObject* joint = GameObject::Create("Connector");
        joint->SetActive(false);
        auto* connector = joint->AddComponent<track::GooConnector>();
        connector->_SegmentA = a;
        connector->_SegmentB = b;
        joint->SetActive(true);
        connector->isBreaked = true; // broken apart earlier: each half hangs alone
        // An odd width marks the other half: it turns into 1 if the pair is reset and stays 0.25
        // if not.
        b->SetWidth(0.25f);
        a->_unsticksToDestroy = c.unsticksToDestroy;

        for (int tear = 1; tear <= 2; ++tear) {
            // A length of 8 is well past the tearing limit of 5, so each pass makes one tear.
            GameObject* wheel = StickAndStretch(a, 8);
            StepFrame();
            StepSeconds(0.3f);
            // The wheel goes after the end has returned to its strand; while stuck, the end is the
            // wheel's child and would be destroyed with it.
            engine::Object::Destroy(wheel);
        }
        // A reset clears the counter too, so the second tear leaves 0 and not 2.
        EXPECT_EQ(a->unsticksCounter, c.secondResetsPair ? 0 : 2) << c.unsticksToDestroy;
        EXPECT_EQ(b->Width(), c.secondResetsPair ? 1.0f : 0.25f) << c.unsticksToDestroy;
        EXPECT_EQ(connector->isBreaked, !c.secondResetsPair) << c.unsticksToDestroy;
        EXPECT_TRUE(a->EndStickTriggerActive()) << c.unsticksToDestroy;
        for (GameObject* o : {a->gameObject(), b->gameObject(), joint}) engine::Object::Destroy(o);
        StepFrame();
    }
}

TEST_F(GooTest, ConnectedPairHoldsUntilTwentyApartThenBreaks) {
    // The limit counts as broken: 19.9 holds and exactly 20 breaks.
    for (const float apart : {19.9f, 20.0f}) {
        // The sticky triggers are on the outer ends, A's start and B's end, and the two inner ends
        // meet at x = 1.
        GooSegment* a = MakeStrand({0, 20, 0}, 1, {true, false}, true);
        GooSegment* b = MakeStrand({1, 20, 0}, 1, {false, true, StickToObjects::Road}, true);
        GameObject* joint = GameObject::Create("Connector");
        joint->SetActive(false);
        auto* connector = joint->AddComponent<track::GooConnector>();
        connector->_SegmentA = a;
        connector->_SegmentB = b;
        joint->SetActive(true);
        // The outer ends are held where they stuck: A's start on the car, B's end on the road.
        GameObject* carSide = MakeWheelLike("RearWheel", {0, 20, 0});
        GameObject* roadSide = MakeWheelLike("Road", {2, 20, 0});
        a->StartPoint()->SetParent(carSide->transform());
        b->EndPoint()->SetParent(roadSide->transform());
        // B's end goes along with the road piece, so the pair now spans exactly `apart`, measured
        // from A's start at x = 0.
        roadSide->transform()->SetPosition({apart, 20, 0});
        StepFrame();
        const bool breaks = apart >= 20;
        EXPECT_EQ(connector->isBreaked, breaks) << apart;
        EXPECT_TRUE(a->isUnstickComplete) << "a connected strand never tears off";
        if (!breaks) {
            // While the pair holds, the inner ends meet in the middle of the span: 19.9 / 2 =
            // 9.95.
            EXPECT_NEAR(a->EndPoint()->position().x, apart / 2, 1e-4f);
            EXPECT_NEAR(b->StartPoint()->position().x, apart / 2, 1e-4f);
        } else {
            StepSeconds(0.2f);
            EXPECT_FALSE(a->IsConnected());
            EXPECT_FALSE(b->IsConnected());
            // After the break A's loose inner end becomes the sticky one and its held start is
            // switched off, which keeps a single active end per strand.
            EXPECT_TRUE(a->EndStickTriggerActive());
            EXPECT_FALSE(a->StartStickTriggerActive());
            // Each half keeps the target it had before, so A still looks for the rear wheel and B
            // for the road.
            EXPECT_EQ(a->StickToObject(), StickToObjects::RearWheel);
            EXPECT_EQ(b->StickToObject(), StickToObjects::Road);
            // The pair's width of 1 is halved when it breaks.
            EXPECT_FLOAT_EQ(a->Width(), 0.5f);
            EXPECT_FLOAT_EQ(b->Width(), 0.5f);
            EXPECT_NEAR(engine::Vector3::Distance(a->EndPoint()->position(), a->StartPoint()->position()), 0, 1e-3f)
                << "the loose half snaps to its held end";
        }
        for (GameObject* o : {a->gameObject(), b->gameObject(), joint, carSide, roadSide}) engine::Object::Destroy(o);
        StepFrame();
    }
}

TEST_F(GooTest, TwoActiveEndsAreReported) {
    // Must exist before the strand is made, because the error is logged when the strand is
    // activated inside MakeStrand.
    engine::test::LogRecorder log;
    GooSegment* segment = MakeStrand({0, 20, 0}, 1, {true, true});
    EXPECT_TRUE(log.Contains("There is should be only one active stick trigger"));
    // With two candidates no trigger is chosen, so later code has to cope with an empty one.
    EXPECT_EQ(segment->_stickTrigger.get(), nullptr);
}

// Real contacts: the car drives into a strand lying on the road.
TEST_F(GooTest, StrandCatchesTheWheelSlowsTheCarOnceAndTearsOff) {
    MakeRoad(-50, 100);
    GameObject* car = MakeCar({0, 0});
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    // A short strand just above the road with its sticky end at x = 4.4, where the front wheel
    // runs into it.
    GooSegment* segment = MakeStrand({4, 0.3f, 0}, 0.4f, {false, true, StickToObjects::FrontWheel});
    segment->gameObject()->AddComponent<track::GooSlowdownCar>();
    StepFrames(20);

    // Gives all bodies of the car a forward speed of 3 again and leaves their vertical speed to
    // physics.
    auto drive = [&] {
        for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody2D>()) rb->SetVelocity({3, rb->velocity().y});
    };
    engine::Transform* frontWheel = car->transform()->Find("FrontWheel");
    int frame = 0;
    // Stops on the very frame the wheel is caught, so the speed read next hasn't been set again by
    // drive().
    for (; frame < 200 && segment->EndPoint()->parent() != frontWheel; ++frame) {
        drive();
        StepFrame();
    }
    ASSERT_EQ(segment->EndPoint()->parent(), frontWheel);
    // Half of 3 is about 1.5, so the bound of 2 leaves some room for physics.
    EXPECT_LT(body->velocity().x, 2.0f) << "stuck: the car loses about half its speed";
    drive();
    StepFrame();
    // The wheel is still stuck here. If the goo braked on every frame, the renewed speed would be
    // cut again and fall under 2.5.
    EXPECT_GT(body->velocity().x, 2.5f) << "slowed only once per catch";

    // Keeps driving with the wheel caught, which stretches the strand until it passes its limit;
    // 300 frames bound the wait.
    for (frame = 0; frame < 300 && segment->EndPoint()->parent() == frontWheel; ++frame) {
        drive();
        StepFrame();
    }
    EXPECT_EQ(segment->EndPoint()->parent(), segment->transform()) << "stretched too far, it tears off";
    StepSeconds(0.3f);
    EXPECT_TRUE(segment->EndStickTriggerActive());
    EXPECT_EQ(segment->unsticksCounter, 1);
}

// Deactivating a strand and reaching the finish must both free the wheel, though the strand is far
// from tearing at a length of 2.
TEST_F(GooTest, AStrandPutAwayOrFinishedLetsGoOfTheWheel) {
    for (const bool finish : {false, true}) {
        GooSegment* segment = MakeStrand({0, 20, 0}, 1);
        StepFrame();
        engine::Transform* end = segment->EndPoint();
        // Read before sticking, as the position the end has to come back to.
        const engine::Vector3 hung = end->localPosition();
        GameObject* wheel = StickAndStretch(segment, 2);
        ASSERT_EQ(end->parent(), wheel->transform());
        if (finish) {
            // The finish is raised as an event and the end gets half a second to return. The
            // deactivated strand gets no time at all, so its end must be back at once.
            race::EndOfRace::disableComponents.Raise();
            StepSeconds(0.5f);
        } else {
            segment->gameObject()->SetActive(false);
        }
        EXPECT_EQ(end->parent(), segment->transform()) << finish;
        EXPECT_NEAR(end->localPosition().x, hung.x, 1e-4f) << finish;
        EXPECT_TRUE(segment->EndStickTriggerActive()) << finish << ": it can catch again";
        // Moving the wheel far off shows that the end is really free; one still attached would be
        // carried along.
        wheel->transform()->SetPosition({30, 20, 0});
        StepFrame();
        EXPECT_EQ(end->parent(), segment->transform()) << finish;
        engine::Object::Destroy(segment->gameObject());
        engine::Object::Destroy(wheel);
        StepFrame();
    }
}

} // namespace
} // namespace cars::test
