/*
 * Quits the application from the popup's button and sets the animator's "Sad" flag when the object
 * starts.
 */
#include "src/shell/popups/ExitPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"

void ExitPopup::Quit() { engine::Application::Quit(); }

const engine::MethodTable* ExitPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(BasePopup::methodTable()).Add("Quit", &ExitPopup::Quit);
    return &table;
}

// Stays null if the object has no Animator; Start then does nothing.
void ExitAnimation::Awake() { _animator = gameObject()->GetComponent<engine::Animator>(); }

void ExitAnimation::Start() {
    if (engine::Animator* a = _animator.get()) a->SetBool("Sad", true);
}
