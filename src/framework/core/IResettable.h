#pragma once
// Objects that are used, returned to a pool and reused: Expose takes one into use, Dispose
// makes it idle.

#include <typeinfo>

namespace Game::Shapes::Engine::Common {

// dynamic_cast<I*>(p) with a one-entry cache of whether p's dynamic type implements I, so the
// common "does not" answer costs a type-id read. For the storage readers' hot loops.
template <class I, class T>
I* FastCast(T* p) {
    if (!p) return nullptr;
    struct Cache {
        const std::type_info* type = nullptr;
        bool has = false;
    };
    thread_local Cache cache;
    const std::type_info& type = typeid(*p);
    if (cache.type != &type) {
        cache.type = &type;
        cache.has = dynamic_cast<I*>(p) != nullptr;
    }
    return cache.has ? dynamic_cast<I*>(p) : nullptr;
}

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Expose() = 0;
    virtual void Dispose() = 0;
};

} // namespace Game::Shapes::Engine::Common
