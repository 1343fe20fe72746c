#pragma once
// Objects that are used, returned to a pool and reused: Expose takes one into use, Dispose
// makes it idle.

namespace Game::Shapes::Engine::Common {

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Expose() = 0;
    virtual void Dispose() = 0;
};

} // namespace Game::Shapes::Engine::Common
