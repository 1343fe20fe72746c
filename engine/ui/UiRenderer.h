#pragma once
// Draws every visible canvas over the world, in canvas draw order, through the render
// system's screen overlay.

#include "engine/render/RenderSystem.h"

namespace engine {

class DrawList;

class UiRenderer : public ScreenOverlay {
public:
    void DrawOverlay(DrawList& list, int screenWidth, int screenHeight) override;
    // Same, without a render system (tests draw into their own list). With a screen size, images
    // wholly outside the screen are left out, as they are outside every mask's clip rectangle.
    static void DrawCanvases(DrawList& list, int screenWidth = 0, int screenHeight = 0);
};

} // namespace engine
