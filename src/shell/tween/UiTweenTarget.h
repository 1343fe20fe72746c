#pragma once
// What a UI tween's target resolves to: the transform of a scene component or game object.

#include "engine/core/Math.h"

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace shell {

// The transform of a component or game object; null for anything else.
engine::Transform* ResolveUiTweenTransform(engine::Object* target);

// Anchored position of a UI rectangle; a plain transform reads as zero and ignores writes.
engine::Vector2 UiTweenAnchoredPosition(engine::Transform& transform);
void UiTweenSetAnchoredPosition(engine::Transform& transform, engine::Vector2 value);

} // namespace shell
