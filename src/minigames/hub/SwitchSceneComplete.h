#pragma once
// Bound to the end of the finale's animation: ends the finale and plays the next game.

#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"

class SwitchSceneComplete : public engine::Behaviour {
public:
    void SwitchScene();
    const engine::MethodTable* methodTable() const override;
};
