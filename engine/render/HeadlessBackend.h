#pragma once
// Draws every frame into CPU pixels with the software rasteriser; used by tests, the headless
// runner and screenshots. Deterministic for a given scene.

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    explicit HeadlessBackend(int width = 1280, int height = 720, int threadCount = 0);

    void SetSize(int width, int height);
    int width() const override { return frame_.width; }
    int height() const override { return frame_.height; }
    bool isHeadless() const override { return true; }

    void BeginFrame() override {}
    void ClearRect(const PixelRect& rect, Color32 colour) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override { finishedFrames_++; }

    bool ReadFrame(PixelBuffer& out) override;
    const PixelBuffer* cpuFrame() const override { return &frame_; }

private:
    PixelBuffer frame_;
    SoftwareRasterizer rasterizer_;
    long long finishedFrames_ = 0;
};

} // namespace engine
