#pragma once
// Where frames go: a window (SDL) or CPU pixels (headless). The render system clears camera
// viewports and submits draw lists; `ReadFrame` gives the finished frame for screenshots.

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Output size in pixels (the window's drawable size, or the headless frame size).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool isHeadless() const = 0;
    // Re-reads the output size (a window may have been resized); called before each frame.
    virtual void UpdateSize() {}

    virtual void BeginFrame() = 0;
    virtual void ClearRect(const PixelRect& rect, Color32 colour) = 0;
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // Asks the backend to keep a copy of the next finished frame (headless always has one).
    virtual void RequestFrameCapture() {}
    // The last captured frame, lowest row first. False when there is none.
    virtual bool ReadFrame(PixelBuffer& out) = 0;
    // The headless frame itself, or null for backends without CPU pixels.
    virtual const PixelBuffer* cpuFrame() const { return nullptr; }
};

} // namespace engine
