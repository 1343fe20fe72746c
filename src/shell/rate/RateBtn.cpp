/*
 * Shows and hides the rate button, tells a listener about each change and passes presses on to
 * RateManager. The object deactivates itself on waking, so it is reached through instance until
 * Show activates it.
 */
#include "src/shell/rate/RateBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "src/shell/rate/RateManager.h"

void RateBtn::Awake() {
    instance = this;
    gameObject()->SetActive(false);
}

void RateBtn::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void RateBtn::OnPress() {
    if (RateManager* manager = RateManager::instance.get()) manager->OnRateBtnPress();
}

void RateBtn::Show() {
    // The listener runs before the button becomes active.
    if (onShowRate) onShowRate();
    gameObject()->SetActive(true);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(true);
}

void RateBtn::Hide() {
    if (onHideRate) onHideRate();
    gameObject()->SetActive(false);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        // Switched off and rebound so that the next Show starts the animation afresh instead of
        // from the pose it was left in.
        animator->SetEnabled(false);
        animator->Rebind();
    }
}

const engine::MethodTable* RateBtn::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("OnPress", &RateBtn::OnPress)
                                                 .Add("Show", &RateBtn::Show)
                                                 .Add("Hide", &RateBtn::Hide);
    return &table;
}
