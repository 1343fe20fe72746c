/*
 * Builds the animal game under the root it is given: scenery, three drop places, three groups of
 * draggable animals, a column of rings and the sound sources. An index from 0 to 2 ties these
 * together, since the heights and names of the homes, the rows of animals and the side on each
 * drag component all use it. BuildAnimals fills the scene controller group by group, and
 * RegisterAnimalsContent hands it to the minigames hub under the game's label instead of calling
 * it.
 */
#include "content/games/animals/AnimalsContent.h"

#include "content/kit/Art.h"
#include "content/minigames/MinigamesHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingGroup.h"
#include "src/minigames/animals/AnimalsSceneController.h"
#include "src/minigames/animals/AnimalsSoundController.h"
#include "src/minigames/animals/PositionSpawnObjects.h"
#include "src/minigames/transport/MoveTransport.h"

namespace playroom::content {

namespace {

using namespace minigames;
using engine::GameObject;

// Homes: birds in the sky, animals on the meadow, fish in the pond.
const float kHomeY[3] = {2.6f, -0.2f, -3.0f};
const char* kHomes[3] = {"Up", "Middle", "Down"};

// There is no height here: an animal takes it from the row of kGroups it stands in, so moving an
// entry to another row changes both its place and its correct home.
struct Animal {
    const char* name;
    const char* art;
    engine::Color colour;
    float x;
    bool flies;
};

const Animal kGroups[3][2] = {
    {{"Bird", "minigames/triangle", {0.95f, 0.45f, 0.35f, 1}, -6.0f, false},
     {"Owl", "minigames/disc", {0.65f, 0.50f, 0.35f, 1}, -2.5f, true}},
    {{"Pig", "minigames/disc", {1.0f, 0.65f, 0.70f, 1}, -6.0f, false},
     {"Cow", "minigames/block", {0.95f, 0.95f, 0.95f, 1}, -2.5f, false}},
    {{"Fish", "minigames/disc", {1.0f, 0.55f, 0.15f, 1}, -6.0f, false},
     {"Crab", "minigames/star", {0.90f, 0.25f, 0.25f, 1}, -2.5f, false}},
};

// All three rings share one controller. It is marked to survive scene loads and remembered in a
// static Ref, so later visits reuse it, and it is built again only if the Ref comes back null.
engine::AnimatorController* CircleController() {
    static engine::Ref<engine::AnimatorController> kept;
    if (engine::AnimatorController* c = kept.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    controller->parameters.push_back({"Hide", engine::AnimatorControllerParameterType::Trigger});
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState idle;
    idle.name = "IdleCircle";
    idle.loop = true;
    engine::AnimatorState hide;
    hide.name = "Hide";
    layer.states = {idle, hide};
    engine::AnimatorTransition toHide;
    toHide.from = "IdleCircle";
    toHide.to = "Hide";
    // The Hide trigger moves a ring from IdleCircle to Hide. No transition leads back, so the
    // state machine itself never returns a ring to idle.
    toHide.conditions.push_back({engine::AnimatorConditionMode::If, "Hide", 0});
    layer.transitions.push_back(toHide);
    controller->layers.push_back(layer);
    engine::DontDestroyOnLoad(controller);
    kept = controller;
    return controller;
}

void BuildAnimals(const HubGameContext& context) {
    engine::Transform* root = context.root;
    Picture("Meadow", root, "minigames/block", {0.45f, 0.78f, 0.35f, 0.8f}, {-2.0f, -0.3f, 10}, 1.0f, -15)
        ->transform()
        ->SetLocalScale({13, 2.6f, 1});
    Picture("Pond", root, "minigames/disc", {0.30f, 0.60f, 0.95f, 0.85f}, {-3.0f, -3.2f, 10}, 1.0f, -15)
        ->transform()
        ->SetLocalScale({10, 2.6f, 1});
    // Places are 2.4 high and their centres 2.8 apart, which leaves a gap of 0.4, so a drop point
    // cannot lie in two homes at once.
    for (int g = 0; g < 3; ++g) DropPlace(kHomes[g], context, {-3.2f, kHomeY[g], 0}, {9.5f, 2.4f}, true, "minigames/block");

    auto* controller = root->gameObject()->AddComponent<Tolvessa::AnimalsSceneController>();
    controller->useCloud = true;
    controller->music = GameMusic(context.label);
    for (int g = 0; g < 3; ++g) {
        Tolvessa::StackAnimals group;
        GameObject* container = GameObject::Create(std::string("Group") + kHomes[g], root);
        group.animalsContainer = container->transform();
        for (const Animal& a : kGroups[g]) {
            engine::SpriteRenderer* sprite = Picture(a.name, container->transform(), a.art, a.colour, {a.x, kHomeY[g], 0}, 1.0f, 10);
            sprite->transform()->SetLocalScale({1.4f, 1.4f, 1});
            GameObject* go = sprite->gameObject();
            go->AddComponent<engine::SortingGroup>()->sortingOrder = 10;
            go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
            auto* call = go->AddComponent<engine::AudioSource>();
            call->playOnAwake = false;
            auto* drag = go->AddComponent<Tolvessa::DragAnimal>();
            // The row number is cast straight to the enum, so SideAnimal must list its values in
            // the order up, middle, down.
            drag->side = static_cast<DragController::SideAnimal>(g);
            drag->animalsClips = {Art::Clip("sounds/pop")};
            drag->onChooseScaleFactor = 1.1f;
            drag->isFly = a.flies;
            // Only the Owl has this flag set, so it alone gets a MoveTransport.
            if (a.flies) {
                auto* flight = go->AddComponent<MoveTransport>();
                flight->durationMove = 10.0f;
                flight->maxRandomDuration = 4.0f;
            }
        }
        // The group is added once its container is set and filled; the animals are reached through
        // that container.
        controller->stackAnimals.push_back(group);
    }

    GameObject* column = GameObject::Create("Circles", root);
    column->transform()->SetLocalPosition({6.2f, 0, 0});
    auto* circles = column->AddComponent<Tolvessa::PositionSpawnObjects>();
    for (int i = 0; i < 3; ++i) {
        // The heights come to 2.6, -0.2 and -3.0, the same as kHomeY, so each ring is level with
        // one home. Changing one set means changing the other.
        engine::SpriteRenderer* ring =
            Picture("Circle", column->transform(), "minigames/ring", {1, 1, 1, 0.9f}, {0, 2.6f - 2.8f * i, 1}, 2.2f, 5);
        auto* animator = ring->gameObject()->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(CircleController());
        circles->animateCircles.emplace_back(animator);
    }

    GameObject* sounds = GameObject::Create("Sounds", root);
    auto* player = sounds->AddComponent<AnimalsSoundController>();
    player->music = Source("Music", sounds->transform(), nullptr, 0.0f, true);
    player->randomSourcePlay = Source("Calls", sounds->transform(), nullptr, 0.7f);
}

} // namespace

void RegisterAnimalsContent(const games::GameEntry& game) {
    AddHubGame(game.label, BuildAnimals);
    RegisterHubScene(game);
}

} // namespace playroom::content
