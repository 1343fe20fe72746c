/*
 * Builds a hub game in which vehicles are dragged to the sky or the sea. BuildTransport lays out
 * the sea, the two drop areas and the ring, then makes the vehicles of kVehicles with MakeVehicle
 * and adds to each a DraggableObject that names its area and its lane. ObjectsController reaches
 * them through the holder object they are children of. One more boat is made by the same function
 * but handed to AnimateEnabledObjects, as scenery that is not dragged. The hub runs the builder
 * once the label has been registered.
 */
#include "content/games/transport/TransportContent.h"

#include "content/kit/Art.h"
#include "content/minigames/MinigamesHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "src/minigames/transport/AnimateCircle.h"
#include "src/minigames/transport/AnimateEnabledObjects.h"
#include "src/minigames/transport/CategorySoundsController.h"
#include "src/minigames/transport/MoveTransport.h"
#include "src/minigames/transport/ObjectsController.h"

namespace playroom::content {

namespace {

using namespace minigames;
using engine::GameObject;

// The sky lane is the drop area "Left", the sea lane "Right".
constexpr float kSkyY = 2.4f;
constexpr float kSeaY = -2.9f;

// The two flags are independent: air picks the lane, the drop area and the paste tween, while
// toRight picks the travel direction and the way the picture faces. Helicopter travels left and
// Plane travels right, yet both belong to the area named Left because both are airborne.
struct Vehicle {
    const char* name;
    bool air;
    bool toRight;
    engine::Color body;
};

const Vehicle kVehicles[] = {
    {"Plane", true, true, {0.95f, 0.35f, 0.30f, 1}},
    {"Helicopter", true, false, {0.30f, 0.55f, 0.95f, 1}},
    {"Boat", false, true, {0.98f, 0.75f, 0.20f, 1}},
    {"Ship", false, false, {0.55f, 0.40f, 0.80f, 1}},
};

// A vehicle: its object holds the collider, its frame bobs on water, its picture is drawn.
GameObject* MakeVehicle(const Vehicle& v, engine::Transform* parent, GameObject** waveOut) {
    GameObject* go = GameObject::Create(v.name, parent);
    go->tag = "Transport";
    go->AddComponent<engine::SortingGroup>()->sortingOrder = 20;
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1.8f, 1.4f});
    // Three levels keep movements apart: the outer object carries the collider and the drive, the
    // frame is the point given to MoveTransport, and the picture holds the drawn parts.
    GameObject* frame = GameObject::Create("Frame", go->transform());
    GameObject* picture = GameObject::Create("Picture", frame->transform());
    Picture("Body", picture->transform(), "minigames/block", v.body, {0, 0, 0}, 1.6f, 20)
        ->transform()
        ->SetLocalScale({1, 0.55f, 1});
    // The wing or sail sits towards the back and the window towards the front: at x -0.2 and 0.45
    // for a vehicle going right, mirrored for one going left.
    Picture(v.air ? "Wing" : "Sail", picture->transform(), "minigames/triangle", {1, 1, 1, 1},
            {v.toRight ? -0.2f : 0.2f, 0.5f, 0}, 0.9f, 21);
    Picture("Window", picture->transform(), "minigames/disc", {0.75f, 0.9f, 1, 1}, {v.toRight ? 0.45f : -0.45f, 0.05f, 0},
            0.35f, 22);
    GameObject* wave = nullptr;
    if (!v.air) {
        // The wave hangs on the vehicle and not on the frame, so moving the frame leaves it in
        // place. It starts hidden, and for air vehicles the pointer stays null.
        wave = Picture("Wave", go->transform(), "minigames/disc", {0.85f, 0.95f, 1, 0.8f}, {0, -0.55f, 0}, 1.6f, 19)
                   ->gameObject();
        wave->transform()->SetLocalScale({1, 0.25f, 1});
        wave->SetActive(false);
    }
    auto* drive = go->AddComponent<MoveTransport>();
    drive->typeTransport = v.air ? MoveTransport::TypeTransport::Air : MoveTransport::TypeTransport::Water;
    drive->directionMove = v.toRight ? MoveTransport::DirectionMove::Right : MoveTransport::DirectionMove::Left;
    drive->durationMove = 9.0f;
    drive->maxRandomDuration = 3.0f;
    drive->point = frame->transform();
    drive->wave = wave;
    if (waveOut) *waveOut = wave;
    return go;
}

