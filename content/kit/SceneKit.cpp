/*
 * Creates the basic objects a scene's world needs, one function for each, so that scene builders
 * share the same camera set-up and sprite wiring. The objects go into the scene being built, and a
 * builder calls the camera, event system and tween host functions once each.
 */
#include "content/kit/SceneKit.h"

#include "content/kit/Art.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/shell/tween/TweenUiSecond.h"

namespace playroom::content {

engine::Camera* MakeCamera(engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    // Scene code puts its sprites at greater z than this, for example 0 for pieces and 10 or 20
    // for backgrounds.
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->backgroundColor = background;
    go->AddComponent<engine::AudioListener>();
    return camera;
}

engine::SpriteRenderer* MakeSprite(const std::string& name, engine::Transform* parent, const std::string& art,
                                   float pixelsPerUnit, engine::Vector3 position, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    // If the art cannot be loaded the sprite is null, but the renderer is still returned and
    // callers can use it.
    renderer->SetSprite(Art::Sprite(art, pixelsPerUnit));
    renderer->sortingOrder = order;
    return renderer;
}

void MakeEventSystem() { engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>(); }

void MakeTweenHost() { engine::GameObject::Create("Tween")->AddComponent<TweenUi>(); }

} // namespace playroom::content
