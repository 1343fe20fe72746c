#pragma once
// Game objects: name, tag, layer, active flag, one transform and an ordered list of components.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // A new object in the active scene, or in its parent's scene when given a parent.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // Same with a derived transform type (the ui module's RectTransform).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateInternal(std::move(name), parent, MakeTransform<TTransform>(), false);
    }
    // A template: outside every scene, never receives callbacks; Instantiate copies it.
    static GameObject* CreateTemplate(std::string name = "New Game Object");
    template <class TTransform>
    static GameObject* CreateTemplateWith(std::string name) {
        return CreateInternal(std::move(name), nullptr, MakeTransform<TTransform>(), true);
    }

    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    Scene scene() const;
    bool isTemplate() const;

    // Awake and OnEnable run inside the call when the object is active (not for templates or
    // a scene still being built); the component is findable from its own Awake.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "the transform comes with the object");
        T* c = new T(std::forward<Args>(args)...);
        unsigned mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = Behaviour::CallbackMaskOf<T>();
        Component* (*clone)(const Component&) = nullptr;
        if constexpr (std::is_copy_constructible_v<T>)
            clone = [](const Component& o) -> Component* { return new T(static_cast<const T&>(o)); };
        Attach(c, mask, clone);
        return c;
    }
    // "Add if missing".
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }

    // Components by type, derived types included. Order: object before children, siblings in
    // order, components in order of addition.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    const std::vector<Component*>& components() const { return components_; }
    // Changes whenever a component is added or removed (for lookups cached per object).
    unsigned componentsVersion() const { return componentsVersion_; }

    // Messages reach the components of an active object, enabled or not; components without
    // the method or with another argument kind are skipped.
    void SendMessage(std::string_view method, const MethodArg& arg = {}) const;
    // To this object and all its descendants.
    void BroadcastMessage(std::string_view method, const MethodArg& arg = {}) const;
    // Animation event: calls the method on every component that has it; logs when none does.
    bool CallAnimationEvent(std::string_view method, const MethodArg& arg = {}) const;

    // Scene-wide finds over every loaded scene and the kept set, active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    void CarryOutDestroy() override;

private:
    friend struct Runtime::Impl;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    ~GameObject() override;

    template <class TTransform>
    static std::pair<Transform*, Component* (*)(const Component&)> MakeTransform() {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        return {new TTransform(), [](const Component& o) -> Component* {
                    return new TTransform(static_cast<const TTransform&>(o));
                }};
    }
    static GameObject* CreateInternal(std::string name, Transform* parent,
                                      std::pair<Transform*, Component* (*)(const Component&)> transform,
                                      bool asTemplate);
    void Attach(Component* component, unsigned callbackMask, Component* (*clone)(const Component&));
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    std::vector<Component*> components_;
    unsigned componentsVersion_ = 1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    int sceneHandle_ = 0; // meaningful on roots; children read their root's
    int registryIndex_ = -1;
    bool runtimeDestroying_ = false;
};

// Puts the object's root in the kept set (survives single-mode scene loads). Idempotent.
void DontDestroyOnLoad(Object* object);

// Deep copy of the object tree with active flags, enabled flags and field values; Ref fields
// that point into the copied tree are remapped to the copies. The copy keeps the original's
// name. Awake/OnEnable of the copy's active components run before it returns.
GameObject* Instantiate(const GameObject* original);
// Under `parent` keeping the original's local pose (or its world pose with `worldPositionStays`).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the matching component of the copy.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation);
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original) {
    return static_cast<T*>(InstantiateComponent(original, nullptr, false, nullptr, nullptr));
}
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays = false) {
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays, nullptr, nullptr));
}
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, false, &position, &rotation));
}

namespace detail {
// Every live non-template game object in creation order (scene-wide finds).
const std::vector<GameObject*>& AllGameObjects();
} // namespace detail

// First component of type T on an object active in the hierarchy (component enabled or not), in
// creation order; `includeInactive` widens it to inactive objects.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : detail::AllGameObjects()) {
        if (!go || !go->alive() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (Component* c : go->components())
            if (T* t = dynamic_cast<T*>(c); t && t->alive()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : detail::AllGameObjects()) {
        if (!go || !go->alive() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (Component* c : go->components())
            if (T* t = dynamic_cast<T*>(c); t && t->alive()) out.push_back(t);
    }
    return out;
}

// ---- template definitions ----

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c); t && c->alive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c); t && c->alive()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_) {
        if (T* t = dynamic_cast<T*>(c); t && c->alive()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInParent(bool i) const {
    return gameObject_->GetComponentsInParent<T>(i);
}

} // namespace engine
