#pragma once
// A coloring page's pixels: an outline picture over a paint layer on white paper. Strokes
// (stamped between drag samples so fast moves leave no gaps), pattern strokes and stickers go
// into the paint layer only; the outline is composited on top, so it always stays visible.
// Every stroke and sticker is one step of the undo history.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/kits/coloring/Brush.h"
#include "engine/kits/coloring/PaintHistory.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"

namespace engine::coloring {

struct StrokeStyle {
    BrushShape shape = BrushShape::Round;
    float diameter = 24.0f;
    float spacing = 0.2f;
    Color32 colour{0, 0, 0, 255};
    // Pattern strokes: the texture sampled (tiled) in page pixels and tinted with `colour`.
    const PixelBuffer* texture = nullptr;
};

class PaintSurface {
public:
    explicit PaintSurface(PaintHistory::Limits limits = {}) : history_(limits) {}

    // A blank page of the outline's size (the outline is kept as given); the history is cleared.
    void Open(PixelBuffer outline);
    // Replaces the paint layer (a painting restored from disk); false when the size differs.
    bool RestorePaint(const PixelBuffer& paint);
    void ClearPaint();

    int width() const { return paint_.width; }
    int height() const { return paint_.height; }
    const PixelBuffer& paint() const { return paint_; }
    const PixelBuffer& outline() const { return outline_; }

    // Strokes in page pixels (origin bottom left).
    void BeginStroke(const StrokeStyle& style, Vector2 point);
    void ContinueStroke(Vector2 point);
    // Ends the stroke; true when it changed pixels (then it is one undo step).
    bool EndStroke();
    bool stroking() const { return stroking_; }

    // Places `sticker` centred on `centre`, `width` page pixels wide (height by aspect), tinted.
    // One undo step; false when it landed outside the page.
    bool PlaceSticker(const PixelBuffer& sticker, Vector2 centre, float width, Color32 tint = {255, 255, 255, 255});

    bool Undo();
    bool Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    const PaintHistory& history() const { return history_; }

    // Paper, paint, then outline: the picture as the child sees it.
    PixelBuffer Composite(Color32 paper = {255, 255, 255, 255}) const;
    void CompositeInto(PixelBuffer& out, Color32 paper = {255, 255, 255, 255}) const;

    // Bounds of the paint pixels changed since the last call (for partial uploads), then reset.
    PixelRect TakeDirtyRect();
    bool dirty() const { return !dirty_.empty(); }
    // Changed since opened or restored (something worth saving).
    bool modified() const { return modified_; }
    void MarkSaved() { modified_ = false; }

private:
    void Stamp(Vector2 centre);
    void StampRound(Vector2 centre, float radius);
    void StampSpray(Vector2 centre, float radius);
    void MarkDirty(const PixelRect& rect);
    PixelRect Clip(int x0, int y0, int x1, int y1) const;

    PixelBuffer paint_;
    PixelBuffer outline_;
    PaintHistory history_;
    StrokeStyle style_;
    Vector2 last_;
    float carried_ = 0.0f;  // distance walked since the last stamp
    std::uint32_t sprayState_ = 1;
    bool stroking_ = false;
    bool modified_ = false;
    PixelRect dirty_;
};

// Source-over blend of `src` with coverage 0..1 onto `dst`.
void BlendOver(Color32& dst, Color32 src, float coverage);

} // namespace engine::coloring
