#pragma once
// Draws frames into an SDL window with SDL_Renderer: each draw batch becomes one
// SDL_RenderGeometry call. Texture pixels are uploaded on first use and after each Apply.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Status.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlBackend : public RenderBackend {
public:
    // A failure with SDL's reason when no renderer can be made for the window.
    static Result<std::unique_ptr<SdlBackend>> Create(SDL_Window* window, bool vsync);
    ~SdlBackend() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isHeadless() const override { return false; }
    void UpdateSize() override;

    void BeginFrame() override;
    void ClearRect(const PixelRect& rect, Color32 colour) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    bool ReadFrame(PixelBuffer& out) override;
    void RequestFrameCapture() override { captureRequested_ = true; }

private:
    explicit SdlBackend(SDL_Renderer* renderer);
    SDL_Texture* Upload(const Texture& texture);
    void DropDeadTextures();

    struct Uploaded {
        std::weak_ptr<const void> alive;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    std::unordered_map<const Texture*, Uploaded> textures_;
    std::vector<float> xy_;
    std::vector<float> uv_;
    std::vector<int> colours_;
    PixelBuffer lastFrame_;
    bool lastFrameValid_ = false;
    bool captureRequested_ = false;
};

} // namespace engine
