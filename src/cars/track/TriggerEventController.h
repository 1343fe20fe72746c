#pragma once
// Relays trigger contacts of objects matching a tag, a name part or a layer to callback lists
// bound in the scene.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"

namespace cars::track {

enum class TypeCheck { Tag = 0, Name = 1, Layer = 2 };

class TriggerEventController : public engine::Behaviour {
public:
    std::string targetObject = "Car";
    TypeCheck typeCheck = TypeCheck::Tag;
    int _targetLayer = -1;
    engine::CallbackList<> colliderEnter;
    engine::CallbackList<> colliderExit;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    // For callback lists: removes the object handed over.
    void DestroyObject(engine::GameObject* target);

    bool Matches(const engine::Collider2D* other) const;

    const engine::MethodTable* methodTable() const override;
};

} // namespace cars::track
