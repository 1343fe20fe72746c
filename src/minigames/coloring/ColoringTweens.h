#pragma once
// Tweens of UI values that the coloring screens animate; each is targeted at the object it
// changes, so killing that object's tweens stops it.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Graphic;
class RectTransform;
}

namespace Coloring::Scripts {

engine::Tween TweenAnchoredPosition(engine::RectTransform* rect, engine::Vector2 end, float duration);
engine::Tween TweenAnchoredX(engine::RectTransform* rect, float x, float duration);
engine::Tween TweenAnchoredY(engine::RectTransform* rect, float y, float duration);
engine::Tween TweenBackground(engine::Camera* camera, engine::Color end, float duration);
engine::Tween TweenColor(engine::Graphic* graphic, engine::Color end, float duration);
engine::Tween TweenAlpha(engine::Graphic* graphic, float alpha, float duration);

} // namespace Coloring::Scripts
