/*
 * Draws one list through the SDL window backend and the headless backend and compares chosen
 * pixels of the two captured frames. The list holds a textured rectangle and a clipped plain one,
 * so texture rows, screen orientation and clipping each affect some of the points. SDL video, the
 * window and the backend are created in that order and torn down in reverse.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// The window backend must put pixels where the headless one does (orientation, clip, texture
// rows). Needs a display; skipped without one.
TEST(SdlBackend, DrawsTheSameFrameAsTheHeadlessBackend) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, just like an unset one.
    if (!display || !*display) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto created = SdlBackend::Create(window, false);
    ASSERT_TRUE(created) << created.error();
    std::unique_ptr<SdlBackend> sdl = std::move(created).value();
    ASSERT_NE(sdl, nullptr);
    ASSERT_EQ(sdl->width(), 64);
    HeadlessBackend headless(64, 32, 1);

    Texture2D texture(2, 2);
    // Point filtering gives flat blocks of colour, so the comparison does not depend on how each
    // backend blends neighbouring texels.
    texture.filterMode = FilterMode::Point;
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.SetPixel32(1, 0, {0, 255, 0, 255});
    texture.SetPixel32(0, 1, {0, 0, 255, 255});
    texture.SetPixel32(1, 1, {255, 255, 255, 255});
    texture.Apply();
    DrawList list;
    list.AddRect(&texture, {0, 0, 32, 32}, {0, 0, 1, 1}, {255, 255, 255, 255});
    // The clip covers x 40 to 64 and y 0 to 16, while the rectangle starts at x 36 and is 32 high.
    // So (50, 8) and (62, 2) are yellow, but (38, 8) and (50, 24) stay black.
    list.PushClipRect({40, 0, 24, 16});
    list.AddRect(nullptr, {36, 0, 28, 32}, {0, 0, 1, 1}, {255, 255, 0, 255});
    list.PopClipRect();

    for (RenderBackend* backend : {static_cast<RenderBackend*>(sdl.get()), static_cast<RenderBackend*>(&headless)}) {
        backend->BeginFrame();
        backend->ClearRect({0, 0, 64, 32}, {0, 0, 0, 255});
        backend->Submit(list);
        // The capture is requested before EndFrame, so this frame is the one ReadFrame returns
        // below.
        backend->RequestFrameCapture();
        backend->EndFrame();
    }
    PixelBuffer a, b;
    ASSERT_TRUE(sdl->ReadFrame(a));
    ASSERT_TRUE(headless.ReadFrame(b));
    // The first four points are the middles of the four 16-pixel texel blocks, and the rest probe
    // both sides of the clip edges.
    const int points[][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}, {50, 8}, {50, 24}, {38, 8}, {62, 2}};
    for (const auto& p : points) {
        const Color32 x = a.at(p[0], p[1]), y = b.at(p[0], p[1]);
        EXPECT_NEAR(x.r, y.r, 8) << p[0] << "," << p[1];
        EXPECT_NEAR(x.g, y.g, 8) << p[0] << "," << p[1];
        EXPECT_NEAR(x.b, y.b, 8) << p[0] << "," << p[1];
    }
    // The backend was created on this window, so it has to go before the window is destroyed, and
    // the window before the video subsystem is shut down.
    sdl.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace engine
