#pragma once
// Objects that are used, returned to a pool and reused: Expose takes one into use, Dispose
// makes it idle.

#include <typeinfo>

namespace Game::Shapes::Engine::Common {

// dynamic_cast<I*>(p) with a small cache of whether p's dynamic type implements I, so the
// common "does not" answer costs a type-id read. Four entries, as the storage readers' loops
// alternate between a few types (a container and its items).
template <class I, class T>
I* FastCast(T* p) {
    if (!p) return nullptr;
    struct Cache {
        const std::type_info* types[4] = {};
        bool has[4] = {};
        unsigned next = 0;
    };
    thread_local Cache cache;
    const std::type_info* type = &typeid(*p);
    for (int i = 0; i < 4; ++i)
        if (cache.types[i] == type) return cache.has[i] ? dynamic_cast<I*>(p) : nullptr;
    I* cast = dynamic_cast<I*>(p);
    const unsigned slot = cache.next++ % 4;
    cache.types[slot] = type;
    cache.has[slot] = cast != nullptr;
    return cast;
}

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Expose() = 0;
    virtual void Dispose() = 0;
};

} // namespace Game::Shapes::Engine::Common
