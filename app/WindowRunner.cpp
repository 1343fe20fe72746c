/*
 * Opens an SDL window, builds an engine runtime that draws into it and steps that runtime until
 * the frame count is reached, the app asks to quit or the input system reports a close. The
 * backend is made from the window and then handed to the runtime, so the window has to outlive
 * both. A failure to start video or open the window is printed and returned as kNoWindow with SDL
 * video released, which leaves the caller free to run headless.
 */
#include "app/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/InputScript.h"
#include "app/SdlInput.h"
#include "app/StartScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SdlBackend.h"

namespace playroom {

// An empty variable counts as unset: DISPLAY="" without WAYLAND_DISPLAY gives the reason text,
// while DISPLAY=":0" gives null, meaning that a window can be tried.
const char* WindowUnavailableReason() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
}

int RunWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "playroom: cannot start SDL video (%s)\n", SDL_GetError());
        return kNoWindow;
    }
    SDL_Window* window = SDL_CreateWindow("Playroom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::string error;
    std::unique_ptr<engine::SdlBackend> backend;
    if (window) {
        auto created = engine::SdlBackend::Create(window, false);
        if (created) backend = std::move(created).value();
        else error = created.error();
    } else {
        error = SDL_GetError();
    }
    if (!backend) {
        std::fprintf(stderr, "playroom: cannot open a window (%s)\n", error.c_str());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return kNoWindow;
    }
    {
        // The enclosing block ends before SDL_DestroyWindow, so the runtime and the backend it
        // took over are destroyed while their window still exists.
        engine::RuntimeOptions runtimeOptions;
        runtimeOptions.screen.width = backend->width();
        runtimeOptions.screen.height = backend->height();
        runtimeOptions.screen.safeArea = {0, 0, float(backend->width()), float(backend->height())};
        engine::Runtime runtime(std::move(runtimeOptions));
        InputRecorder recorder;
        auto* input = runtime.AddSystem(
            std::make_unique<SdlInputSystem>(window, options.recordPath.empty() ? nullptr : &recorder));
        engine::InstallRenderModule(runtime, std::move(backend));
        runtime.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioBackendKind::Sdl));
        LoadStartScene();

        const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            runtime.Step();
            if (runtime.quitRequested() || input->closeRequested()) break;
            // Frame pacing at the app's target rate (60 unless it asks otherwise).
            const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            // Deadlines add up from the previous deadline, not from the current time, so small
            // oversleeps do not accumulate. With 1,000,000 ticks per second and 60 fps a frame
            // gets 16,666 ticks; if 6,000 remain, the delay is 6 ms. A frame late by up to a
            // quarter second shortens the waits after it.
            next += ticksPerSecond / static_cast<Uint64>(fps);
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / ticksPerSecond));
            else if (now - next > ticksPerSecond / 4) next = now;   // fell far behind: do not race to catch up
        }
        runtime.Shutdown();
        if (!options.recordPath.empty()) {
            if (engine::Status saved = recorder.Save(options.recordPath))
                std::fprintf(stderr, "playroom: input recorded to %s\n", options.recordPath.c_str());
            else
                std::fprintf(stderr, "playroom: %s\n", saved.error().c_str());
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

} // namespace playroom
