/*
 * A robot puzzle is played from assembling its parts, through decorating it with hats, to the show
 * and the finale. Build makes places, spawn points and pieces that share one index, then the hats,
 * the show buttons and the tutorial finger, and starts the hub once they are wired together. The
 * main test follows the whole path in order, since the bar with the hats appears after the last
 * piece is placed and the show comes after that. The others cover a wrong drop, the finger's
 * condition and a reset.
 */
#include "src/minigames/robot/AttachmentViewport.h"
#include "src/minigames/robot/AttachmentsController.h"
#include "src/minigames/robot/ContainerAttachments.h"
#include "src/minigames/robot/PuzzleController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"
#include "src/minigames/robot/ShowScene.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

// These names serve both as the place names and as the pieces' tagObject, so piece i belongs to
// place i.
const char* kParts[3] = {"Leg", "Body", "Head"};

class RobotGame : public GameTest {
protected:
    PuzzleController* Build(int index = 0) {
        MakeHub();
        // Inactive games put in front of the robot make it game number `index` of the hub.
        // Build(1) therefore makes it the second game.
        for (int i = 0; i < index; ++i) {
            engine::GameObject* other = engine::GameObject::Create("Other", hubObject->transform());
            other->AddComponent<SceneController>();
            other->SetActive(false);
        }
        engine::GameObject* root = engine::GameObject::Create("robot", hubObject->transform());
        auto* puzzle = root->AddComponent<PuzzleController>();
        engine::GameObject* targets = engine::GameObject::Create("Targets", root->transform());
        engine::GameObject* stack = engine::GameObject::Create("Pieces", root->transform());
        engine::GameObject* spawns = engine::GameObject::Create("Spawns", root->transform());
        puzzle->targetPoints = targets->transform();
        puzzle->stackObjects = stack->transform();
        puzzle->spawnPoints = spawns->transform();
        std::vector<engine::SpriteRenderer*> outlines;
        // The places come before the pieces because each piece stores pointers to the outline
        // sprites made here. Places stand at x -1 with y -2, 0 and 2, spawn points at x 4 with y
        // -3, 0 and 3.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* place = Place(kParts[i], {-1.0f, -2.0f + 2.0f * i, 0}, targets->transform());
            outlines.push_back(place->AddComponent<engine::SpriteRenderer>());
            place->SetActive(true);
            engine::GameObject* spawn = engine::GameObject::Create("Spawn", spawns->transform());
            spawn->transform()->SetPosition({4.0f, -3.0f + 3.0f * i, 0});
        }
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* piece = engine::GameObject::Create(kParts[i], stack->transform());
            // Each piece is built on its own place at x -1. The tests find it at x 4 after the
            // start, so moving it to a spawn point is the puzzle's work.
            piece->transform()->SetPosition({-1.0f, -2.0f + 2.0f * i, 0});
            piece->AddComponent<engine::SpriteRenderer>();
            piece->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
            auto* drag = piece->AddComponent<DragPuzzleObjects>();
            drag->tagObject = kParts[i];
            // The wrong drop test expects this tilt again once the piece is back at its spawn
            // point.
            drag->previewAngleZ = 15;
            drag->targetPointSprite = outlines[static_cast<size_t>(i)];
            // The other two outlines count as false targets: for the leg, i = 0, these are the
            // body and the head.
            for (int j = 0; j < 3; ++j)
                if (j != i) drag->falsePointSprites.emplace_back(outlines[static_cast<size_t>(j)]);
        }
        // The robot's drop area for attachments, and its hat slot.
        Place("Puzzles", {-1, 2, 0}, root->transform(), {2, 2})->GetComponent<PositionProperty>()->tag = "Puzzles";
        engine::GameObject* slotObject = engine::GameObject::Create("HatSlot", root->transform());
        slotObject->transform()->SetPosition({-1, 3, 0});
        slot = slotObject->AddComponent<ContainerAttachments>();

        engine::GameObject* bar = engine::GameObject::Create("Bar", root->transform());
        // The bar's local x equals its shownX, so it is built in the position where it should be
        // seen.
        bar->transform()->SetLocalPosition({6, 0, 0});
        bar->AddComponent<AttachmentViewport>()->shownX = 6;
        engine::GameObject* list = engine::GameObject::Create("List", bar->transform());
        engine::GameObject* owner = engine::GameObject::Create("Attachments", root->transform());
        attachments = owner->AddComponent<AttachmentsController>();
        attachments->viewport = list->transform();
        // Both hats point at the same slot, which lets a test check that the second one pushes out
        // the first. Their cells stand at y 1.5 and -1.5 under the attachments object.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* cell = engine::GameObject::Create("Cell" + std::to_string(i), owner->transform());
            cell->transform()->SetLocalPosition({0, 1.5f - 3.0f * i, 0});
            engine::GameObject* hat = engine::GameObject::Create("Hat" + std::to_string(i), cell->transform());
            hat->AddComponent<engine::SpriteRenderer>();
            hat->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
            auto* drag = hat->AddComponent<DragAttachments>();
            drag->containerAttachments = slot;
            hat->SetActive(false);
            cell->SetActive(false);
        }
        puzzle->attachmentsController = attachments;
        engine::GameObject* showObject = engine::GameObject::Create("Show", root->transform());
        showObject->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);
        show = showObject->AddComponent<ShowScene>();
        // The object is created with a RectTransform as its transform, which is what makes this
        // static_cast valid.
        show->buttonAnimatePuzzle = static_cast<engine::RectTransform*>(
            engine::GameObject::CreateWith<engine::RectTransform>("Apply")->transform());
        show->nextButton = static_cast<engine::RectTransform*>(
            engine::GameObject::CreateWith<engine::RectTransform>("Next")->transform());
        robot = root->AddComponent<engine::Animator>();
        puzzle->targetAnimator = robot;

        engine::GameObject* finger = engine::GameObject::Create("RobotFinger");
        auto* tutorial = finger->AddComponent<PuzzleTurtorial>();
        robotFinger = finger->AddComponent<engine::SpriteRenderer>();
        // The finger starts fully transparent, so an alpha still at 0 later shows that it was not
        // faded in.
        robotFinger->color = {1, 1, 1, 0};
        tutorial->fingerSprite = robotFinger;
        // The finger's path runs from the first spawn point to (-1, -2), the place of the leg.
        // Both values have to follow if the layout above changes.
        tutorial->legPosition = spawns->transform()->GetChild(0);
        tutorial->targetLegPos = {-1, -2};
        // Starting the hub comes last, after the pointers between the puzzle, attachments, show
        // and tutorial are set.
        hub = StartHub();
        return puzzle;
    }

    // The index is the position in the puzzle's own list, and the tests rely on it matching the
    // order of kParts.
    DragPuzzleObjects* Piece(PuzzleController* puzzle, int i) { return puzzle->listObjects[static_cast<size_t>(i)].get(); }
    // Usable after Build, which sets the attachments pointer.
    DragAttachments* Hat(int i) { return attachments->attachments()[static_cast<size_t>(i)].get(); }

    ChangeGames* hub = nullptr;
    ContainerAttachments* slot = nullptr;
    AttachmentsController* attachments = nullptr;
    ShowScene* show = nullptr;
    engine::Animator* robot = nullptr;
    engine::SpriteRenderer* robotFinger = nullptr;
};

