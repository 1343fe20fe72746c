#include "src/minigames/hub/FinalParticlesController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"

void FinalParticlesController::Awake() {
    if (!instance) instance = this;
    // A finale cut off by leaving the hub must not block the buttons of the next visit.
    IsPlay = false;
    gameObject()->SetActive(false);
}

void FinalParticlesController::EnableRaccon() {
    IsPlay = true;
    gameObject()->SetActive(true);
    // Every finale plays its animation from the start.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->Rebind();
}

void FinalParticlesController::CompleteAnimation() {
    IsPlay = false;
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine([](engine::GameObject* self) -> engine::Routine {
        co_yield engine::WaitForSeconds(kHideDelay);
        self->SetActive(false);
    }(gameObject()));
}

const engine::MethodTable* FinalParticlesController::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("EnableRaccon", &FinalParticlesController::EnableRaccon)
                                                 .Add("CompleteAnimation", &FinalParticlesController::CompleteAnimation);
    return &table;
}
