#pragma once
// Named pools of ready-made effect objects, shown at a place on demand; the oldest copy is
// reused when a pool runs out.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class PoolObject : public engine::Behaviour {
public:
    struct Pool {
        std::string tag;
        engine::Ref<engine::GameObject> poolObject;
        int sizeCount = 0;
    };

    static inline engine::Ref<PoolObject> instance;
    std::vector<Pool> pools;
    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> poolDictionary;

    void Awake() override;
    // Null when the pool is unknown or empty.
    engine::GameObject* SpawnObject(const std::string& tagObject, engine::Vector3 position);
    static void Spawn(const std::string& tagObject, engine::Vector3 position) {
        if (PoolObject* p = instance.get()) p->SpawnObject(tagObject, position);
    }
};
