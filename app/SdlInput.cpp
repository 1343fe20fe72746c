/*
 * Drains the SDL event queue once per input phase and passes what it finds to InputInjector and
 * the runtime. Mouse positions go through ToScreen first, and the same converted points go to the
 * recorder if there is one. Closing the window only sets a flag that the owner reads through
 * closeRequested. The recorder's frame count moves on after the queue is empty, so events handled
 * in one call belong to the same recorded frame.
 */
#include "app/SdlInput.h"

#include <SDL.h>

#include "app/InputScript.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace playroom {

namespace {

// Window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
engine::Vector2 ToScreen(SDL_Window* window, int x, int y) {
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetWindowSizeInPixels(window, &pixelW, &pixelH);
    const float sx = windowW > 0 ? static_cast<float>(pixelW) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(pixelH) / windowH : 1.0f;
    // The half moves the point to the middle of its window unit, and y is flipped by subtracting
    // from the pixel height. In a 640x360 window with 1280x720 pixels, the top-left unit (0, 0)
    // becomes (1, 719).
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelH) - (static_cast<float>(y) + 0.5f) * sy};
}

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Other buttons give -1, and the caller skips them.
    default: return -1;
    }
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE; }

} // namespace

void SdlInputSystem::OnInputSample() {
    using engine::InputInjector;
    engine::Runtime& runtime = engine::Runtime::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_MOUSEMOTION: {
            const engine::Vector2 p = ToScreen(window_, e.motion.x, e.motion.y);
            InputInjector::MouseMove(p);
            // Kept because a focus-lost event has no position, yet the recorded release needs one.
            lastPoint_ = p;
            if (recorder_ && leftHeld_) recorder_->TouchMove(p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButton(e.button.button);
            if (button < 0) break;
            const engine::Vector2 p = ToScreen(window_, e.button.x, e.button.y);
            lastPoint_ = p;
            if (e.type == SDL_MOUSEBUTTONDOWN) InputInjector::MouseDown(button, p);
            else InputInjector::MouseUp(button, p);
            // Records only real changes of the left button. A second press while it is held, or a
            // release after focus loss has already ended the touch, matches leftHeld_ and is left
            // out. Without a recorder leftHeld_ stays false.
            if (recorder_ && button == 0 && (e.type == SDL_MOUSEBUTTONDOWN) != leftHeld_) {
                leftHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
                if (leftHeld_) recorder_->TouchDown(p);
                else recorder_->TouchUp(p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            InputInjector::MouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding the key counts as one press.
            if (!e.key.repeat && IsBackKey(e.key.keysym.sym)) {
                InputInjector::KeyDown(engine::KeyCode::Escape);
                if (recorder_) recorder_->KeyBack();
            }
            break;
        case SDL_KEYUP:
            if (IsBackKey(e.key.keysym.sym)) InputInjector::KeyUp(engine::KeyCode::Escape);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SetApplicationFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The release may happen while another window has the focus, so everything held is
                // let go here. The recorder gets a matching touch up, or a replay would keep the
                // finger down.
                InputInjector::ReleaseAll();
                if (recorder_ && leftHeld_) recorder_->TouchUp(lastPoint_);
                leftHeld_ = false;
                runtime.SetApplicationFocused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: runtime.SetApplicationPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED: runtime.SetApplicationPaused(false); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    if (recorder_) recorder_->Frame();
    // The screen saver stays off while the app asks for "never sleep".
    const int timeout = engine::Screen::sleepTimeout();
    // SDL is called only when the setting changes, not in each frame.
    if (timeout != sleepTimeout_) {
        sleepTimeout_ = timeout;
        if (timeout == static_cast<int>(engine::SleepTimeout::NeverSleep)) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

} // namespace playroom