TEST_F(RobotGame, AssembleDecorateShowAndTheFinale) {
    PuzzleController* puzzle = Build();
    // The animator stays off while the robot is being assembled, and the show switches it on
    // further down.
    EXPECT_FALSE(robot->enabled());
    engine.StepSeconds(2.2f);
    EXPECT_TRUE(PuzzleTurtorial::instance->looping());  // the leg finger in the first game
    for (int i = 0; i < 3; ++i) {
        DragPuzzleObjects* piece = Piece(puzzle, i);
        // Checked before each drag, so placing one piece must not have moved the ones that still
        // wait.
        EXPECT_NEAR(piece->transform()->position().x, 4.0f, 1e-3f);  // at a spawn point
        DragTo(piece->transform(), piece->targetWorldPosition());
        EXPECT_TRUE(piece->placed());
    }
    EXPECT_FALSE(PuzzleTurtorial::instance->looping());
    // The last piece shows the bar and the apply button at once.
    EXPECT_TRUE(AttachmentViewport::instance->gameObject()->activeSelf());
    EXPECT_TRUE(show->buttonAnimatePuzzle->gameObject()->activeSelf());
    // The drop counts at once, but the piece needs time to settle: after 0.5 seconds the three
    // stand at y -2, 0 and 2.
    engine.StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Piece(puzzle, i)->transform()->position().y, -2.0f + 2.0f * i, 1e-3f);

    // A tap pastes an attachment; a second one into the same slot sends the first back.
    TapAt(Hat(0)->transform()->position());
    EXPECT_TRUE(Hat(0)->isPasted());
    EXPECT_EQ(slot->held(), Hat(0));
    engine.StepSeconds(0.5f);
    EXPECT_FALSE(Hat(0)->cell()->gameObject()->activeSelf());  // its cell closed
    // No time is stepped between this tap and the checks, so the slot's new content, the first
    // hat's release and its return to its cell must all happen within the tap.
    TapAt(Hat(1)->transform()->position());
    EXPECT_EQ(slot->held(), Hat(1));
    EXPECT_FALSE(Hat(0)->isPasted());
    EXPECT_TRUE(Hat(0)->cell()->gameObject()->activeSelf());
    EXPECT_EQ(Hat(0)->transform()->parent(), Hat(0)->cell());

    show->ToShow();
    EXPECT_TRUE(UserPreferences::Instance()->GetTutorialPass("Hub"));
    EXPECT_FALSE(hub->isPassTutorial);  // the puzzle keeps the hub's flag
    // The relay is given no pointer to the robot or the show, so PlayAnimation has to find them by
    // itself.
    SwitchToShow relay;
    relay.PlayAnimation();
    EXPECT_TRUE(robot->enabled());
    // The next button is due about 6 seconds after the animation starts: still hidden at 5.9,
    // visible at 6.1.
    engine.StepSeconds(5.9f);
    EXPECT_FALSE(show->nextButton->gameObject()->activeSelf());
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(show->nextButton->gameObject()->activeSelf());
    show->SwitchNextScene();
    EXPECT_TRUE(FinalParticlesController::IsPlay);
}

