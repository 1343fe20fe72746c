#pragma once
// The accessories that some cars of each garage carry from their template on, and the two-colour
// sky of the car list and the tracks.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace playroom::content::cars_content {

// Fits the accessories of the car named `key` (most cars carry none). Call while the car object is
// still inactive, after its wheels and drive controller are in place.
void FitCarAccessories(engine::GameObject* car, const std::string& key);

// The day sky tinted by a two-colour gradient (`top` over `bottom`), with its SkyView.
engine::SpriteRenderer* MakeSky(const std::string& name, engine::Transform* parent, engine::Color top, engine::Color bottom,
                                engine::Vector3 localPosition, float scale, int order);

} // namespace playroom::content::cars_content
