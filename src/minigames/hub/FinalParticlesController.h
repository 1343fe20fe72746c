#pragma once
// The finale shown when a game is won: a raccoon with particles. Its animation ends with
// `SwitchSceneComplete`, which moves the hub on.

#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"

class FinalParticlesController : public engine::Behaviour {
public:
    static inline engine::Ref<FinalParticlesController> instance;
    // True while a finale plays; game switches wait for it.
    static inline bool IsPlay = false;
    static constexpr float kHideDelay = 2.0f;

    void Awake() override;
    void EnableRaccon();
    void CompleteAnimation();

    const engine::MethodTable* methodTable() const override;
};