TEST_F(RobotGame, APieceOnAnotherPlaceShakesBackToItsSpawnPoint) {
    PuzzleController* puzzle = Build();
    DragPuzzleObjects* leg = Piece(puzzle, 0);
    // The spawn point is read before the drag and kept as a copy to compare with afterwards.
    const engine::Vector3 spawn = leg->initialPosition();
    // The leg is dropped on the head's place, which is one of its false targets.
    DragTo(leg->transform(), Piece(puzzle, 2)->targetWorldPosition());
    EXPECT_FALSE(leg->placed());
    engine.StepSeconds(0.7f);
    EXPECT_NEAR(leg->transform()->position().x, spawn.x, 1e-3f);
    EXPECT_NEAR(leg->transform()->position().y, spawn.y, 1e-3f);
    EXPECT_NEAR(leg->transform()->eulerAngles().z, 15.0f, 0.1f);
    // A refused piece must not be counted, or the puzzle would be finished with a part still
    // missing.
    EXPECT_EQ(puzzle->pastedPuzzleObjects, 0);
}

TEST_F(RobotGame, NoFingerWhenTheRobotIsNotTheFirstGame) {
    // One inactive game stands in front, so the tutorial is still due but the robot is not the
    // game that starts it.
    Build(1);
    engine.StepSeconds(2.5f);
    EXPECT_FALSE(PuzzleTurtorial::instance->looping());
    EXPECT_EQ(robotFinger->color.a, 0.0f);
}

TEST_F(RobotGame, ResetFreesThePlacesAndPutsTheAttachmentsBack) {
    PuzzleController* puzzle = Build();
    // The hats come into play after the last piece, so the puzzle is completed first and one hat
    // is pasted.
    for (int i = 0; i < 3; ++i) DragTo(Piece(puzzle, i)->transform(), Piece(puzzle, i)->targetWorldPosition());
    TapAt(Hat(0)->transform()->position());
    engine.StepSeconds(0.5f);
    // The checks below describe the state after both calls, the puzzle's reset and the hub's
    // restart event, without saying which of them undid what.
    puzzle->ResetScene();
    ChangeGames::RestartAction.Raise();
    EXPECT_EQ(slot->held(), nullptr);
    EXPECT_FALSE(Hat(0)->isPasted());
    // Build created the cells under this object, so this is the parent they must return to.
    EXPECT_EQ(Hat(0)->cell()->parent(), attachments->transform());
    // The argument true includes inactive places, so one that was switched off cannot escape the
    // check.
    for (auto& place : puzzle->targetPoints->gameObject()->GetComponentsInChildren<PositionProperty>(true))
        EXPECT_FALSE(place->isTaken);
    puzzle->PlayScene();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Piece(puzzle, i)->placed());
}

} // namespace
} // namespace minigames::test
