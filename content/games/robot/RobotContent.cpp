/*
 * Builds the robot puzzle's scene in code and registers it with the small-games hub. Static tables
 * hold the body parts, spawn points, decorations and decoration slots, and BuildRobot turns them
 * into objects under the hub's root, wiring components together by pointer as it goes. Order
 * matters where a later step uses earlier objects: outlines come before the pieces that refer to
 * them, slots before decorations, and the show before its buttons. Several rows are picked by
 * index, so the order of the tables is part of their meaning.
 */
#include "content/games/robot/RobotContent.h"

#include "content/kit/Art.h"
#include "content/kit/UiKit.h"
#include "content/minigames/MinigamesHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingGroup.h"
#include "src/minigames/drag/PositionProperty.h"
#include "src/minigames/robot/AttachmentViewport.h"
#include "src/minigames/robot/AttachmentsController.h"
#include "src/minigames/robot/BackgroundSwitcher.h"
#include "src/minigames/robot/ContainerAttachments.h"
#include "src/minigames/robot/PuzzleController.h"
#include "src/minigames/robot/PuzzleSetParentDrag.h"
#include "src/minigames/robot/PuzzleSoundController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"
#include "src/minigames/robot/ShowScene.h"

namespace playroom::content {

namespace {

using namespace minigames;
using engine::GameObject;

// The robot's centre line. Parts, slots, the show's collider and its star are placed relative to
// it, but the spawn points and the tutorial's two button points are plain numbers and do not
// follow it.
constexpr float kRobotX = -2.0f;

// One row yields two objects with the same art, place and size: a faint outline to aim at and the
// piece to drag. `name` is also the tag that pairs them.
struct Part {
    const char* name;
    const char* art;
    engine::Vector3 at;
    engine::Vector2 size;
    float tilt;
};

// Row order matters: row 0 gets the eyes and the tutorial's head position, and row 2 is the leg
// the tutorial aims at.
const Part kParts[] = {
    {"Head", "minigames/block", {kRobotX, 1.9f, 0}, {1.6f, 1.3f}, 12},
    {"Body", "minigames/block", {kRobotX, 0.2f, 0}, {2.2f, 2.0f}, -10},
    {"LeftLeg", "minigames/block", {kRobotX - 0.6f, -1.8f, 0}, {0.7f, 1.6f}, 18},
    {"RightLeg", "minigames/block", {kRobotX + 0.6f, -1.8f, 0}, {0.7f, 1.6f}, -18},
};
// Five points for four parts. The tutorial takes the second one, (-7.2, -2.4), by its index, so
// reordering them moves the finger's start.
const engine::Vector3 kSpawns[] = {{-7.2f, 2.6f, 0}, {-7.2f, -2.4f, 0}, {2.6f, 2.6f, 0}, {2.6f, -2.6f, 0}, {-7.2f, 0.1f, 0}};

struct Decoration {
    const char* name;
    const char* art;
    engine::Color colour;
    // Indexes kSlots without a range check, so it must stay within 0 to 2.
    int slot;  // 0 head, 1 chest, 2 hand
    float size;
};

// Two decorations share each slot. Row order also sets the height of their cells in the list.
const Decoration kDecorations[] = {
    {"Cap", "minigames/triangle", {0.95f, 0.35f, 0.35f, 1}, 0, 1.1f},
    {"Crown", "minigames/star", {1.0f, 0.85f, 0.2f, 1}, 0, 1.1f},
    {"Badge", "minigames/disc", {0.3f, 0.8f, 0.5f, 1}, 1, 0.8f},
    {"Medal", "minigames/star", {0.6f, 0.5f, 0.95f, 1}, 1, 0.8f},
    {"Balloon", "minigames/disc", {0.95f, 0.45f, 0.75f, 1}, 2, 0.9f},
    {"Flag", "minigames/triangle", {0.35f, 0.65f, 0.98f, 1}, 2, 0.9f},
};
// Order must match Decoration::slot. The hand slot works out at x = -2.0 + 1.7 = -0.3.
const engine::Vector3 kSlots[] = {{kRobotX, 2.95f, 0}, {kRobotX, 0.3f, 0}, {kRobotX + 1.7f, 0.4f, 0}};

// Builds the controller on first use and returns the same one afterwards; if the kept reference
// has gone null, it builds another. The robot and the show director both use it.
engine::AnimatorController* ShowController() {
    static engine::Ref<engine::AnimatorController> kept;
    if (engine::AnimatorController* c = kept.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    engine::AnimatorState show;
    show.name = "Show";
    show.length = 1.0f;
    // The first entry spells out std::pair to fix the element type, and the bare braces after it
    // convert to that. The calls are stored as strings, so the compiler will not notice when a
    // handler is renamed.
    for (auto [time, call] : {std::pair{0.1f, "HideAttachments"}, {0.2f, "SwitchBackground"}, {0.3f, "PlayAnimation"}}) {
        engine::AnimationEvent e;
        e.time = time;
        e.functionName = call;
        show.events.push_back(e);
    }
    // Both states are copied here, and the layer is copied on the next line, so events must be
    // added before this point.
    layer.states = {idle, show};
    controller->layers.push_back(layer);
    // Keeps the controller alive across scene changes, so the static reference still finds it on
    // the next build.
    engine::DontDestroyOnLoad(controller);
    kept = controller;
    return controller;
}

void BuildRobot(const HubGameContext& context) {
    engine::Transform* root = context.root;
    GameObject* backgrounds = GameObject::Create("Backgrounds", root);
    // Picture takes a single scale, so the uneven width and height are set afterwards.
    Picture("Workshop", backgrounds->transform(), "minigames/block", {0.55f, 0.78f, 0.80f, 1}, {0, 0, 15}, 1.0f, -19)
        ->transform()
        ->SetLocalScale({19, 11, 1});
    GameObject* stage =
        Picture("Stage", backgrounds->transform(), "minigames/block", {0.25f, 0.20f, 0.45f, 1}, {0, 0, 15}, 1.0f, -19)
            ->gameObject();
    stage->transform()->SetLocalScale({19, 11, 1});
    // Both backdrops have the same place, size and sorting order, so one of them has to start
    // inactive.
    stage->SetActive(false);
    backgrounds->AddComponent<BackgroundSwitcher>();

    auto* puzzle = root->gameObject()->AddComponent<PuzzleController>();
    GameObject* targets = GameObject::Create("Places", root);
    GameObject* pieces = GameObject::Create("Pieces", root);
    GameObject* spawns = GameObject::Create("Spawns", root);
    puzzle->targetPoints = targets->transform();
    puzzle->stackObjects = pieces->transform();
    puzzle->spawnPoints = spawns->transform();
    // The points all carry the same name and are told apart by child index, which follows kSpawns.
    for (const engine::Vector3& at : kSpawns) GameObject::Create("Spawn", spawns->transform())->transform()->SetLocalPosition(at);

    // Filled in kParts order, so outlines[i] belongs to kParts[i]; the next loop depends on that.
    std::vector<engine::SpriteRenderer*> outlines;
    for (const Part& part : kParts) {
        engine::SpriteRenderer* outline =
            Picture(std::string(part.name) + "Place", targets->transform(), part.art, {1, 1, 1, 0.5f}, part.at, 1.0f, 2);
        outline->transform()->SetLocalScale({part.size.x, part.size.y, 1});
        outline->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        // The same string goes into the matching piece's tagObject below.
        outline->gameObject()->AddComponent<PositionProperty>()->tag = part.name;
        outline->gameObject()->SetActive(false);
        outlines.push_back(outline);
    }
    const engine::Color metal{0.72f, 0.76f, 0.84f, 1};
    // A separate loop, because a piece refers to the outlines of all the parts and they must exist
    // first.
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& part = kParts[i];
        engine::SpriteRenderer* sprite = Picture(part.name, pieces->transform(), part.art, metal, part.at, 1.0f, 20);
        sprite->transform()->SetLocalScale({part.size.x, part.size.y, 1});
        GameObject* go = sprite->gameObject();
        go->AddComponent<engine::SortingGroup>()->sortingOrder = 20;
        go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        if (i == 0) {  // the head's eyes travel with it
            // These offsets are in the head's scaled space: 0.22 times the head's 1.6 width puts
            // an eye about 0.35 from the centre. The eyes' order of 21 sets them above the head's
            // 20.
            for (float x : {-0.22f, 0.22f})
                Picture("Eye", go->transform(), "minigames/disc", {0.2f, 0.8f, 1, 1}, {x, 0.05f, 0}, 0.2f, 21);
        }
        go->AddComponent<PuzzleSetParentDrag>();
        auto* drag = go->AddComponent<DragPuzzleObjects>();
        drag->tagObject = part.name;
        drag->magnificationFactor = 0.75f;
        drag->previewAngleZ = part.tilt;
        drag->targetPointSprite = outlines[i];
        // The piece's own outline is its target and the other three are the false ones. For Body,
        // i = 1, these are outlines 0, 2 and 3.
        for (size_t j = 0; j < outlines.size(); ++j)
            if (j != i) drag->falsePointSprites.emplace_back(outlines[j]);
    }
    auto* robotAnimator = GameObject::Create("Robot", root)->AddComponent<engine::Animator>();
    robotAnimator->SetRuntimeAnimatorController(ShowController());
    puzzle->targetAnimator = robotAnimator;

    // The robot's drop area for attachments is the show's own collider.
    GameObject* showObject = GameObject::Create("Puzzles", root);
    // Centred on (-1.6, 0.6), the 4.4 by 5.2 box spans x from -3.8 to 0.6 and y from -2.0 to 3.2,
    // which takes in all three slots. Check this again when moving a slot.
    showObject->transform()->SetLocalPosition({kRobotX + 0.4f, 0.6f, 0.5f});
    showObject->AddComponent<engine::BoxCollider2D>()->SetSize({4.4f, 5.2f});
    auto* show = showObject->AddComponent<ShowScene>();
    // Order 5 puts the star above the outlines at 2 and below the pieces at 20.
    show->yellowStar =
        Picture("YellowStar", root, "minigames/star", {1, 0.9f, 0.2f, 0.9f}, {kRobotX, 0.4f, -0.5f}, 6.0f, 5)->gameObject();
    show->yellowStar->SetActive(false);

    // Keeps kSlots order, so a decoration's slot number can index it directly.
    std::vector<ContainerAttachments*> slots;
    for (const engine::Vector3& at : kSlots) {
        GameObject* slot = GameObject::Create("Slot", root);
        slot->transform()->SetLocalPosition(at);
        slots.push_back(slot->AddComponent<ContainerAttachments>());
    }
    GameObject* bar = GameObject::Create("AttachmentBar", root);
    // The bar starts at the same x as hiddenX below; change the two together.
    bar->transform()->SetLocalPosition({10.5f, 0, 0});
    auto* viewport = bar->AddComponent<AttachmentViewport>();
    viewport->shownX = 6.9f;
    viewport->wideShownX = 6.2f;
    viewport->hiddenX = 10.5f;
    Picture("Panel", bar->transform(), "minigames/block", {1, 1, 1, 0.6f}, {0, -0.6f, 1}, 1.0f, 30)
        ->transform()
        ->SetLocalScale({2.2f, 8.8f, 1});
    GameObject* list = GameObject::Create("List", bar->transform());
    viewport->scrollContent = list->transform();
    viewport->scrollLength = 2.0f;
    GameObject* owner = GameObject::Create("Attachments", root);
    auto* attachments = owner->AddComponent<AttachmentsController>();
    attachments->viewport = list->transform();
    for (size_t i = 0; i < std::size(kDecorations); ++i) {
        const Decoration& d = kDecorations[i];
        // Cells are created under Attachments and not under the bar's List, which the controller
        // holds as its viewport.
        GameObject* cell = GameObject::Create(std::string(d.name) + "Cell", owner->transform());
        // Rows step down by 1.45: the first cell sits at 3.2 and the sixth at 3.2 - 7.25 = -4.05.
        cell->transform()->SetLocalPosition({0, 3.2f - 1.45f * static_cast<float>(i), 0});
        engine::SpriteRenderer* back = Picture("Back", cell->transform(), "minigames/ring", {1, 1, 1, 0.8f}, {0, 0, 0.1f}, 1.3f, 31);
        engine::SpriteRenderer* sprite = Picture(d.name, cell->transform(), d.art, d.colour, {0, 0, 0}, d.size, 60);
        GameObject* go = sprite->gameObject();
        go->AddComponent<engine::SortingGroup>()->sortingOrder = 60;
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({1, 1});
        // The collider starts disabled, separately from the inactive objects, so activating the
        // decoration does not by itself make it touchable.
        collider->SetEnabled(false);
        auto* drag = go->AddComponent<DragAttachments>();
        drag->containerAttachments = slots[static_cast<size_t>(d.slot)];
        drag->background = back->transform();
        drag->scaleInChoose = 0.1f;
        // The decoration and its cell are switched off separately. Activating the cell alone shows
        // the ring without the decoration.
        go->SetActive(false);
        cell->SetActive(false);
    }
    puzzle->attachmentsController = attachments;
    puzzle->playClip = GameMusic(context.label);

    GameObject* director = GameObject::Create("ShowDirector", root);
    // A second Animator on the shared controller. Playback belongs to the Animator, so playing
    // Show here leaves the robot's own Animator alone.
    auto* showAnimator = director->AddComponent<engine::Animator>();
    showAnimator->SetRuntimeAnimatorController(ShowController());
    director->AddComponent<SwitchToShow>();

    engine::Canvas* canvas = MakeCanvas("RobotButtons", 15, root);
    // The button callbacks capture these references by value and test them when pressed, so a
    // press after the show is gone does nothing.
    engine::Ref<ShowScene> showRef(show);
    engine::Ref<engine::Animator> directorRef(showAnimator);
    // ToShow runs before the director starts. Passing 0.0f plays Show from its beginning, so its
    // timed events are ahead of it again.
    engine::Button* apply = MakeButton("Apply", canvas->transform(), {{1, 0.5f}, {0, -170}, {180, 120}}, "ui/button",
                                       {0.2f, 0.75f, 0.3f, 1}, [showRef, directorRef] {
                                           if (ShowScene* s = showRef.get()) s->ToShow();
                                           if (engine::Animator* a = directorRef.get()) a->Play("Show", 0, 0.0f);
                                       });
    // The icon ignores raycasts, leaving presses over it to the button beneath.
    MakeImage("Icon", apply->transform(), {{0.5f, 0.5f}, {0, 0}, {72, 72}}, "ui/icon_play")->raycastTarget = false;
    engine::Button* next = MakeButton("Next", canvas->transform(), {{0.5f, 0.2f}, {0, 350}, {200, 120}}, "ui/button",
                                      {0.98f, 0.66f, 0.16f, 1}, [showRef] {
                                          if (ShowScene* s = showRef.get()) s->SwitchNextScene();
                                      });
    MakeImage("Icon", next->transform(), {{0.5f, 0.5f}, {0, 0}, {72, 72}}, "ui/icon_play")->raycastTarget = false;
    // The cast is unchecked and relies on the button's transform being a RectTransform.
    show->buttonAnimatePuzzle = static_cast<engine::RectTransform*>(apply->transform());
    show->nextButton = static_cast<engine::RectTransform*>(next->transform());
    apply->gameObject()->SetActive(false);
    next->gameObject()->SetActive(false);

    // Alpha 0 makes the finger invisible at first, and order 400 puts it above the other pictures
    // built here.
    engine::SpriteRenderer* finger = Picture("RobotFinger", root, "minigames/finger", {1, 1, 1, 0}, {0, 0, -2}, 1.4f, 400);
    auto* tutorial = finger->gameObject()->AddComponent<PuzzleTurtorial>();
    tutorial->fingerSprite = finger;
    tutorial->legPosition = spawns->transform()->GetChild(1);
    // The left leg's place, (-2.6, -1.8). The head target below is one unit above the head's
    // centre, at (-2.0, 2.9), close to the head slot.
    tutorial->targetLegPos = {kParts[2].at.x, kParts[2].at.y};
    tutorial->attachmentPos = list->transform();
    tutorial->headPosition = {kParts[0].at.x, kParts[0].at.y + 1.0f};
    // The buttons live on the canvas, so the tutorial gets empty scene objects as positions for
    // them. They are set by hand and need moving when the button layout changes.
    GameObject* applyPoint = GameObject::Create("ApplyPoint", root);
    applyPoint->transform()->SetLocalPosition({1.9f, -2.4f, 0});
    GameObject* nextPoint = GameObject::Create("NextPoint", root);
    nextPoint->transform()->SetLocalPosition({0.2f, -3.2f, 0});
    tutorial->applyButtonPos = applyPoint->transform();
    tutorial->nextButtonPos = nextPoint->transform();

    GameObject* sounds = GameObject::Create("Sounds", root);
    auto* player = sounds->AddComponent<PuzzleSoundController>();
    // The same track lookup as puzzle->playClip above, so both follow the label.
    player->collectMusic = Source("Collect", sounds->transform(), GameMusic(context.label), 0.0f, true);
    player->playSoundBackground = Source("Show", sounds->transform(), nullptr, 1.0f, true);
    player->wrongSound = Source("Wrong", sounds->transform(), Art::Clip("sounds/whoosh"));
    player->applySound = Source("Apply", sounds->transform(), Art::Clip("sounds/click"));
    player->nextSceneSound = Source("Next", sounds->transform(), Art::Clip("sounds/click"));
    player->upgradeSound = Source("Upgrade", sounds->transform(), Art::Clip("sounds/pop"));
    player->puzzleSound = Source("Puzzle", sounds->transform(), Art::Clip("sounds/pop"));
}

} // namespace

// Hands BuildRobot to the hub as a callback under the label; nothing is built during this call.
void RegisterRobotContent(const games::GameEntry& game) {
    AddHubGame(game.label, BuildRobot);
    RegisterHubScene(game);
}

} // namespace playroom::content
