/*
 * Owns a runtime, the simulated clock it runs on and a temporary folder tree, and drives them by
 * hand. The constructor settles the options once and Start() builds clock and runtime from them,
 * which Restart() repeats on the same folders. Time passes only through StepFrame(), which the
 * other stepping and tapping helpers call.
 */
#include "tests/support/HeadlessRuntime.h"

#include <random>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

namespace engine::test {

namespace fs = std::filesystem;

HeadlessRuntime::HeadlessRuntime(RuntimeOptions options) {
    std::random_device rd;
    // Two random numbers keep test processes that run side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("playroom-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "cache");
    fs::create_directories(root_ / "streaming");
    // Only empty paths are filled in; a path given by the caller stays.
    if (options.application.persistentDataPath.empty()) options.application.persistentDataPath = root_ / "data";
    if (options.application.temporaryCachePath.empty()) options.application.temporaryCachePath = root_ / "cache";
    if (options.application.streamingAssetsPath.empty()) options.application.streamingAssetsPath = root_ / "streaming";
    // Zero counts as unset and becomes a fixed seed, so runs repeat.
    if (options.randomSeed == 0) options.randomSeed = 12345;
    options_ = std::move(options);
    Start();
}

void HeadlessRuntime::Start() {
    clock_ = std::make_shared<SimulatedClock>();
    // A copy, because the runtime takes its options by move and Restart() needs options_ intact.
    RuntimeOptions options = options_;
    options.clock = clock_;
    runtime_ = std::make_unique<Runtime>(std::move(options));
    Debug::SetEchoLevel(LogType::Warning);
}

void HeadlessRuntime::Restart() {
    // Destroy first: assigning over the old runtime would build the new one while the old still
    // lives.
    runtime_.reset();
    Start();
}

HeadlessRuntime::~HeadlessRuntime() {
    // The runtime goes before its folders are deleted, not after this body with the other members.
    runtime_.reset();
    Debug::SetEchoLevel(LogType::Warning); // the default
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path HeadlessRuntime::persistentDataPath() const { return root_ / "data"; }

Scene HeadlessRuntime::CreateScene(const std::string& name) { return SceneManager::CreateScene(name); }

void HeadlessRuntime::StepFrame(float dt) {
    clock_->Advance(dt);
    runtime_->Step();
}

void HeadlessRuntime::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) StepFrame(dt);
}

void HeadlessRuntime::StepSeconds(float seconds, float dt) {
    // Whole frames in double so that long runs do not drift.
    double left = seconds;
    // For 0.05 seconds at dt 0.02 the frames are 0.02, 0.02 and 0.01. The small threshold stops
    // rounding residue from adding one more frame. dt must be above zero, or left would never
    // shrink.
    while (left > 1e-9) {
        double step = left < dt ? left : dt;
        StepFrame(static_cast<float>(step));
        left -= step;
    }
}

void HeadlessRuntime::TouchDown(int finger, Vector2 p) { InputInjector::TouchDown(finger, p); }
void HeadlessRuntime::TouchMove(int finger, Vector2 p) { InputInjector::TouchMove(finger, p); }
void HeadlessRuntime::TouchUp(int finger, Vector2 p) { InputInjector::TouchUp(finger, p); }

void HeadlessRuntime::Tap(Vector2 p, int finger) {
    TouchDown(finger, p);
    // This frame keeps down and up from landing in the same one.
    StepFrame();
    TouchUp(finger, p);
    StepFrame();
}

void HeadlessRuntime::MouseDown(Vector2 p, int button) { InputInjector::MouseDown(button, p); }
void HeadlessRuntime::MouseUp(Vector2 p, int button) { InputInjector::MouseUp(button, p); }
void HeadlessRuntime::KeyDown(KeyCode key) { InputInjector::KeyDown(key); }
void HeadlessRuntime::KeyUp(KeyCode key) { InputInjector::KeyUp(key); }

void HeadlessRuntime::PressKey(KeyCode key) {
    KeyDown(key);
    StepFrame();
    KeyUp(key);
    StepFrame();
}

} // namespace engine::test
