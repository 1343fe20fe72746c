/*
 * Connects the shapes game's base content to its additional screens, endless game and kernel
 * services, mostly by passing calls on.
 */
#include "content/games/shapes/ShapesExtensions.h"

#include "content/games/shapes/ShapesExtraGame.h"
#include "content/games/shapes/ShapesScreens.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/ui/forms/ShapesKernelServices.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace playroom::content::shapes_content {

// The caller owns the returned services. The popups object is separate: it is created as a side
// effect and outlives scene changes, so a second call would create another one.
std::shared_ptr<Game::Shapes::KernelServices> MakeKernelServices() {
    // The back key's list of popups lives as long as the game's services, across its scenes.
    engine::GameObject* popups = engine::GameObject::Create("Popups");
    popups->AddComponent<Game::Shapes::PopupsContainer>();
    engine::DontDestroyOnLoad(popups);
    return std::make_shared<Game::Shapes::UI::Forms::ShapesKernelServices>();
}

void AddExtraForms() { AddScreenForms(); }

void RegisterExtraScenes(const std::string& label) {
    engine::Content::RegisterScene(Game::Shapes::Scenes::ExtraGame, label, [](engine::Scene) { BuildExtraGame(); });
}

} // namespace playroom::content::shapes_content