void BuildTransport(const HubGameContext& context) {
    engine::Transform* root = context.root;
    Picture("Sea", root, "minigames/block", {0.25f, 0.55f, 0.90f, 0.85f}, {0, -3.4f, 10}, 1.0f, -15)
        ->transform()
        ->SetLocalScale({19, 3.4f, 1});
    // The colliders take these sizes exactly, so the sky area covers y 1.1 to 3.7 and the sea area
    // y -4.1 to -1.7, leaving a free band between them for the ring.
    DropPlace("Left", context, {0, kSkyY, 0}, {17.5f, 2.6f}, false, "minigames/block");
    DropPlace("Right", context, {0, kSeaY, 0}, {17.5f, 2.4f}, false, "minigames/block");
    GameObject* circle = Picture("Circle", root, "minigames/ring", {1, 1, 1, 0.9f}, {0, 0, 1}, 3.0f, 5)->gameObject();
    circle->AddComponent<AnimateCircle>();

    auto* controller = root->gameObject()->AddComponent<ObjectsController>();
    GameObject* holder = GameObject::Create("Vehicles", root);
    controller->draggableObjects = holder->transform();
    for (const Vehicle& v : kVehicles) {
        GameObject* go = MakeVehicle(v, holder->transform(), nullptr);
        GameObject* lane = GameObject::Create(std::string(v.name) + "Lane", root);
        // The lane is a separate object under the root, so the fixed position does not move along
        // with the vehicle that refers to it.
        lane->transform()->SetLocalPosition({0, v.air ? kSkyY : kSeaY, 0});
        auto* drag = go->AddComponent<DraggableObject>();
        drag->fixedPosition = lane->transform();
        drag->scaleInSelector = 1.4f;
        drag->dragSide = v.air ? DragController::DragSide::Left : DragController::DragSide::Right;
        drag->pasteTweenType = v.air ? DragController::PasteTweenType::Move : DragController::PasteTweenType::Jump;
        // Hidden only after its components are wired; nothing further down in this builder turns
        // it on again.
        go->SetActive(false);
    }
    // A sailing boat already on the sea when the game starts.
    GameObject* standing = GameObject::Create("Standing", root);
    // Kept out of kVehicles and parented to its own object, so it does not appear among the
    // children of the draggable holder.
    const Vehicle sailer{"Sailer", false, true, {0.2f, 0.75f, 0.55f, 1}};
    GameObject* boat = MakeVehicle(sailer, standing->transform(), nullptr);
    // Half a unit below the middle of the sea lane, at y -3.4.
    boat->transform()->SetLocalPosition({-6.0f, kSeaY - 0.5f, 0});
    // MakeVehicle adds a collider to whatever it makes; this boat has no DraggableObject, so its
    // collider is switched off.
    boat->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    auto* enabled = standing->AddComponent<AnimateEnabledObjects>();
    enabled->moveTransports.emplace_back(boat->GetComponent<MoveTransport>());
    controller->animateEnabledObjects = enabled;

    GameObject* sounds = GameObject::Create("Sounds", root);
    auto* category = sounds->AddComponent<CategorySoundsController>();
    category->backGround = Source("Music", sounds->transform(), GameMusic(context.label), 0.6f, true);
    category->rightSound = Source("Right", sounds->transform(), Art::Clip("sounds/pop"));
    category->wrongSound = Source("Wrong", sounds->transform(), Art::Clip("sounds/whoosh"));
    category->lastSound = Source("Last", sounds->transform(), GameMusic(context.label));
    // Source() turns playOnAwake off, so this has to come after the source is made.
    category->backGround->playOnAwake = true;
}

} // namespace

void RegisterTransportContent(const games::GameEntry& game) {
    AddHubGame(game.label, BuildTransport);
    RegisterHubScene(game);
}

} // namespace playroom::content
