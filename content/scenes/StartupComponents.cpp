#include "content/scenes/StartupComponents.h"

#include "engine/core/SceneManager.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shell/GlobalSceneManager.h"

namespace playroom::content {

void AdvanceAfter::Start() { StartCoroutine(Advance()); }

engine::Routine AdvanceAfter::Advance() {
    co_yield engine::WaitForSecondsRealtime(seconds);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

void EnterMenu::Start() {
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
        gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.5f);
    else
        engine::SceneManager::LoadScene(ConstantsQ4::MenuScene);
}

} // namespace playroom::content
