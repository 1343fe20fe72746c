/*
 * Turns multi-touch off, then, if no object tagged "Managers" is found, instantiates the template
 * as a persistent object and destroys its own.
 */
#include "src/cars/core/ManagersController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace cars::core {

void ManagersController::Awake() {
    engine::Input::SetMultiTouchEnabled(false);
    if (engine::GameObject::FindWithTag("Managers")) return;
    if (engine::GameObject* source = managersTemplate.get()) engine::DontDestroyOnLoad(engine::Instantiate(source));
    engine::Object::Destroy(gameObject());
}

} // namespace cars::core
