/*
 * Builds each tween from a getter, a setter and an end value, and passes the changed object as the
 * tween's target. The lambdas capture that object as a raw pointer, so it must outlive the tween
 * or have its tweens killed first. Callers get the tween back and can chain an ease or a callback.
 */
#include "src/minigames/coloring/ColoringTweens.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Coloring::Scripts {

using engine::Color;
using engine::Vector2;

// Writes both axes at each step, so it would compete with an X or Y tween on the same rect.
engine::Tween TweenAnchoredPosition(engine::RectTransform* rect, Vector2 end, float duration) {
    return engine::tween::To<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end,
        duration);
}

engine::Tween TweenAnchoredX(engine::RectTransform* rect, float x, float duration) {
    // The setter rereads y at each step instead of saving it, so an X and a Y tween can run on one
    // rect together.
    return engine::tween::To<float>(
        rect, [rect] { return rect->anchoredPosition().x; },
        [rect](float v) { rect->SetAnchoredPosition({v, rect->anchoredPosition().y}); }, x, duration);
}

engine::Tween TweenAnchoredY(engine::RectTransform* rect, float y, float duration) {
    return engine::tween::To<float>(
        rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float v) { rect->SetAnchoredPosition({rect->anchoredPosition().x, v}); }, y, duration);
}

engine::Tween TweenBackground(engine::Camera* camera, Color end, float duration) {
    return engine::tween::To<Color>(
        camera, [camera] { return camera->backgroundColor; }, [camera](Color c) { camera->backgroundColor = c; }, end,
        duration);
}

engine::Tween TweenColor(engine::Graphic* graphic, Color end, float duration) {
    return engine::tween::To<Color>(
        graphic, [graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); }, end, duration);
}

engine::Tween TweenAlpha(engine::Graphic* graphic, float alpha, float duration) {
    return engine::tween::To<float>(
        graphic, [graphic] { return graphic->color().a; },
        [graphic](float a) {
            // Takes the current colour at every step, so a change to red, green or blue made
            // meanwhile survives; only alpha is overwritten.
            Color c = graphic->color();
            c.a = a;
            graphic->SetColor(c);
        },
        alpha, duration);
}

} // namespace Coloring::Scripts
