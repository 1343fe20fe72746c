#pragma once
// State of an engine module that belongs to one runtime: the current runtime owns one `T`,
// made on first use and destroyed with the runtime, so every runtime starts from a clean
// slate. The module's static facade reads it through `ModuleState<T>::Get()`.
//
//   struct TweenLists { std::vector<Tween*> all; };
//   ModuleState<TweenLists>::Get().all.push_back(t);
//
// Without a runtime (or while one takes its systems down) Get() hands out a process-wide
// stand-in, so that a facade called then stays harmless. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace engine {

template <class T>
class ModuleState final : public System {
public:
    T value;

    // The current runtime's T, made when missing.
    static T& Get() {
        if (T* found = Find()) return *found;
        Runtime* runtime = Runtime::current();
        if (runtime && runtime->acceptsSystems())
            if (auto* added = runtime->AddSystem(std::make_unique<ModuleState>())) return Remember(*runtime, added->value);
        return Detached();
    }

    // The current runtime's T, or null when it has none yet.
    static T* Find() {
        Runtime* runtime = Runtime::current();
        if (!runtime || !runtime->acceptsSystems()) return nullptr;
        Cache& cache = TheCache();
        if (cache.serial == runtime->serial()) return cache.value;
        if (auto* state = runtime->GetSystem<ModuleState>()) return &Remember(*runtime, state->value);
        return nullptr;
    }

private:
    struct Cache {
        std::uint64_t serial = 0;
        T* value = nullptr;
    };
    static Cache& TheCache() {
        static Cache cache;
        return cache;
    }
    static T& Remember(Runtime& runtime, T& value) {
        TheCache() = {runtime.serial(), &value};
        return value;
    }
    static T& Detached() {
        static T detached;
        return detached;
    }
};

} // namespace engine
