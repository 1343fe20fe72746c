/*
 * Small builders that the start screen, car list, garage and track scenes can share, so that
 * sprites, road pieces and the home button are put together the same way everywhere. Colours are
 * chosen by the garage's game name. Objects whose components need data first are built inactive,
 * filled in, and only then activated.
 */
#include "content/games/cars/CarsSceneParts.h"

#include "content/games/cars/CarsTemplates.h"
#include "content/kit/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/cars/core/ManagersController.h"
#include "src/cars/list/CarList.h"

namespace playroom::content::cars_content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// City has no test of its own: its blue is the fallback, so an unknown or misspelt name also gets
// the City sky instead of failing.
engine::Color SkyColour(const std::string& game) {
    if (game == "Construction") return {0.98f, 0.86f, 0.62f, 1};
    if (game == "Christmas") return {0.70f, 0.82f, 0.95f, 1};
    if (game == "Halloween") return {0.28f, 0.22f, 0.40f, 1};
    return {0.55f, 0.80f, 0.97f, 1};
}

engine::SpriteRenderer* MakeCarsSprite(const std::string& name, engine::Transform* parent, const std::string& picture,
                                       Vector3 position, int order, float scale) {
    GameObject* go = GameObject::Create(name, parent);
    // The position is local, so it equals the world position only when no parent is given.
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(CarsSprite(picture));
    renderer->sortingOrder = order;
    return renderer;
}

void MakeManagersController() {
    GameObject* go = GameObject::Create("ManagersController");
    // Inactive until managersTemplate is set, so the component does not wake without its template.
    go->SetActive(false);
    go->AddComponent<cars::core::ManagersController>()->managersTemplate = ManagersTemplate();
    go->SetActive(true);
}

void MakeHomeButton(engine::Transform* canvas, cars::list::CarSceneLoader* loader) {
    // The click handler outlives this function, so it holds a Ref and asks it at each click; if
    // the Ref comes back empty, the click does nothing.
    engine::Ref<cars::list::CarSceneLoader> ref(loader);
    engine::Button* home = MakeButton("Home", canvas, {{0, 1}, {80, -80}, {110, 110}}, "ui/button_round", {1, 1, 1, 0.95f},
                                      [ref] {
                                          if (cars::list::CarSceneLoader* l = ref.get()) l->LoadMenu();
                                      });
    MakeImage("HomeIcon", home->transform(), {{0.5f, 0.5f}, {0, 0}, {70, 70}}, "ui/icon_home", {0.3f, 0.3f, 0.45f, 1})
        ->raycastTarget = false;
}

engine::Color32 GroundColour(const std::string& game) {
    if (game == "Christmas") return {235, 242, 250, 255};
    if (game == "Halloween") return {70, 55, 80, 255};
    if (game == "Construction") return {170, 120, 70, 255};
    return {96, 170, 80, 255};
}

GameObject* MakeRoadPiece(const std::string& name, std::vector<Vector2> path, const std::string& game) {
    GameObject* piece = GameObject::Create(name);
    piece->tag = "Road";
    piece->layer = kRoadLayer;
    // The terrain gets its path, colour and order while the piece is inactive, so it first wakes
    // with a complete outline.
    piece->SetActive(false);
    auto* terrain = piece->AddComponent<engine::TerrainMesh>();
    terrain->colliderPaths = {std::move(path)};
    terrain->fillColor = GroundColour(game);
    terrain->sortingOrder = 2;
    piece->SetActive(true);
    return piece;
}

} // namespace playroom::content::cars_content
