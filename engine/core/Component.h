#pragma once
// A component lives on exactly one game object, which owns it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;

class Component : public Object {
public:
    Component() = default;
    // Copies field values only; the copy belongs to no object until attached.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Named methods of this class (Invoke, messages, animation events, callback lists).
    virtual const MethodTable* methodTable() const { return nullptr; }
    // Calls the named method when the table has it with a matching argument kind.
    bool CallMethod(std::string_view name, const MethodArg& arg = {});

    void SendMessage(std::string_view method, const MethodArg& arg = {}) const;
    void BroadcastMessage(std::string_view method, const MethodArg& arg = {}) const;

    // Full type name with namespace, as written in C++ ("Game::Shapes::Board").
    std::string typeName() const;

    // A fresh copy for Instantiate. The default copy-constructs the concrete type given to
    // AddComponent; override when a plain copy would share run-time state.
    virtual Component* Clone() const;

    // Runtime bookkeeping; not for game code.
    struct RuntimeState {
        bool awoken = false;
        bool started = false;
        bool destroying = false;
        bool enabledLive = false;  // OnEnable delivered and no OnDisable since
        bool pendingStart = false;
        unsigned listed = 0;       // callback lists this component is in
        int routines = 0;          // routines hosted (for a quick skip on stop)
        int invokes = 0;           // invokes scheduled
        unsigned callbackMask = ~0u;  // Behaviour::Callback bits the concrete type overrides
        Component* (*cloneFn)(const Component&) = nullptr;
    };
    RuntimeState& runtimeState() { return state_; }
    const RuntimeState& runtimeState() const { return state_; }

    void CarryOutDestroy() override;

private:
    friend class GameObject;
    friend struct Runtime::Impl;
    GameObject* gameObject_ = nullptr;
    RuntimeState state_;
};

} // namespace engine
