#pragma once
// Undo and redo of a paint layer by tiles. A step keeps, for every 64x64 tile a stroke touched,
// the tile's pixels from before the stroke; undo and redo swap those pixels with the layer's,
// so a step holds one copy of its tiles whichever way it was last turned. A tile of one colour
// (unpainted paper, mostly) is kept as that colour alone.
//
// Memory is bounded: at most `maxSteps` steps and `maxBytes` of tile pixels; the oldest steps
// are dropped first, but the newest step is always kept so the last stroke can be undone.

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"

namespace engine::coloring {

struct HistoryLimits {
    int maxSteps = 100;
    std::size_t maxBytes = 48u * 1024u * 1024u;
};

class PaintHistory {
public:
    static constexpr int kTile = 64;
    using Limits = HistoryLimits;

    explicit PaintHistory(Limits limits = {}) : limits_(limits) {}

    // Forgets every step (a page opened or replaced).
    void Clear();

    // Starts recording a step on `layer`; a step already being recorded is committed first.
    void Begin(const PixelBuffer& layer);
    bool recording() const { return recording_; }
    // Keeps the tiles under `rect` as they are now, before they change (each tile once per step).
    void Touch(const PixelBuffer& layer, const PixelRect& rect);
    // Ends the step: kept (and the redo branch cut) when it touched anything. True when kept.
    bool Commit();

    // Turn the newest step back, or the last undone one forward; `changed` gets the bounds of
    // the tiles swapped. False when there is nothing to do.
    bool Undo(PixelBuffer& layer, PixelRect* changed = nullptr);
    bool Redo(PixelBuffer& layer, PixelRect* changed = nullptr);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    int undoCount() const { return static_cast<int>(undo_.size()); }
    int redoCount() const { return static_cast<int>(redo_.size()); }

    // Bytes of tile pixels held by both branches (and the step being recorded).
    std::size_t bytes() const { return bytes_; }
    const Limits& limits() const { return limits_; }

private:
    struct Tile {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<Color32> pixels;  // empty when the whole tile is `uniform`
        Color32 uniform{0, 0, 0, 0};
        std::size_t bytes() const { return pixels.empty() ? sizeof(Color32) : pixels.size() * sizeof(Color32); }
    };
    struct Step {
        std::vector<Tile> tiles;
        std::size_t bytes = 0;
    };

    // Swaps the step's tiles with the layer's; adjusts the byte count by the change.
    void Swap(PixelBuffer& layer, Step& step, PixelRect* changed);
    static void Compact(Tile& tile);
    void Trim();

    Limits limits_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    Step current_;
    std::vector<bool> seen_;
    int tilesX_ = 0;
    int tilesY_ = 0;
    bool recording_ = false;
    std::size_t bytes_ = 0;
};

} // namespace engine::coloring
