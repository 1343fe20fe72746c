#pragma once
// A weak handle kept by the current runtime instead of the process: a static of this type
// (a scene component's `instance`) reads empty in a new runtime, so no test resets it by hand.
// Reads and writes like a `Ref<T>`.
//
//   static inline engine::PerRuntimeRef<UIController> instance;
//   instance = this;  if (UIController* c = instance.get()) ...
//
// `Tag` tells apart two statics of the same type. Main thread only.

#include "engine/core/ModuleState.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T, class Tag = T>
class PerRuntimeRef {
public:
    T* get() const { return Slot().get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<T>() const { return Slot(); }

    PerRuntimeRef& operator=(T* object) {
        Slot() = object;
        return *this;
    }
    PerRuntimeRef& operator=(const Ref<T>& object) {
        Slot() = object;
        return *this;
    }

private:
    struct Held {
        Ref<T> ref;
    };
    static Ref<T>& Slot() { return ModuleState<Held>::Get().ref; }
};

// A plain value kept by the current runtime: every runtime starts from `Tag::initial`.
template <class T, class Tag>
class PerRuntimeValue {
public:
    T& get() const { return ModuleState<Held>::Get().value; }
    operator T() const { return get(); }
    PerRuntimeValue& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    struct Held {
        T value = Tag::initial;
    };
};

} // namespace engine
