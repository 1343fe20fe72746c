/*
 * Covers the shared drag helpers: how a drop place is matched and found under a point, how a piece
 * follows the finger, and how touches become world positions. It also covers the tutorial finger,
 * which needs a started hub, and the pool that hands out effect copies. The static helpers are
 * called directly, while the finger is checked by stepping time past its delays.
 */
#include "src/minigames/drag/PoolObject.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

// This name hides the fixture's Drag method inside these tests, so they send touches through the
// engine instead.
class Drag : public GameTest {};

TEST_F(Drag, APlaceAnswersToItsTagElseToItsName) {
    // A tag wins over the object's name: an object named Right with the tag Left answers to Left
    // and not to Right. Without a PositionProperty the name is compared, and case matters.
    struct Case {
        const char* name;
        const char* tag;  // null: no PositionProperty
        const char* side;
        bool answers;
    };
    const Case cases[] = {
        {"Right", "Left", "Left", true}, {"Right", "Left", "Right", false}, {"Up", nullptr, "Up", true},
        {"Up", nullptr, "up", false},    {"Piece", nullptr, "First", false},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(c.name);
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        if (c.tag) go->AddComponent<PositionProperty>()->tag = c.tag;
        EXPECT_EQ(DragController::CheckDetection(c.side, collider), c.answers) << c.name << " / " << c.side;
    }
}

