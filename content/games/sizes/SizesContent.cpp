/*
 * Builds a hub game in which the player puts three pieces of growing size onto three places, first
 * trees and then stars. BuildSizes turns each entry of kStages into a drop place and a draggable
 * picture at the same spot, groups the pieces of a stage into a StackSize, and hands the stacks,
 * spawn points and sounds to SizesController. RegisterSizesContent only stores that builder under
 * the game's label and registers the scene; the hub runs the builder later, when a hub scene is
 * built.
 */
#include "content/games/sizes/SizesContent.h"

#include "content/kit/Art.h"
#include "content/minigames/MinigamesHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "src/minigames/sizes/SizesController.h"
#include "src/minigames/sizes/SizesSoundsController.h"

namespace playroom::content {

namespace {

using namespace minigames;

struct Piece {
    const char* name;
    const char* art;
    engine::Color colour;
    float size;
    engine::Vector3 place;
};

// Two stages: three trees on the ground, then three stars in the sky; First is the smallest.
const Piece kStages[2][3] = {
    {{"TreeSmall", "minigames/disc", {0.35f, 0.75f, 0.30f, 1}, 1.2f, {-5.0f, -0.6f, 0}},
     {"TreeMiddle", "minigames/disc", {0.25f, 0.62f, 0.25f, 1}, 2.0f, {-1.2f, -0.2f, 0}},
     {"TreeBig", "minigames/disc", {0.18f, 0.50f, 0.20f, 1}, 2.8f, {3.6f, 0.2f, 0}}},
    {{"StarSmall", "minigames/star", {1.0f, 0.90f, 0.35f, 1}, 0.8f, {-4.6f, 2.9f, 0}},
     {"StarMiddle", "minigames/star", {1.0f, 0.80f, 0.25f, 1}, 1.2f, {-0.8f, 3.0f, 0}},
     {"StarBig", "minigames/star", {1.0f, 0.70f, 0.15f, 1}, 1.6f, {3.2f, 2.8f, 0}}},
};
// The index ties three things together: column i of kStages, kPlaces[i] and the PositionPaste
// value cast from i must mean the same place, so reordering one alone breaks the match.
const char* kPlaces[3] = {"First", "Second", "Third"};

void BuildSizes(const HubGameContext& context) {
    engine::Transform* root = context.root;
    auto* sizes = root->gameObject()->AddComponent<SizesController>();
    sizes->useClouds = true;
    sizes->useHide = false;
    sizes->delayBeforeShowRaccon = 1.5f;
    for (int stage = 0; stage < 2; ++stage) {
        StackSize stack;
        for (int i = 0; i < 3; ++i) {
            const Piece& piece = kStages[stage][i];
            // The places start with their colliders off and join the hub's switcher in stage
            // order, trees before stars. Both stages reuse the same three names.
            DropPlace(kPlaces[i], context, piece.place, {piece.size, piece.size}, true);
            engine::SpriteRenderer* sprite = Picture(piece.name, root, piece.art, piece.colour, piece.place, 1.0f, 10);
            // The picture is made one unit wide and then scaled, which also scales the 1 by 1
            // collider added below: TreeSmall becomes 1.2 units wide with a box to match.
            sprite->transform()->SetLocalScale({piece.size, piece.size, 1});
            engine::GameObject* go = sprite->gameObject();
            go->AddComponent<engine::SortingGroup>()->sortingOrder = 10;
            go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
            auto* pop = go->AddComponent<engine::AudioSource>();
            pop->playOnAwake = false;
            pop->clip = Art::Clip("sounds/pop");
            auto* drag = go->AddComponent<DragObjectSize>();
            drag->positionPaste = static_cast<DragController::PositionPaste>(i);
            drag->pasteTweenType = stage == 0 ? DragController::PasteTweenType::Move : DragController::PasteTweenType::Jump;
            // Gives 0.55, 0.80 and 1.05 for the small, middle and big piece.
            drag->magnificationFactor = 0.55f + 0.25f * static_cast<float>(i);
            drag->previewAngle = i == 1 ? -8.0f : 8.0f;
            stack._objectSize.emplace_back(drag);
        }
        sizes->_stackSize.push_back(stack);
    }
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* spawn = engine::GameObject::Create("Spawn" + std::to_string(i), root);
        // The spawn points stand at x -4, 0 and 4. The narrow-screen list gets -3.2, 0 and 3.2 in
        // the same order, so entry i of both lists belongs to the same point.
        spawn->transform()->SetLocalPosition({-4.0f + 4.0f * static_cast<float>(i), -3.7f, 0});
        sizes->spawnPosition.emplace_back(spawn->transform());
        sizes->spawnPositionXOnNarrowScreen.push_back(-3.2f + 3.2f * static_cast<float>(i));
    }
    sizes->sceneMusic = GameMusic(context.label);
    sizes->finalSound = Art::Clip("sounds/whoosh");
    engine::GameObject* sounds = engine::GameObject::Create("Sounds", root);
    auto* controller = sounds->AddComponent<SizesSoundsController>();
    // This looping source starts without a clip and at volume 0; the tune itself is given to
    // SizesController as sceneMusic.
    controller->music = Source("Music", sounds->transform(), nullptr, 0.0f, true);
    controller->final = Source("Final", sounds->transform(), nullptr);
    controller->wrong = Source("Wrong", sounds->transform(), Art::Clip("sounds/whoosh"));
}

} // namespace

void RegisterSizesContent(const games::GameEntry& game) {
    AddHubGame(game.label, BuildSizes);
    RegisterHubScene(game);
}

} // namespace playroom::content
