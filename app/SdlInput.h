#pragma once
// Turns SDL window events into engine input, once per frame in the input phase: the mouse (its
// left button also makes touch 0), Escape and Backspace as the back key, focus and minimise as
// application focus and pause, and closing the window as a quit.

#include "engine/core/System.h"

struct SDL_Window;

namespace playroom {

class SdlInputSystem : public engine::System {
public:
    explicit SdlInputSystem(SDL_Window* window) : window_(window) {}

    void OnInputSample() override;
    bool closeRequested() const { return closeRequested_; }

private:
    SDL_Window* window_;
    bool closeRequested_ = false;
    int sleepTimeout_ = 0;
};

} // namespace playroom
