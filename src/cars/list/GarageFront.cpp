/*
 * Sets the garage list's spacing once from the main camera's aspect and, in two particular scenes,
 * stops listed sprites from reacting to sprite masks.
 */
#include "src/cars/list/GarageFront.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "src/shell/screen/QualitySetter.h"

namespace cars::list {

void GarageListSpacing::Awake() {
    const engine::Camera* camera = engine::Camera::main();
    auto* layout = GetComponent<engine::HorizontalLayoutGroup>();
    if (camera && layout) layout->SetSpacing(SpacingFor(camera->aspect()));
}

void GarageMask::Start() {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // The name is compared with the current quality appended, so `QualitySetter::quality` must
    // already match the loaded scene when Start runs; "OutDoorTest" carries no suffix.
    if (scene != "OutDoor" + QualitySetter::quality && scene != "OutDoorTest") return;
    for (const auto& part : parts) {
        engine::GameObject* go = part.get();
        if (!go) break;
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) renderer->maskInteraction = engine::SpriteMaskInteraction::None;
    }
}

} // namespace cars::list
