#include "app/StartScene.h"

#include "app/SampleScene.h"
#include "engine/core/SceneManager.h"

namespace playroom {

void LoadStartScene() {
    if (engine::SceneManager::sceneCountInBuildSettings() > 0) {
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    } else {
        engine::SceneManager::CreateScene("Sample");
        BuildSampleScene();
    }
}

} // namespace playroom
