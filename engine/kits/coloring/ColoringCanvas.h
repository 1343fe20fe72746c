#pragma once
// The painting canvas of a coloring page, on a UI rectangle: white paper, the paint layer and
// the outline on top, each a raw image stretched over the rectangle. A press paints (or places
// a sticker) with the scene's line setting; a drag draws a stroke; every stroke is one step of
// the bounded undo history. What the child painted is kept per page in the data folder (the
// painting and its preview, written atomically) when the page is left, and restored when it
// is opened again.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/LineConfig.h"
#include "engine/kits/coloring/PageConfig.h"
#include "engine/kits/coloring/PaintSurface.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace engine {
class Camera;
}

namespace engine::coloring {

class ColoringCanvas : public Behaviour {
public:
    ColoringCanvas() = default;

    Ref<LineConfig> lineConfig;
    // A stroke began (the press became a drag), ended, or a press ended without a drag.
    CallbackList<> onStrokeStart;
    CallbackList<> onStrokeEnd;
    CallbackList<> onTap;
    // Keep each page's painting and preview in the data folder.
    bool keepPaintings = true;
    PaintHistory::Limits historyLimits;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Opens a page: the previous one is saved first; the painting kept for the new one is
    // restored (a damaged file gives a blank page). False when the page has no outline.
    bool OpenPage(PagePtr page);
    const PageConfig* page() const { return page_.get(); }

    void Undo();
    void Redo();
    bool CanUndo() const { return surface_.CanUndo(); }
    bool CanRedo() const { return surface_.CanRedo(); }

    // The whole picture as the child sees it (paper, paint, outline), readable; owned by the
    // canvas and refreshed at each call. Null without a page.
    Texture2D* GetFullTexture();
    // Writes the painting and the preview now (when changed since the last save).
    bool SavePage();

    // The page pixel under a screen point; false outside the page.
    bool ScreenToPage(Vector2 screen, const Camera* camera, Vector2& pagePoint) const;

    PaintSurface& surface() { return surface_; }
    Texture2D* paintTexture() const { return paintTexture_.get(); }
    Texture2D* outlineTexture() const { return outlineTexture_.get(); }
    // Copies changed paint pixels into the displayed texture (done each frame in LateUpdate).
    void Upload();

    const MethodTable* methodTable() const override;

private:
    RawImage* MakeLayer(const char* layerName, Color colour, bool raycast);
    void PaintAt(Vector2 screen, const Camera* camera, bool first);

    PagePtr page_;
    PaintSurface surface_;
    Ref<RawImage> paper_;
    Ref<RawImage> paintImage_;
    Ref<RawImage> outlineImage_;
    Ref<Texture2D> paintTexture_;
    Ref<Texture2D> outlineTexture_;
    Ref<Texture2D> fullTexture_;
    bool pressed_ = false;
    bool dragging_ = false;
    int pointer_ = -1;
};

} // namespace engine::coloring
