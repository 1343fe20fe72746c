/*
 * Renders into one CPU frame that keeps its pixels between frames until they are cleared, drawn
 * over or resized. ReadFrame copies it out, but only once a first EndFrame has been counted.
 */
#include "engine/render/HeadlessBackend.h"

#include <algorithm>

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, int threadCount)
    : frame_(std::max(1, width), std::max(1, height), {0, 0, 0, 255}), rasterizer_(threadCount) {}

void HeadlessBackend::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the current pixels; a new size starts from opaque black.
    if (width != frame_.width || height != frame_.height) frame_ = PixelBuffer(width, height, {0, 0, 0, 255});
}

void HeadlessBackend::ClearRect(const PixelRect& rect, Color32 colour) {
    // Cuts the rectangle to the frame before filling, so it may reach past the edges.
    const PixelRect r = rect.Intersect({0, 0, frame_.width, frame_.height});
    frame_.fillRect(r.x, r.y, r.width, r.height, colour);
}

void HeadlessBackend::Submit(const DrawList& list) { rasterizer_.Draw(list, frame_); }

bool HeadlessBackend::ReadFrame(PixelBuffer& out) {
    if (finishedFrames_ == 0) return false;
    out = frame_;
    return true;
}

} // namespace engine
