#pragma once
// Base of every engine object (game objects, components, textures, clips, ...).
// Identity is the instance id: unique, in creation order, never reused.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class GameObject;
class Transform;

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: new id, no handles, same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return instanceId_; }
    int GetHashCode() const { return instanceId_; }

    // False once the destruction was carried out (the "live-object test").
    bool alive() const { return !destroyed_; }
    // A Destroy was requested and not yet carried out.
    bool isDestroyPending() const { return destroyPending_; }

    // Deferred to the frame's destroy phase; `delay` in scaled seconds.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);

    // Makes `object` owned by the runtime: Destroy then frees it. Free-standing objects
    // (textures, materials, clips) are made this way; game objects and components always are.
    template <class T, class... Args>
    static T* New(Args&&... args) {
        T* object = new T(static_cast<Args&&>(args)...);
        object->AdoptByRuntime();
        return object;
    }

    // Carries out the destruction now (runtime use): callbacks, handles cleared, memory
    // released at the end of the frame when the runtime owns the object.
    virtual void CarryOutDestroy();

protected:
    // Called once when the destruction is carried out, before handles read empty.
    virtual void OnObjectDestroyed() {}
    void MarkDestroyed();

private:
    friend detail::RefBlock* detail::BlockOf(const Object*);
    friend class Runtime;
    friend struct Runtime::Impl;
    void AdoptByRuntime();

    int instanceId_;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool ownedByRuntime_ = false;
    mutable detail::RefBlock* block_ = nullptr;
};

// Live-object test on a raw pointer that may point at a destroyed (not yet freed) object.
inline bool IsAlive(const Object* object) { return object && object->alive(); }

inline void Destroy(Object* object, float delay = 0.0f) { Object::Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Object::DestroyImmediate(object); }

} // namespace engine
