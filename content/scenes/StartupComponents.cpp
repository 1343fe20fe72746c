/*
 * Carries the app from its first scene to the menu. AdvanceAfter steps through the build order,
 * StartUpServices turns on usage events in Awake and asks for test groups in Start, and EnterMenu
 * makes the last hop. LoadingOverlaySwitch turns its object's enabling and disabling into Show and
 * Hide calls on the loading screen.
 */
#include "content/scenes/StartupComponents.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/appstate/VelmoABTest.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace playroom::content {

void AdvanceAfter::Start() { StartCoroutine(Advance()); }

engine::Routine AdvanceAfter::Advance() {
    co_yield engine::WaitForSecondsRealtime(seconds);
    // The active scene is looked up after the wait, so the step counts from whichever scene is
    // active then.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

void StartUpServices::Awake() {
    // Usage events are queued from here on; they go out when an analytics server is configured.
    AnalyticsManager::SwitchOn();
}

void StartUpServices::Start() {
    if (VelmoABTest::Url().empty()) {
        engine::Debug::Log("start-up: no analytics server configured, no A/B-test groups asked for");
        return;
    }
    VelmoABTest::Instance()->StartSendData();
}

void EnterMenu::Start() {
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
        gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.5f);
    else
        engine::SceneManager::LoadScene(ConstantsQ4::MenuScene);
}

void LoadingOverlaySwitch::OnEnable() {
    if (LoadingScreen* s = screen.get()) s->Show();
}

void LoadingOverlaySwitch::OnDisable() {
    if (LoadingScreen* s = screen.get()) s->Hide();
}

} // namespace playroom::content
