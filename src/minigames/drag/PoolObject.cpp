/*
 * Builds its pools of inactive copies in Awake and afterwards only rotates through them. Each tag
 * owns one queue and one parent object, and spawning takes the front copy, moves it to the back
 * and shows it.
 */
#include "src/minigames/drag/PoolObject.h"

#include "engine/core/Debug.h"

void PoolObject::Awake() {
    poolDictionary.clear();
    if (!instance) instance = this;
    for (const Pool& pool : pools) {
        if (poolDictionary.count(pool.tag)) {
            engine::Debug::LogWarning("PoolObject: a second pool is tagged \"" + pool.tag + "\"; it is skipped");
            continue;
        }
        engine::GameObject* parent = engine::GameObject::Create(pool.tag + "Parent");
        parent->transform()->SetParent(transform(), true);
        // The entry is created before the original is checked, so a pool without one is known but
        // empty, and SpawnObject returns null for it.
        auto& queue = poolDictionary[pool.tag];
        engine::GameObject* original = pool.poolObject.get();
        if (!original) continue;
        for (int i = 0; i < pool.sizeCount; ++i) {
            engine::GameObject* copy = engine::Instantiate(original, parent->transform());
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
    }
}

engine::GameObject* PoolObject::SpawnObject(const std::string& tagObject, engine::Vector3 position) {
    auto it = poolDictionary.find(tagObject);
    if (it == poolDictionary.end() || it->second.empty()) return nullptr;
    engine::Ref<engine::GameObject> ref = it->second.front();
    // With three copies, the fourth call gets the first copy again, even if it is still showing.
    it->second.pop_front();
    it->second.push_back(ref);
    engine::GameObject* go = ref.get();
    // A destroyed copy makes this call spawn nothing, but the queue has already advanced, so the
    // next call tries the next copy.
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetPosition(position);
    return go;
}
