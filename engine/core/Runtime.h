#pragma once
// The engine runtime: owns every object, the scenes, the systems and the frame loop.
// Exactly one is current at a time (the engine's static APIs read it).
//
//   engine::RuntimeOptions options;
//   options.clock = std::make_shared<engine::SimulatedClock>();
//   engine::Runtime runtime(std::move(options));
//   runtime.AddSystem(std::make_unique<MySystem>());
//   engine::SceneManager::CreateScene("Main");
//   runtime.Step();   // one frame

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/System.h"

namespace engine {

struct RuntimeOptions {
    std::shared_ptr<Clock> clock;     // default: RealClock
    ApplicationInfo application;
    DeviceInfo device;
    ScreenInfo screen;
    std::uint32_t randomSeed = 0;     // 0: seeded from the clock
    bool echoLog = true;              // copy log messages to stderr
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();
    static Runtime& Current(); // aborts with a message when there is none

    // Runs one frame (phases 1..16, see System.h).
    void Step();

    // Registers a module. Systems are run by order() then registration order. Null (and the
    // system dropped) once the runtime takes its systems down.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        static_assert(std::is_base_of_v<System, T>);
        if (!acceptsSystems()) return nullptr;
        T* raw = system.get();
        AddSystemInternal(std::unique_ptr<System>(std::move(system)));
        return raw;
    }
    void RemoveSystem(System* system);
    template <class T>
    T* GetSystem() const {
        for (System* s : systems())
            if (T* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    std::vector<System*> systems() const;
    // False once the runtime takes its systems down (the end of its destructor).
    bool acceptsSystems() const;
    // A number of this runtime's own, never given to another runtime of the process.
    std::uint64_t serial() const;

    MainThreadQueue& mainThreadQueue();
    Clock& clock();

    // Device state changes (front-end or tests).
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    bool quitRequested() const;
    // OnApplicationQuit to every component and system, then disables and destroys everything.
    // Runs at most once; the destructor calls it.
    void Shutdown();
    bool isShutDown() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    void AddSystemInternal(std::unique_ptr<System> system);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
