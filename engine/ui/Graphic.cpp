/*
 * Gives UI graphics their tint, cross-fades, hit test and plain quad drawing. StartFade stores a
 * fade in the graphic and puts the graphic on a list held per runtime; AdvanceFades steps the
 * listed graphics and drops the finished ones. Fades write only the renderer colour, which
 * DrawColor multiplies in when the graphic is drawn, so the graphic's own colour stays as set.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct FadingList {
    // The references do not keep graphics alive, so a destroyed one reads as null and is dropped
    // on the next advance.
    std::vector<Ref<Graphic>> items;
};
std::vector<Ref<Graphic>>& Fading() { return ModuleState<FadingList>::Get().items; }
} // namespace

// Copies the settings and the tint reached so far, but neither the fade nor the depth: a copy made
// in mid-fade keeps that tint and does not go on fading.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), raycastTarget(other.raycastTarget), color_(other.color_), material_(other.material_),
      renderer_(other.renderer_) {}

Material* Graphic::materialIfSet() const { return material_.get(); }
void Graphic::SetMaterial(Material* material) { material_ = material; }

Material* Graphic::material() {
    if (!material_) {
        Shader* shader = Shader::Find("UI/Default");
        if (!shader) shader = Shader::DefaultSprite();
        material_ = Object::New<Material>(shader);
    }
    return material_.get();
}

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The target takes red, green and blue from the present tint. As a graphic has one fade at a
    // time, an alpha fade begun during a colour fade stops the colour where it stands.
    Color target = renderer_.GetColor();
    target.a = alpha;
    StartFade(target, duration, ignoreTimeScale);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = renderer_.GetAlpha();
    StartFade(target, duration, ignoreTimeScale);
}

void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale) {
    // Drops any earlier fade and zeroes the elapsed time. On the early return below, running stays
    // false, so an old list entry is removed by the next AdvanceFades.
    fade_ = {};
    // Nothing animates on an inactive object: it takes the end value at once.
    if (duration <= 0 || !gameObject() || !gameObject()->activeInHierarchy()) {
        renderer_.SetColor(target);
        return;
    }
    // The ui system is what calls AdvanceFades; without it the fade would never move.
    UiSystem::Ensure();
    fade_.running = true;
    fade_.unscaled = ignoreTimeScale;
    fade_.from = renderer_.GetColor();
    fade_.to = target;
    fade_.duration = duration;
    auto& list = Fading();
    // A second entry for the same graphic would step its fade twice a frame and finish it in half
    // the time.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Graphic>& r) { return r.get() == this; }))
        list.emplace_back(this);
}

bool Graphic::StepFade(float dt) {
    if (!fade_.running) return false;
    fade_.elapsed += dt;
    // StartFade lets only positive durations through, so the division is defined. With a duration
    // of 0.5 and 0.125 elapsed, t is 0.25; a long frame is clamped to 1 and lands on the target.
    float t = Mathf::Clamp01(fade_.elapsed / fade_.duration);
    renderer_.SetColor(Color::Lerp(fade_.from, fade_.to, t));
    if (t >= 1.0f) fade_.running = false;
    return fade_.running;
}

void Graphic::AdvanceFades(float deltaTime, float unscaledDeltaTime) {
    auto& list = Fading();
    std::vector<Ref<Graphic>> current = list;
    for (const Ref<Graphic>& r : current)
        if (Graphic* g = r.get()) g->StepFade(g->fade_.unscaled ? unscaledDeltaTime : deltaTime);
    // Also removes graphics whose fade was stopped by OnDisable, not just those that reached the
    // end.
    std::erase_if(list, [](const Ref<Graphic>& r) { return !r || !r->fade_.running; });
}

void Graphic::MarkLayoutForRebuild() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void Graphic::OnEnable() { MarkLayoutForRebuild(); }

void Graphic::OnDisable() {
    // A fade stops with its object, as a routine would; the renderer keeps the value reached.
    fade_.running = false;
    MarkLayoutForRebuild();
}

void Graphic::OnDestroy() { fade_.running = false; }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

Color Graphic::DrawColor(Color base, const UiDrawContext& context) const {
    Color r = renderer_.GetColor();
    // The group alpha scales only the alpha channel: base alpha 0.8, tint alpha 0.5 and group
    // alpha 0.5 draw at 0.2.
    return {base.r * r.r, base.g * r.g, base.b * r.b, base.a * r.a * context.groupAlpha};
}

Vector2 Graphic::LocalToScreen(const UiDrawContext& context, Vector2 local) const {
    const Vector3 world = transform()->localToWorld().Apply({local.x, local.y, 0});
    return RectTransformUtility::WorldToScreenPoint(context.camera, world);
}

// Maps a step of one local unit to the screen and measures its length, so scale and rotation are
// included. A graphic scaled by 2 with no camera gives 2. A zero or non-finite length falls back
// to 1, so callers get a usable positive factor.
float Graphic::PixelsPerUnit(const UiDrawContext& context) const {
    Vector2 a = LocalToScreen(context, {0, 0});
    Vector2 b = LocalToScreen(context, {1, 0});
    float s = (b - a).magnitude();
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

void Graphic::DrawLocalQuad(UiDrawContext& context, const Texture* texture, const Rect& local, const Rect& uv,
                            Color color) const {
    if (!context.list || local.width == 0 || local.height == 0) return;
    Color c = DrawColor(color, context);
    if (c.a <= 0) return;
    // Each corner is mapped separately, going round the rectangle, so a rotated graphic keeps its
    // true outline instead of becoming an upright box.
    const Vector2 corners[4] = {
        LocalToScreen(context, {local.xMin(), local.yMin()}),
        LocalToScreen(context, {local.xMax(), local.yMin()}),
        LocalToScreen(context, {local.xMax(), local.yMax()}),
        LocalToScreen(context, {local.xMin(), local.yMax()}),
    };
    context.list->AddQuad(texture, corners, uv, Color32::FromColor(c));
}

void Graphic::Draw(UiDrawContext& context) const {
    if (RectTransform* rt = rectTransform()) DrawLocalQuad(context, nullptr, rt->rect(), {0, 0, 1, 1}, color_);
}

} // namespace engine
