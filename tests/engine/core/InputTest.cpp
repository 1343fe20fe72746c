/*
 * Checks what game code reads from the input state after raw touch, mouse and key events are
 * posted. Events are queued through the engine fixture and become visible when the next frame is
 * stepped, so each test alternates between posting, stepping and reading. The tests cover touch
 * phases, events that must wait a frame, the links between mouse and touch in both directions,
 * fixed steps and loss of focus.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

// Samples input from FixedUpdate and Update so the per-frame rules can be checked.
class InputProbe : public Behaviour {
public:
    // Counts fixed steps that saw the key go down, not presses, so one press can add more than
    // one.
    int fixedDowns = 0;
    void FixedUpdate() override { fixedDowns += Input::GetKeyDown(KeyCode::Space) ? 1 : 0; }
};

class InputTest : public EngineTest {};

TEST_F(InputTest, TouchPhasesFollowTheFingerAcrossFrames) {
    engine.TouchDown(3, {10, 10});
    StepFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The finger goes from (10, 10) to (15, 10), which gives the delta of (5, 0) below.
    engine.TouchMove(3, {15, 10});
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    engine.TouchUp(3, {15, 12});
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 12));
    // An ended touch stays listed for the frame that reports it, with the release position, and is
    // dropped in the next.
    StepFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A touch has one phase per frame, so a quick tap would lose its Began or its Ended if both events
// were applied together. The release is held back one frame instead, and keys follow the same
// rule.
TEST_F(InputTest, APressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
    engine.TouchDown(0, {1, 1});
    engine.TouchUp(0, {1, 1});
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    engine.KeyDown(KeyCode::Escape);
    engine.KeyUp(KeyCode::Escape);
    StepFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    StepFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    StepFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// The waiting release also holds back what was posted behind it. Frame one shows only the start of
// the touch; frame two shows its end together with the key press.
TEST_F(InputTest, EventsKeepTheirOrderWhenOneHasToWait) {
    engine.TouchDown(0, {1, 1});
    engine.TouchUp(0, {1, 1});
    engine.KeyDown(KeyCode::Escape); // posted after the release, so seen with it
    StepFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// The index follows the order in which fingers came down, not their ids: finger 5 is at 0 and
// finger 2 at 1. Switching multi-touch off also drops a second touch that is already held, as of
// the next frame.
TEST_F(InputTest, TouchesListInBeganOrderAndMultiTouchOffKeepsOnlyTheFirst) {
    engine.TouchDown(5, {1, 1});
    StepFrame();
    engine.TouchDown(2, {2, 2});
    StepFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::SetMultiTouchEnabled(false);
    StepFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputTest, MouseFollowsTheFirstTouchUnlessSimulationIsOff) {
    engine.TouchDown(0, {30, 40});
    StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    engine.TouchUp(0, {30, 40});
    StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Lets the release frame pass, so the next press is judged under the new setting alone.
    StepFrame();
    Input::SetSimulateMouseWithTouches(false);
    engine.TouchDown(0, {5, 5});
    StepFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

// The mouse press creates a touch with finger id 0. That touch must not act as a new mouse press
// in turn, so the button reads as held, not as newly pressed, in the second frame.
TEST_F(InputTest, LeftMouseButtonAlsoProducesTouchZeroWithoutFeedingBack) {
    engine.MouseDown({7, 8});
    StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    InputInjector::MouseMove({9, 8});
    StepFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    engine.MouseUp({9, 8});
    StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::SetMouseProducesTouch(false);
    // Lets the ended touch drop out of the list, so that a count of 0 after the next press shows
    // no new touch was made.
    StepFrame();
    engine.MouseDown({1, 1});
    StepFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The 0.001 and 0.05 second frames add up to 0.051, enough for two steps of 0.02, and both see the
// press. The last frame runs further steps, but the key is then merely held, so the count stays at
// 2.
TEST_F(InputTest, KeyDownHoldsInEveryFixedStepOfItsFrame) {
    auto* probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    StepFrame(0.001f);
    engine.KeyDown(KeyCode::Space);
    StepFrame(0.05f); // two fixed steps of 0.02
    EXPECT_EQ(probe->fixedDowns, 2);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    StepFrame(0.05f);
    EXPECT_EQ(probe->fixedDowns, 2);
}

// Nothing is released by hand here. On focus loss the key reports a normal key up, while the touch
// ends as Canceled and not Ended, so game code can tell it from a lifted finger.
TEST_F(InputTest, FocusLossReleasesEverythingHeld) {
    engine.KeyDown(KeyCode::A);
    engine.TouchDown(1, {0, 0});
    StepFrame();
    engine.runtime().SetApplicationFocused(false);
    StepFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

} // namespace
