#pragma once
// Base of everything a canvas draws: a coloured rectangle of the object's RectTransform, with a
// per-graphic renderer colour that cross-fades multiply in, and a raycast-target flag.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class DrawList;
class RectTransform;
class Texture;

// Render-side tint of one graphic, multiplied over its colour (cross-fades animate it).
class CanvasRenderer {
public:
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    Color color_ = Color::white();
};

// What a graphic needs to draw itself: the target list, how its canvas maps to the screen and
// the alpha of the canvas groups above it.
struct UiDrawContext {
    DrawList* list = nullptr;
    const Camera* camera = nullptr; // null: canvas world space is screen pixels
    float groupAlpha = 1.0f;
};

class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget = true;

    // The material drawn with; a private UI material is made on first access when none is set
    // (so writing its properties never changes other graphics).
    Material* material();
    Material* materialIfSet() const;
    void SetMaterial(Material* material);

    CanvasRenderer& canvasRenderer() { return renderer_; }
    const CanvasRenderer& canvasRenderer() const { return renderer_; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Position in the last frame's draw order; -1 when it was not drawn.
    int depth() const { return depth_; }

    // Fades the renderer alpha (colour) to the target; duration 0 sets it at once. On unscaled
    // time when `ignoreTimeScale`.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);

    // True when the screen point lies on this graphic's rectangle.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // Adds this graphic's triangles. The base draws a plain coloured rectangle.
    virtual void Draw(UiDrawContext& context) const;
    // True when Draw never reaches outside the rectangle, so that a graphic whose rectangle lies
    // wholly outside the screen or its masks can be left out of drawing. Drawings of subclasses
    // may reach further, so only those that know say so.
    virtual bool DrawsInsideRect() const { return false; }

    // Advances running cross-fades; the ui system calls it once per frame.
    static void AdvanceFades(float deltaTime, float unscaledDeltaTime);

    // Draw-order bookkeeping (the canvas renderer).
    void SetDepth(int depth) { depth_ = depth; }

    // A graphic may report a layout size (texts, images): switching it marks the layout.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void MarkLayoutForRebuild();
    // Colour × renderer colour × canvas-group alpha, as drawn.
    Color DrawColor(Color base, const UiDrawContext& context) const;
    // Draws `uv` of `texture` over the local rectangle `local` (in this object's space).
    void DrawLocalQuad(UiDrawContext& context, const Texture* texture, const Rect& local, const Rect& uv,
                       Color color) const;
    Vector2 LocalToScreen(const UiDrawContext& context, Vector2 local) const;
    // Screen pixels per local unit along x (for text sizing).
    float PixelsPerUnit(const UiDrawContext& context) const;

private:
    struct Fade {
        bool running = false;
        bool unscaled = true;
        Color from, to;
        float duration = 0, elapsed = 0;
    };
    void StartFade(Color target, float duration, bool ignoreTimeScale);
    bool StepFade(float dt);

    Color color_ = Color::white();
    Ref<Material> material_;
    CanvasRenderer renderer_;
    Fade fade_;
    int depth_ = -1;
};

} // namespace engine
