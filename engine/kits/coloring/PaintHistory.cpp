/*
 * Copies the pixels a stroke is about to overwrite, tile by tile, and exchanges them with the
 * layer to step back and forth. Begin opens a step, Touch adds tiles to it and Commit moves it to
 * the undo branch; Undo and Redo then hand steps from one branch to the other through Swap.
 * Callers must touch an area before painting it, because the copy is taken from the live layer.
 * One running byte total covers both branches and the open step, and Trim holds it against the
 * limits.
 */
#include "engine/kits/coloring/PaintHistory.h"

#include <algorithm>
#include <cstring>

namespace engine::coloring {

void PaintHistory::Clear() {
    undo_.clear();
    redo_.clear();
    current_ = {};
    seen_.clear();
    recording_ = false;
    bytes_ = 0;
}

void PaintHistory::Begin(const PixelBuffer& layer) {
    if (recording_) Commit();
    // Rounds up so a partial tile at the right or top edge counts: a width of 440 gives (440 + 63)
    // / 64 = 7 tiles, the last one 56 pixels wide.
    tilesX_ = (layer.width + kTile - 1) / kTile;
    tilesY_ = (layer.height + kTile - 1) / kTile;
    seen_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, false);
    current_ = {};
    recording_ = true;
}

void PaintHistory::Touch(const PixelBuffer& layer, const PixelRect& rect) {
    if (!recording_) return;
    const PixelRect clipped = rect.Intersect({0, 0, layer.width, layer.height});
    if (clipped.empty()) return;
    const int tx0 = clipped.x / kTile, ty0 = clipped.y / kTile;
    // The last covered pixel is x + width - 1; without the - 1, a rect ending exactly on a tile
    // border would also take the next tile.
    const int tx1 = (clipped.x + clipped.width - 1) / kTile, ty1 = (clipped.y + clipped.height - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            const std::size_t index = static_cast<std::size_t>(ty) * tilesX_ + tx;
            // A tile already seen must not be copied again: by now it may hold this stroke's
            // paint, and undo would bring that back instead of the earlier pixels.
            if (index >= seen_.size() || seen_[index]) continue;
            seen_[index] = true;
            Tile tile;
            tile.x = tx * kTile;
            tile.y = ty * kTile;
            tile.width = std::min(kTile, layer.width - tile.x);
            tile.height = std::min(kTile, layer.height - tile.y);
            tile.pixels.resize(static_cast<std::size_t>(tile.width) * tile.height);
            for (int row = 0; row < tile.height; ++row)
                std::memcpy(tile.pixels.data() + static_cast<std::size_t>(row) * tile.width,
                            layer.row(tile.y + row) + tile.x, static_cast<std::size_t>(tile.width) * sizeof(Color32));
            // Compacting comes before counting, so the totals hold the size really kept.
            Compact(tile);
            const std::size_t size = tile.bytes();
            current_.bytes += size;
            bytes_ += size;
            current_.tiles.push_back(std::move(tile));
        }
}

bool PaintHistory::Commit() {
    if (!recording_) return false;
    recording_ = false;
    seen_.clear();
    // A step that touched nothing is dropped here, before the redo branch is cut, so an empty
    // stroke leaves redo available.
    if (current_.tiles.empty()) return false;
    for (const Step& step : redo_) bytes_ -= step.bytes;
    redo_.clear();
    undo_.push_back(std::move(current_));
    current_ = {};
    Trim();
    return true;
}

// Drops steps from the old end of the undo branch. The byte total also includes redo steps, which
// are not dropped here, so a large redo branch can push old undo steps out.
void PaintHistory::Trim() {
    while (undo_.size() > 1 &&
           (static_cast<int>(undo_.size()) > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

void PaintHistory::Compact(Tile& tile) {
    if (tile.pixels.empty()) return;
    const Color32 first = tile.pixels.front();
    for (const Color32& c : tile.pixels)
        if (!(c == first)) return;
    tile.uniform = first;
    // Swapping with an empty temporary releases the memory, which clear() would keep as capacity.
    // The empty vector is also the mark that the tile is uniform.
    std::vector<Color32>().swap(tile.pixels);
}

// The exchange is its own inverse: after it the step holds what the layer showed, ready for the
// opposite turn.
void PaintHistory::Swap(PixelBuffer& layer, Step& step, PixelRect* changed) {
    // The bounds start inside out, so they still read as empty at the end if no tile was swapped.
    int x0 = layer.width, y0 = layer.height, x1 = 0, y1 = 0;
    const std::size_t before = step.bytes;
    step.bytes = 0;
    for (Tile& tile : step.tiles) {
        // A tile that does not fit the given layer is left as it is, but its bytes still count
        // towards the step.
        if (tile.x + tile.width > layer.width || tile.y + tile.height > layer.height) {
            step.bytes += tile.bytes();
            continue;
        }
        if (tile.pixels.empty()) {
            // The kept tile was one colour: keep the live pixels, then fill the tile with it.
            tile.pixels.resize(static_cast<std::size_t>(tile.width) * tile.height);
            for (int row = 0; row < tile.height; ++row) {
                Color32* live = layer.row(tile.y + row) + tile.x;
                std::memcpy(tile.pixels.data() + static_cast<std::size_t>(row) * tile.width, live,
                            static_cast<std::size_t>(tile.width) * sizeof(Color32));
                std::fill(live, live + tile.width, tile.uniform);
            }
        } else {
            for (int row = 0; row < tile.height; ++row) {
                Color32* live = layer.row(tile.y + row) + tile.x;
                Color32* kept = tile.pixels.data() + static_cast<std::size_t>(row) * tile.width;
                std::swap_ranges(live, live + tile.width, kept);
            }
        }
        // The pixels taken from the layer may be one colour or not, so a tile can shrink to a
        // single colour or grow from one to 4096, and the step's size is added up afresh.
        Compact(tile);
        step.bytes += tile.bytes();
        x0 = std::min(x0, tile.x);
        y0 = std::min(y0, tile.y);
        x1 = std::max(x1, tile.x + tile.width);
        y1 = std::max(y1, tile.y + tile.height);
    }
    bytes_ = bytes_ - before + step.bytes;
    if (changed) *changed = x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

bool PaintHistory::Undo(PixelBuffer& layer, PixelRect* changed) {
    if (recording_) Commit();
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Swap(layer, step, changed);
    redo_.push_back(std::move(step));
    // The swap may have made the step larger, so the limits are checked again even though no step
    // was added.
    Trim();
    return true;
}

bool PaintHistory::Redo(PixelBuffer& layer, PixelRect* changed) {
    if (recording_) Commit();
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Swap(layer, step, changed);
    undo_.push_back(std::move(step));
    Trim();
    return true;
}

} // namespace engine::coloring
