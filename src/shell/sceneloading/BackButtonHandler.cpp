/*
 * Turns the back key into a step back through loaded scenes or, in the menu, into closing what is
 * open. Each finished load reaches SceneRoute, which keeps the history, and Update reads the key
 * and passes it to OnBackPressed. Update also renews the subscription each frame, so the history
 * keeps up with a replaced scene manager.
 */
#include "src/shell/sceneloading/BackButtonHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MethodTable.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/sceneloading/CarSceneSwitcher.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

void BackButtonHandler::Awake() {
    instance = this;
    _scenesMap.clear();
}

void BackButtonHandler::Start() { Subscribe(); }

GlobalSceneManager* BackButtonHandler::Subscribe() {
    // The scene manager may wake after this handler (another order of the start-up content) or
    // be replaced; the history follows whichever manager is current.
    GlobalSceneManager* current = GlobalSceneManager::instance.get();
    // Nothing to do when the known manager is still current and already subscribed to, or when
    // there is none at all.
    if (current == _sceneManager.get() && (_subscribed || !current)) return current;
    // Must run before _sceneManager changes, because the token belongs to the old manager's list.
    Unsubscribe();
    _sceneManager = current;
    if (current) {
        _routeToken = current->onAnySceneLoaded.Add(this, &BackButtonHandler::SceneRoute);
        _subscribed = true;
    }
    return current;
}

void BackButtonHandler::Unsubscribe() {
    if (GlobalSceneManager* manager = _sceneManager.get(); manager && _subscribed) manager->onAnySceneLoaded.Remove(_routeToken);
    _subscribed = false;
}

void BackButtonHandler::OnDestroy() {
    Unsubscribe();
    if (instance.get() == this) instance = nullptr;
}

void BackButtonHandler::SceneRoute() {
    const std::string sceneName = GlobalSceneManager::currentSceneName();
    // With a history of Menu, A, B, loading A cuts it to Menu and then appends A, giving Menu, A.
    // For a new scene the search yields the end, nothing is erased and the name is appended.
    auto found = std::find(_scenesMap.begin(), _scenesMap.end(), sceneName);
    _scenesMap.erase(found, _scenesMap.end());
    _scenesMap.push_back(sceneName);
}

void BackButtonHandler::Update() {
    // Subscribing comes before the early returns, so scenes are recorded even while another
    // handler has the key.
    GlobalSceneManager* manager = Subscribe();
    if (isAnotherHandler || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!manager || !manager->loaded) return;
    OnBackPressed();
}

void BackButtonHandler::OnBackPressed() {
    if (GlobalSceneManager::currentSceneName() != ConstantsQ4::MenuScene) {
        if (_scenesMap.size() < 2) return;
        // The last entry is the present scene, so the one before it is the target: A for Menu, A,
        // B. It is copied because a finished load changes the vector through SceneRoute.
        const std::string target = _scenesMap[_scenesMap.size() - 2];
        if (CarSceneSwitcher* cars = CarSceneSwitcher::live()) {
            cars->LoadScene(target, 0);
        } else if (GlobalSceneManager* manager = GlobalSceneManager::instance.get()) {
            manager->LoadScene(target, nullptr, nullptr, 0.0f);
        }
        return;
    }
    UIController* ui = UIController::instance.get();
    // The privacy text is tested first, then the popups; one press closes one thing, and the exit
    // popup is reached only when neither took it.
    if (PrivacyPolicyAlert* privacy = ui ? ui->privacyPolicyAlert.get() : nullptr; privacy && privacy->CheckShowedContent()) {
        privacy->HideContent();
        return;
    }
    if (UIController::HideActive()) return;
    ShowExitPanel();
}

void BackButtonHandler::ShowExitPanel() {
    UIController* ui = UIController::instance.get();
    ExitPopup* exit = ui ? ui->exitPopup.get() : nullptr;
    if (!exit) return;
    if (exit->gameObject()->activeInHierarchy()) exit->Hide();
    else exit->Show();
}

const engine::MethodTable* BackButtonHandler::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("SceneRoute", &BackButtonHandler::SceneRoute)
                                                 .Add("ShowExitPanel", &BackButtonHandler::ShowExitPanel);
    return &table;
}
