/*
 * Moves its object to a target within one second when MoveOut is called, directly or through the
 * method table under that name.
 */
#pragma once
// Bound in the content: an animal leaves for another place.

#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/TransformTweens.h"

class MoveOutAnimal : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tagetMovePosition;

    void MoveOut() {
        // The target's position is read once, so later movement of the target isn't followed.
        if (engine::Transform* target = tagetMovePosition.get())
            engine::tween::Move(transform(), target->position(), 1.0f).SetEase(engine::Ease::InBack);
    }
    const engine::MethodTable* methodTable() const override {
        static const engine::MethodTable table =
            engine::MethodTable(Behaviour::methodTable()).Add("MoveOut", &MoveOutAnimal::MoveOut);
        return &table;
    }
};
