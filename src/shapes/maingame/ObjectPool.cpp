/*
 * Hands out piece objects by name, taking a waiting one before instantiating the template. Free
 * files an object under its name, deactivates it and disposes its resettable components; Allocate
 * reverses this by activating it and exposing them again.
 */
#include "src/shapes/maingame/ObjectPool.h"

#include <algorithm>
#include <cctype>

#include "src/framework/core/ResettableComponent.h"

namespace Game::Shapes::Common {

namespace {
// The casts matter because tolower is undefined for negative char values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

engine::GameObject* PrefabContainer::Find(std::string_view theName) const {
    for (engine::GameObject* prefab : _items)
        if (engine::IsAlive(prefab) && SameIgnoringCase(prefab->name, theName)) return prefab;
    return nullptr;
}

// Templates match in any letter case, but waiting objects are keyed by the exact name: "Ball" and
// "ball" share a template and wait in separate stacks.
engine::GameObject* ObjectPool::Allocate(const std::string& theTypeName) {
    PrefabContainer* prefabs = mPrefabs.get();
    engine::GameObject* prefab = prefabs ? prefabs->Find(theTypeName) : nullptr;
    if (!prefab) return nullptr;
    engine::GameObject* object = nullptr;
    bool reused = false;
    if (auto it = mPool.find(theTypeName); it != mPool.end()) {
        auto& stack = it->second;
        // Entries whose object no longer exists yield null and are dropped until a live one turns
        // up.
        while (!stack.empty() && !object) {
            object = stack.back().get();
            stack.pop_back();
        }
        reused = object != nullptr;
    }
    if (!object) object = engine::Instantiate(prefab, transform());
    // Free uses this name as the key, so it must not be changed while the object is in use.
    object->name = theTypeName;
    object->SetActive(true);
    if (reused)
        for (auto* component : object->GetComponents<Engine::Components::ResettableComponent>())
            if (component->Disposed()) component->Expose();
    return object;
}

void ObjectPool::Free(engine::GameObject* theObject) {
    if (!engine::IsAlive(theObject) || theObject->transform()->parent() != transform()) return;
    mPool[theObject->name].emplace_back(theObject);
    theObject->SetActive(false);
    for (auto* component : theObject->GetComponents<Engine::Components::ResettableComponent>())
        if (!component->Disposed()) component->Dispose();
}

// Counts only entries that still refer to an object.
int ObjectPool::WaitingCount(const std::string& theTypeName) const {
    auto it = mPool.find(theTypeName);
    if (it == mPool.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return r.get(); }));
}

} // namespace Game::Shapes::Common
