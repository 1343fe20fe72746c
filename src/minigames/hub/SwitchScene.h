#pragma once
// Bound to a control of a hub scene: leaves for another scene behind the loading screen.

#include "engine/content/AssetReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"

class SwitchScene : public engine::Behaviour {
public:
    engine::AssetReference sceneForLoading;
    void LoadScene();
    const engine::MethodTable* methodTable() const override;
};
