#include "content/scenes/StartupComponents.h"

#include "engine/core/SceneManager.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace playroom::content {

void AdvanceAfter::Start() { StartCoroutine(Advance()); }

engine::Routine AdvanceAfter::Advance() {
    co_yield engine::WaitForSecondsRealtime(seconds);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

void EnterMenu::Start() {
    // Usage events are queued from here on; they go out when an analytics server is configured.
    AnalyticsManager::SwitchOn();
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
        gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.5f);
    else
        engine::SceneManager::LoadScene(ConstantsQ4::MenuScene);
}

} // namespace playroom::content
