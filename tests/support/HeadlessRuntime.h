#pragma once
// Headless engine for tests: a runtime on a simulated clock with a temporary data folder
// (removed afterwards), frame and second stepping, and touch/mouse/key injection.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine::test {

class HeadlessRuntime {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `options.clock` and the data folders are filled in; the rest is kept.
    explicit HeadlessRuntime(RuntimeOptions options = {});
    ~HeadlessRuntime();
    HeadlessRuntime(const HeadlessRuntime&) = delete;

    Runtime& runtime() { return *runtime_; }
    SimulatedClock& clock() { return *clock_; }
    const std::filesystem::path& dataFolder() const { return root_; }
    std::filesystem::path persistentDataPath() const;

    // A new session on the same data folder: the runtime is destroyed and made again, with a
    // fresh clock; every module starts from a clean slate.
    void Restart();

    // Creates and activates an empty scene at once.
    Scene CreateScene(const std::string& name = "Test");

    // Each frame advances the clock by `dt`, then runs one frame.
    void StepFrame(float dt = kFrame);
    void StepFrames(int frames, float dt = kFrame);
    // Frames of `dt` until `seconds` have passed (the last one shorter when needed).
    void StepSeconds(float seconds, float dt = kFrame);

    // Input for the next frame(s).
    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    void TouchUp(int finger, Vector2 position);
    // Down, one frame, up, one frame.
    void Tap(Vector2 position, int finger = 0);
    void MouseDown(Vector2 position, int button = 0);
    void MouseUp(Vector2 position, int button = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down, one frame, up, one frame.
    void PressKey(KeyCode key);

private:
    void Start();

    std::filesystem::path root_;
    RuntimeOptions options_;
    std::shared_ptr<SimulatedClock> clock_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace engine::test
