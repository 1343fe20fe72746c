#pragma once
// Searches in the tree of scene objects. Every operation takes a missing object and then gives
// none, -1 or 0. Names compare culture-invariantly, letter case ignored when asked.

#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Shapes::Engine::Common {

class ScenodeEx {
public:
    using Predicate = std::function<bool(engine::GameObject*)>;

    // The object itself when it matches, else the first match depth-first among its children.
    static engine::GameObject* FindRecursive(engine::GameObject* theObject, std::string_view theName, bool theIgnoreCase);
    static engine::GameObject* FindRecursive(engine::GameObject* theObject, const Predicate& thePredicate);
    template <class T>
    static T* FindRecursive(engine::GameObject* theObject, std::string_view theName) {
        engine::GameObject* found = FindRecursive(theObject, theName, false);
        return found ? found->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* FindRecursive(engine::GameObject* theObject, bool theExcludeInactive) {
        if (!theObject) return nullptr;
        if (T* c = theObject->GetComponent<T>(); c && (!theExcludeInactive || theObject->activeInHierarchy())) return c;
        for (engine::Transform* child : theObject->transform()->children())
            if (T* c = FindRecursive<T>(child->gameObject(), theExcludeInactive)) return c;
        return nullptr;
    }
    template <class T>
    static T* FindRecursiveWhere(engine::GameObject* theObject, const std::function<bool(T*)>& thePredicate) {
        if (!theObject) return nullptr;
        if (T* c = theObject->GetComponent<T>(); c && thePredicate(c)) return c;
        for (engine::Transform* child : theObject->transform()->children())
            if (T* c = FindRecursiveWhere<T>(child->gameObject(), thePredicate)) return c;
        return nullptr;
    }
    // The object itself when it matches, else its first direct child that does.
    static engine::GameObject* FindChild(engine::GameObject* theObject, const Predicate& thePredicate);
    // The first direct child of that name (the object itself is not tested).
    static engine::GameObject* FindChild(engine::GameObject* theObject, std::string_view theName, bool theIgnoreCase);
    template <class T>
    static T* FindChild(engine::GameObject* theObject, std::string_view theName, bool theIgnoreCase) {
        engine::GameObject* child = FindChild(theObject, theName, theIgnoreCase);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // Own component, else one in the active descendants, else one in the parents.
    template <class T>
    static T* GetComponentInHeirarchy(engine::GameObject* theObject) {
        if (!theObject) return nullptr;
        if (T* c = theObject->GetComponent<T>()) return c;
        if (T* c = theObject->GetComponentInChildren<T>()) return c;
        return theObject->GetComponentInParent<T>();
    }
    static engine::GameObject* FirstChild(engine::GameObject* theObject);
    static engine::GameObject* LastChild(engine::GameObject* theObject);
    static engine::GameObject* GetParent(engine::GameObject* theObject);
    static int GetSiblingIndex(engine::GameObject* theObject);
    static void SetSiblingIndex(engine::GameObject* theObject, int theIndex);
    static engine::GameObject* GetChild(engine::GameObject* theObject, int theIndex);
    static int GetChildCount(engine::GameObject* theObject);

private:
    static bool NameMatches(std::string_view a, std::string_view b, bool ignoreCase);
};

} // namespace Game::Shapes::Engine::Common
