#pragma once
// One hub scene holds the small games side by side; each small game's tile opens it with its
// own game shown first. Each game's content adds its builder here and registers its first scene.

#include <functional>
#include <string>
#include <string_view>

#include "content/catalogue/GameCatalogue.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Tolvessa {
class ColliderSwitcher;
}

namespace playroom::content::minigames {

// What a game's builder gets: its root under the hub (named after the label) and the scene's
// shared drop-area switcher.
struct HubGameContext {
    engine::Transform* root = nullptr;
    Tolvessa::ColliderSwitcher* switcher = nullptr;
    std::string label;
};

using HubGameBuilder = std::function<void(const HubGameContext&)>;

// Adds a game to the hub; games stand in catalogue order. A second call for a label replaces it.
void AddHubGame(std::string_view label, HubGameBuilder build);
// Registers `game.firstScene` under the game's label as the hub scene that opens on that game.
void RegisterHubScene(const games::GameEntry& game);

// A tinted picture of the small games' art ("disc", "star", ...), `size` world units across.
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& art,
                                engine::Color colour, engine::Vector3 position, float size, int order);

} // namespace playroom::content::minigames

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace playroom::content::minigames {

// An audio source under `parent` that plays only when told.
engine::AudioSource* Source(const std::string& name, engine::Transform* parent, engine::AudioClip* clip,
                            float volume = 1.0f, bool loop = false);
// The label's own music (its bundle's jingle), else the built-in tile jingle.
engine::AudioClip* GameMusic(const std::string& label);
// A drop place answering to `side`: a faint outline with a collider of `size`, off until a drag.
engine::GameObject* DropPlace(const std::string& side, const HubGameContext& context, engine::Vector3 at,
                              engine::Vector2 size, bool switched, const std::string& outline = "minigames/ring");

} // namespace playroom::content::minigames
