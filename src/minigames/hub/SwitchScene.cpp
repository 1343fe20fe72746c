/*
 * Passes the referenced scene to the global scene manager, and registers the method by name for
 * callers that look it up; without a manager nothing happens.
 */
#include "src/minigames/hub/SwitchScene.h"

#include "src/shell/sceneloading/GlobalSceneManager.h"

void SwitchScene::LoadScene() {
    if (GlobalSceneManager* manager = GlobalSceneManager::instance.get())
        manager->LoadScene(sceneForLoading, nullptr, nullptr, true);
}

const engine::MethodTable* SwitchScene::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("LoadScene", &SwitchScene::LoadScene);
    return &table;
}
