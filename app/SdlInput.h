#pragma once
// Turns SDL window events into engine input, once per frame in the input phase: the mouse (its
// left button also makes touch 0), Escape and Backspace as the back key, focus and minimise as
// application focus and pause, and closing the window as a quit. With a recorder, the left
// button (touch 0) and the back key are also written down as script steps.

#include "engine/core/Math.h"
#include "engine/core/System.h"

struct SDL_Window;

namespace playroom {

class InputRecorder;

class SdlInputSystem : public engine::System {
public:
    explicit SdlInputSystem(SDL_Window* window, InputRecorder* recorder = nullptr)
        : window_(window), recorder_(recorder) {}

    void OnInputSample() override;
    bool closeRequested() const { return closeRequested_; }

private:
    SDL_Window* window_;
    InputRecorder* recorder_;
    bool leftHeld_ = false;
    engine::Vector2 lastPoint_;
    bool closeRequested_ = false;
    int sleepTimeout_ = 0;
};

} // namespace playroom
