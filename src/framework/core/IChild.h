#pragma once
// Small interfaces shared by the framework's collections.

namespace Game::Shapes::Engine::Common {

// An item that belongs to one collection at a time; the parent is that collection.
class IChild {
public:
    virtual ~IChild() = default;
    virtual const void* Parent() const = 0;
    virtual void SetParent(const void* theParent) = 0;
};

// An item identified by an id of type TValue.
template <class TValue>
class IOwnerId {
public:
    virtual ~IOwnerId() = default;
    virtual TValue Id() const = 0;
    virtual void SetId(TValue theId) = 0;
};

template <class TValue>
class ICopyable {
public:
    virtual ~ICopyable() = default;
    virtual TValue Copy(const TValue& theOther) = 0;
};

} // namespace Game::Shapes::Engine::Common
