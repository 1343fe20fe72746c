#pragma once
// When to ask for a rating: the menu's rate button from the second app session on, and the rate
// popup opening by itself on a return to the menu from a game, at most once per manager and once
// per usage window (two finished races and session 2; session 8; session 16 on Android).

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class GlobalSceneManager;

class RateManager : public engine::Behaviour {
public:
    static inline engine::Ref<RateManager> instance;
    bool _isRateShownInSession = false;

    static constexpr const char* kShowRateButton = "show_rate_button";
    static constexpr const char* kFirstWindow = "show_native_first_rate";
    static constexpr const char* kThirdWindow = "show_native_third_rate";
    static constexpr const char* kFourthWindow = "show_native_fourth_rate";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool canShowRateBtn();
    bool _canShowFirstRate();
    bool _canShowThirdRate();
    bool _canShowFourthRate();
    void SetCanShowFirstRate(bool value);
    void SetCanShowThirdRate(bool value);
    void SetCanShowFourthRate(bool value);

    bool IsShowRateBtnInAvailable();
    void ShowRateBtnInAvailable();
    void ShowRateInAvailable();
    void ShowRatePopup();
    void OnTimelineRatePopupShown();
    void OnRateBtnPress();
    void HideRateBtn();
    void GoToStore();

    const engine::MethodTable* methodTable() const override;

private:
    static bool Window(const char* key);
    static void SetWindow(const char* key, bool value);
    engine::Ref<GlobalSceneManager> _sceneManager;
    engine::EventToken _loadedToken{}, _afterGamesToken{};
    bool _subscribed = false;
};
