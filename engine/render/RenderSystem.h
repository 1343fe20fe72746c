#pragma once
// The render phase: every enabled camera, in depth order, draws the renderers it sees into its
// target texture or the screen; then the screen overlays (UI canvases) draw on top.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Status.h"
#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

class Camera;
class CameraProjection;

// Drawn over the world after every camera; the UI draws its canvases through one of these.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual void DrawOverlay(DrawList& list, int screenWidth, int screenHeight) = 0;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // The render system of the current runtime, or null.
    static RenderSystem* current();

    int order() const override { return 0; }
    void OnRender() override;
    void OnShutdown() override;

    RenderBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    void AddOverlay(ScreenOverlay* overlay);
    void RemoveOverlay(ScreenOverlay* overlay);

    // Draws one camera now (Camera::Render): into its target texture, or onto the screen frame.
    void RenderCamera(Camera& camera);

    // The last finished screen frame (lowest row first). False when the backend has none yet.
    bool CaptureFrame(PixelBuffer& out);
    // The last finished screen frame as a PNG file.
    Status SaveScreenshot(const std::string& path);

    // Adds what a camera sees, in draw order, to `list` (exposed for tests and benchmarks).
    static void BuildWorldDrawList(const Camera& camera, const CameraProjection& projection, DrawList& list);

private:
    void SyncScreenSize();

    std::unique_ptr<RenderBackend> backend_;
    SoftwareRasterizer offscreen_;
    std::vector<ScreenOverlay*> overlays_;
    DrawList list_;
};

} // namespace engine