TEST_F(Drag, DropTestTakesTheFirstMatchingColliderUnderThePoint) {
    // Both places cover x 1.25 to 2.75, so the point at 2.3 hits the two of them and the test has
    // to pass over Left, which was created first.
    Place("Left", {2, 0, 0});
    engine::GameObject* right = Place("Right", {2, 0, 0});
    engine.StepFrame();
    engine::RaycastHit2D hit;
    ASSERT_TRUE(DragController::RaycastDetect("Right", {2.3f, 0.2f, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_FALSE(DragController::RaycastDetect("Right", {-2, 0, 0}, hit));
    // A miss clears the result left over from the previous call.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(Drag, FollowStepCatchesUpByTenTimesTheFrameTime) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    engine.TouchDown(0, Screen(engine::Vector3{5, 0, 0}));
    // A frame of 0.1 seconds times ten gives a full step, so the piece lands on the finger at
    // once.
    engine.StepFrame(0.1f);
    DragController::FollowTouchOffset(piece->transform(), 0);
    EXPECT_NEAR(piece->transform()->position().x, 5.0f, 1e-3f);

    piece->transform()->SetPosition({0, 0, 3});
    // Here the step is 0.016 * 10 = 0.16 of the 5 units, which is 0.8. The z of 3 is set to 0 as
    // well.
    engine.StepFrame(0.016f);
    DragController::FollowTouchOffset(piece->transform(), 0);
    EXPECT_NEAR(piece->transform()->position().x, 0.8f, 1e-3f);
    EXPECT_EQ(piece->transform()->position().z, 0.0f);
    engine.TouchUp(0, Screen(engine::Vector3{5, 0, 0}));
}

TEST_F(Drag, APointerBeyondTheTouchesReadsAsTheBottomLeftCorner) {
    const engine::Vector2 corner = DragController::GetTouchWorldPosition(0);
    // Pixel (0, 0) in world units: 640 / 72 is about 8.89 to the left and 5 down.
    EXPECT_NEAR(corner.x, -640.0f / kPixelsPerUnit, 1e-3f);
    EXPECT_NEAR(corner.y, -5.0f, 1e-3f);
    engine.TouchDown(0, Screen(engine::Vector3{1, 1, 0}));
    engine.StepFrame();
    EXPECT_NEAR(DragController::GetTouchWorldPosition(0).x, 1.0f, 1e-3f);
    // Negative indices and those past the last touch fall back to the corner too, even while a
    // finger is down.
    EXPECT_NEAR(DragController::GetTouchWorldPosition(-1).x, corner.x, 1e-3f);
    EXPECT_NEAR(DragController::GetTouchWorldPosition(1).x, corner.x, 1e-3f);
    EXPECT_NEAR(DragController::cameraBorder.x, 640.0f / kPixelsPerUnit, 1e-3f);
}

TEST_F(Drag, FingerLoopsFromTheObjectToTheEndUntilStopped) {
    MakeHub();
    StartHub();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({-2, 1, 0});
    TutorialDrag::instance->PlayFingerAnimation(target->transform());
    // The finger waits about two seconds before it shows, so it is still transparent at 1.9 and
    // looping at 2.05.
    engine.StepSeconds(1.9f);
    EXPECT_EQ(fingerSprite->color.a, 0.0f);
    engine.StepSeconds(0.15f);
    EXPECT_TRUE(TutorialDrag::instance->looping());
    const engine::Vector3 start = TutorialDrag::instance->finger->position();
    EXPECT_NEAR(start.x, -1.0f, 0.05f);  // target + beginOffset
    EXPECT_NEAR(start.y, 0.0f, 0.05f);
    // Carries the loop on until the finger rests at the end point (4, 0), still visible.
    engine.StepSeconds(0.3f + 0.5f + 0.5f + 1.5f);
    EXPECT_NEAR(TutorialDrag::instance->finger->position().x, 4.0f, 0.05f);
    EXPECT_GT(fingerSprite->color.a, 0.5f);
    TutorialDrag::instance->StopFingerTutorial();
    engine.StepSeconds(0.4f);
    EXPECT_FALSE(TutorialDrag::instance->looping());
    EXPECT_EQ(fingerSprite->color.a, 0.0f);
}

TEST_F(Drag, FingerStaysHiddenWhenPassedOrStoppedEarly) {
    MakeHub();
    ChangeGames* hub = StartHub();
    engine::GameObject* target = engine::GameObject::Create("Target");
    TutorialDrag::instance->PlayFingerAnimation(target->transform());
    engine.StepSeconds(1.0f);
    // Stopping after one second has to cancel the wait itself, or the finger would appear during
    // the next three.
    TutorialDrag::instance->StopFingerTutorial();
    engine.StepSeconds(3.0f);
    EXPECT_FALSE(TutorialDrag::instance->looping());
    EXPECT_EQ(fingerSprite->color.a, 0.0f);

    // Set on the running hub, not in the stored preferences: PlayFingerAnimation then does not
    // even begin to wait.
    hub->isPassTutorial = true;
    TutorialDrag::instance->PlayFingerAnimation(target->transform());
    EXPECT_FALSE(TutorialDrag::instance->waiting());
    engine.StepSeconds(3.0f);
    EXPECT_EQ(fingerSprite->color.a, 0.0f);
}

TEST_F(Drag, PoolReusesTheOldestCopy) {
    engine::GameObject* effect = engine::GameObject::CreateTemplate("Puff");
    engine::GameObject* host = engine::GameObject::Create("Pools");
    // The host stays inactive until the pool entry is in place, so that the component wakes with
    // its settings filled in.
    host->SetActive(false);
    auto* pool = host->AddComponent<PoolObject>();
    pool->pools.push_back({"paste", effect, 3});
    host->SetActive(true);
    std::vector<engine::GameObject*> shown;
    // Four requests to a pool of three: the fourth gets the first copy back, moved to x 3.
    for (int i = 0; i < 4; ++i) shown.push_back(pool->SpawnObject("paste", {static_cast<float>(i), 0, 0}));
    EXPECT_EQ(shown[3], shown[0]);
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_TRUE(shown[0]->activeSelf());
    EXPECT_EQ(shown[0]->transform()->position().x, 3.0f);
    EXPECT_EQ(shown[0]->transform()->parent()->gameObject()->name, "pasteParent");
    // An unknown pool name yields null and no object.
    EXPECT_EQ(pool->SpawnObject("none", {}), nullptr);
}

} // namespace
} // namespace minigames::test
