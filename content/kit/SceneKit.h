#pragma once
// Small builders for a scene's world: the camera, sprites, the UI event system and the host of
// the second UI tween engine; and a catalogue colour as an engine colour.

#include <string>

#include "content/catalogue/GameCatalogue.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace playroom::content {

// The orthographic main camera (size 5) with the scene's one audio listener.
engine::Camera* MakeCamera(engine::Color background);
// A sprite of the built-in art `art` ("menu/sky_day").
engine::SpriteRenderer* MakeSprite(const std::string& name, engine::Transform* parent, const std::string& art,
                                   float pixelsPerUnit, engine::Vector3 position, int order);
void MakeEventSystem();
// The second UI tween engine's host belongs to each scene that uses it.
void MakeTweenHost();

inline engine::Color ToColor(games::CatalogueColour c) { return {c.r, c.g, c.b, c.a}; }

} // namespace playroom::content
