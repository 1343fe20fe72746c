/*
 * Decides when the menu's rate button and the rate popup appear, from saved preferences and
 * finished scene loads. Start hooks two scene manager events: one handler may show the button
 * after a load, the other may open the popup after a return from a game. Both demand a network, a
 * set likeApp flag and no earlier rating. An automatic opening closes one saved usage window and
 * sets a flag that stops this manager from opening the popup by itself again.
 */
#include "src/shell/rate/RateManager.h"

#include "engine/core/Application.h"
#include "engine/core/MethodTable.h"
#include "engine/device/LinkOpener.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/popups/ShellLinks.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/rate/RateBtn.h"
#include "src/shell/rate/RatePopup.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace {
UserPreferences& User() { return *UserPreferences::Instance(); }
} // namespace

void RateManager::Awake() { instance = this; }

void RateManager::Start() {
    _sceneManager = GlobalSceneManager::instance;
    if (GlobalSceneManager* manager = _sceneManager.get()) {
        // OnDestroy needs these tokens to leave the two lists, and _subscribed tells it that they
        // were really handed out.
        _loadedToken = manager->onAnySceneLoaded.Add(this, &RateManager::ShowRateBtnInAvailable);
        _afterGamesToken = manager->onAnySceneAfterGamesLoaded.Add(this, &RateManager::ShowRateInAvailable);
        _subscribed = true;
    }
}

void RateManager::OnDestroy() {
    // The scene manager outlives this manager's scene: leave its lists.
    if (GlobalSceneManager* manager = _sceneManager.get(); manager && _subscribed) {
        manager->onAnySceneLoaded.Remove(_loadedToken);
        manager->onAnySceneAfterGamesLoaded.Remove(_afterGamesToken);
    }
    _subscribed = false;
    // Another manager may have taken over the static reference in its own Awake, so only an entry
    // that still points here is cleared.
    if (instance.get() == this) instance = nullptr;
}

// A window that was never stored reads as true, so it stays open until SetWindow stores false.
bool RateManager::Window(const char* key) { return User().prefs().Get<bool>(key, true); }

void RateManager::SetWindow(const char* key, bool value) {
    User().prefs().Set(key, Value(value));
    User().Save();
}

bool RateManager::canShowRateBtn() {
    Prefs::Data& prefs = User().prefs();
    // A stored value wins over the session count: a stored false keeps the button off in any
    // session.
    if (prefs.HasKey(kShowRateButton)) return prefs.Get<bool>(kShowRateButton, false);
    if (User().Session() < 2) return false;
    // This query also writes: the first call from session 2 on stores true, and later calls then
    // return at the HasKey test.
    SetWindow(kShowRateButton, true);
    return true;
}

bool RateManager::_canShowFirstRate() {
    return Window(kFirstWindow) && User().trackFinishCount() >= 2 && User().Session() >= 2;
}
// The session numbers here are lower bounds, so a window not used in session 8 can still open the
// popup in session 11.
bool RateManager::_canShowThirdRate() { return Window(kThirdWindow) && User().Session() >= 8; }
bool RateManager::_canShowFourthRate() {
    return engine::Application::platform() == engine::RuntimePlatform::Android && Window(kFourthWindow) &&
           User().Session() >= 16;
}
void RateManager::SetCanShowFirstRate(bool value) { SetWindow(kFirstWindow, value); }
void RateManager::SetCanShowThirdRate(bool value) { SetWindow(kThirdWindow, value); }
void RateManager::SetCanShowFourthRate(bool value) { SetWindow(kFourthWindow, value); }

bool RateManager::IsShowRateBtnInAvailable() {
    return Misc::InternetAvailable() && User().likeApp() && !User().isRated() && canShowRateBtn();
}

void RateManager::ShowRateBtnInAvailable() {
    if (!Misc::InternetAvailable() || !User().likeApp() || User().isRated()) return;
    // The event follows loads of any scene, so those ending outside the menu stop here, before
    // canShowRateBtn can write its key.
    if (GlobalSceneManager::currentSceneName() != ConstantsQ4::MenuScene) return;
    if (!canShowRateBtn()) return;
    if (RateBtn* button = RateBtn::instance.get()) button->Show();
}

void RateManager::ShowRateInAvailable() {
    if (User().isRated() || !User().likeApp() || !Misc::InternetAvailable() || _isRateShownInSession) return;
    if (_canShowFirstRate() || _canShowThirdRate() || _canShowFourthRate()) ShowRatePopup();
}

void RateManager::ShowRatePopup() {
    if (UIController* ui = UIController::instance.get())
        if (RatePopup* popup = ui->ratePopup.get()) popup->Show();
    // Closes only the first open window in this order. In session 16 on Android with two finishes
    // and all three windows open, the first closes and the other two stay for later managers.
    if (_canShowFirstRate()) SetCanShowFirstRate(false);
    else if (_canShowThirdRate()) SetCanShowThirdRate(false);
    else if (_canShowFourthRate()) SetCanShowFourthRate(false);
    OnTimelineRatePopupShown();
}

void RateManager::OnTimelineRatePopupShown() {
    _isRateShownInSession = true;
    // With a stored count of 2, the event reports 3 and 3 is kept for the next time.
    const int count = User().rateShowCount() + 1;
    User().SetrateShowCount(count);
    AnalyticsManager::Instance()->SendEventAppMetrica(ConstantsQ4::rate_ontimeline_show, EventParams{{"times", Value(count)}});
}

// An opening from the button closes no window, leaves the count alone and does not block a later
// automatic opening.
void RateManager::OnRateBtnPress() {
    if (UIController* ui = UIController::instance.get())
        if (RatePopup* popup = ui->ratePopup.get()) popup->Show();
}

void RateManager::HideRateBtn() {
    if (RateBtn* button = RateBtn::instance.get()) button->Hide();
}

void RateManager::GoToStore() {
    // The flag records the trip to the store, not a confirmed rating; once it is set, the button
    // and popup checks both fail.
    User().SetisRated(true);
    engine::LinkOpener::Open(ShellLinks::storeUrl());
}

const engine::MethodTable* RateManager::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ShowRateBtnInAvailable", &RateManager::ShowRateBtnInAvailable)
                                                 .Add("ShowRateInAvailable", &RateManager::ShowRateInAvailable)
                                                 .Add("OnRateBtnPress", &RateManager::OnRateBtnPress)
                                                 .Add("HideRateBtn", &RateManager::HideRateBtn)
                                                 .Add("GoToStore", &RateManager::GoToStore);
    return &table;
}
