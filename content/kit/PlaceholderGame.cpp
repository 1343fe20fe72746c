/*
 * Builds a simple one-screen scene from a catalogue entry alone: colour, background, icon, two
 * texts, a home button and a sound source. RegisterPlaceholderGame stores a callback with its own
 * copy of the entry, and BuildPlaceholder runs when that scene is built. The game's own content is
 * looked up under its label first, and the built-in art or the plain colour stands in for what is
 * not found.
 */
#include "content/kit/PlaceholderGame.h"

#include <string>

#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace playroom::content {

namespace {

void BuildPlaceholder(const games::GameEntry& game) {
    const std::string label(game.label);
    MakeCamera(ToColor(game.colour));
    MakeEventSystem();
    MakeTweenHost();
    engine::GameObject* background = engine::GameObject::Create("Background");
    background->transform()->SetPosition({0, 0, 10});
    auto* renderer = background->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = -10;
    // Without a background picture the renderer stays empty and the camera's colour, taken from
    // the catalogue, fills the screen.
    if (auto* sprite = engine::Content::LoadAssetNow<engine::Sprite>(label + "/background")) renderer->SetSprite(sprite);
    // 320 / 4 is 80 pixels per unit, which shows a picture 320 pixels wide as 4 units wide.
    MakeSprite("Icon", nullptr, "tiles/" + label, 320.0f / 4.0f, {0, 0.6f, 0}, 0);
    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeText("Name", canvas->transform(), {{0.5f, 0.82f}, {0, 0}, {900, 90}}, "game_" + label, 60, {1, 1, 1, 1});
    MakeText("ComingSoon", canvas->transform(), {{0.5f, 0.2f}, {0, 0}, {900, 80}}, "coming_soon", 44, {1, 1, 1, 1});
    engine::Button* home =
        MakeButton("Home", canvas->transform(), {{0, 1}, {80, -80}, {110, 110}}, "ui/button_round", {1, 1, 1, 0.95f},
                   [] {
                       // The manager is looked up at the moment of the click; if there is none,
                       // the button does nothing.
                       if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
                           gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.0f);
                   });
    // The icon lies over the button, so it must not catch the pointer itself.
    MakeImage("HomeIcon", home->transform(), {{0.5f, 0.5f}, {0, 0}, {70, 70}}, "ui/icon_home", {0.3f, 0.3f, 0.45f, 1})
        ->raycastTarget = false;
    engine::GameObject* jingle = engine::GameObject::Create("Jingle");
    auto* source = jingle->AddComponent<engine::AudioSource>();
    engine::AudioClip* clip = engine::Content::LoadAssetNow<engine::AudioClip>(label + "/jingle");
    // Falls back to the built-in tile sound; the clip can still be null if that file does not load
    // either.
    source->clip = clip ? clip : Art::Clip("sounds/tile_" + label);
}

} // namespace

void RegisterPlaceholderGame(const games::GameEntry& game) {
    engine::Content::RegisterScene(std::string(game.firstScene), std::string(game.label),
                                   [game](engine::Scene) { BuildPlaceholder(game); });
}

} // namespace playroom::content
