/*
 * Takes the game apart from the outside in: the screens, then the kernel's services and objects,
 * then the load of the menu scene. Without a kernel it warns and changes nothing.
 */
#include "src/shapes/kernel/BackToMenu.h"

#include "engine/core/Debug.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace Game::Shapes {

void BackToMenu::ToMenu() {
    Kernel* kernel = Kernel::Singleton();
    if (!kernel) {
        engine::Debug::LogWarning("No shapes kernel to leave");
        return;
    }
    // Copied while the kernel is intact, because the load that needs it comes after the teardown.
    const engine::AssetReference menu = kernel->Menu;
    if (Engine::UI::FormManager* forms = kernel->FormManager()) {
        forms->ClearPool();
        forms->DestroyAll();
        if (engine::GameObject* container = forms->Container()) engine::Object::Destroy(container);
    }
    kernel->DestroyAll();
    kernel->DropFormManager();
    engine::Object::Destroy(kernel);
    if (GlobalSceneManager* manager = GlobalSceneManager::instance.get()) manager->LoadScene(menu, nullptr, nullptr, true);
}

} // namespace Game::Shapes
