#pragma once
// Recycles piece objects by name: a released object waits inactive under the pool until the
// next allocation of its name. Templates come from a container and are found by name, letter
// case ignored.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/framework/collections/AuthoredCollections.h"

namespace Game::Shapes::Common {

// Object templates named by form id.
class PrefabContainer : public Engine::Quillforms::Collections::List<engine::GameObject*> {
public:
    // The first template whose name equals the name, letter case ignored; null when none.
    engine::GameObject* Find(std::string_view theName) const;
};

class ObjectPool : public engine::Behaviour {
public:
    engine::Ref<PrefabContainer> mPrefabs;

    // Null when no template has that name, even if objects of the name wait in the pool.
    engine::GameObject* Allocate(const std::string& theTypeName);
    // Only objects whose parent is this pool's object.
    void Free(engine::GameObject* theObject);

    int WaitingCount(const std::string& theTypeName) const;

private:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> mPool;
};

} // namespace Game::Shapes::Common
