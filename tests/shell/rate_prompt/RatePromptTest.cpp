/*
 * Checks when the rating prompt opens by itself, when the rate button is visible and where a press
 * on Rate leads. RateFixture starts a runtime with fake device services, then builds the scene
 * manager, the RateManager, the popups and the button on top of it. The table-driven suite writes
 * one situation into the preferences and asks the manager directly, while the RatePrompt tests
 * mostly get there through scene loads. Outcomes are read from the active popups, the stored
 * window keys, the recorded analytics events and the links opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/DevicePlatform.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Prefs.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/rate/RateBtn.h"
#include "src/shell/rate/RateManager.h"
#include "src/shell/rate/RatePopup.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using engine::GameObject;

// One row of the table: the first fields are written to the preferences and the device state, the
// last two are compared afterwards. Rows are filled by position, so a field inserted in the middle
// shifts the values of the existing rows.
struct Situation {
    const char* name;
    bool android = false;
    int session = 1;
    int races = 0;
    // True means the window has not been used yet, which is also what Window() reports for a key
    // that was never stored.
    bool firstOpen = true, thirdOpen = true, fourthOpen = true;
    bool likeApp = true, rated = false, online = true;
    // Expected:
    bool shows = false;
    const char* closes = ""; // the window key that goes false
};

// Popups are kept across scene loads, because the tests change scenes and go on using the same
// pointers. The root is inactive before the component is added, so the popup starts hidden with
// its references set.
template <class T>
T* MakePopup(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    engine::DontDestroyOnLoad(root);
    GameObject* backdrop = GameObject::Create("Fade", root->transform());
    GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel", root->transform());
    root->SetActive(false);
    T* popup = root->AddComponent<T>();
    popup->fadeScreen = backdrop->AddComponent<engine::CanvasGroup>();
    popup->content = static_cast<engine::RectTransform*>(panel->transform());
    return popup;
}

// The platform belongs to the options a runtime is started with, so it has to be chosen before the
// fixture builds its engine member.
engine::RuntimeOptions OptionsFor(bool android) {
    engine::RuntimeOptions o;
    if (android) o.application.platform = engine::RuntimePlatform::Android;
    return o;
}

// Deliberately not derived from testing::Test: one user adds TestWithParam, the other Test, and a
// second Test base here would make both ambiguous.
class RateFixture {
protected:
    explicit RateFixture(bool android) : engine(OptionsFor(android)) {
        engine.CreateScene("Test");
        // Preferences go back to their defaults before the managers and the user object are made,
        // so counts and used windows of one test do not reach the next.
        Prefs::ResetDefaultPrefs();
        AppSettings::Reload();
        // The returned fakes are kept because the tests read recorded events and opened links from
        // them.
        sdk = engine::Device::InstallFakes();
        platform = engine::DevicePlatform::InstallFakes();
        engine::Content::RegisterLabel("shell", false);
        for (const char* name : {"Entry", "Menu", "Game"}) engine::Content::RegisterScene(name, "shell", [](engine::Scene) {});
        GameObject* host = GameObject::Create("Managers");
        // Added before RateManager, which reacts to this manager's scene loads.
        scenes = host->AddComponent<GlobalSceneManager>();
        manager = host->AddComponent<RateManager>();
        GameObject* ui = GameObject::Create("UI");
        // Like the popups and the button, the UI outlives scene loads, so the raw pointers stored
        // here stay valid.
        engine::DontDestroyOnLoad(ui);
        controller = ui->AddComponent<UIController>();
        popup = MakePopup<RatePopup>("Rate");
        controller->ratePopup = popup;
        controller->connectionPopup = MakePopup<BasePopup>("Connection");
        GameObject* button = GameObject::Create("RateButton");
        engine::DontDestroyOnLoad(button);
        rateButton = button->AddComponent<RateBtn>();
        user = UserPreferences::Instance();
        // Tests read reported events back, so reporting has to be on.
        AnalyticsManager::Instance()->enableAnalytics = true;
        // Gives the new components their first frame before a test body acts.
        engine.StepFrame();
    }
    ~RateFixture() {
        engine::DevicePlatform::Reset();
        engine::Device::Reset();
        Prefs::ResetDefaultPrefs();
    }

    std::vector<std::string> Events() { return sdk.appMetrica->events(); }
    // Takes the first recorded call of that name that carries a value. The result is -1 when there
    // is none, which keeps a missing event apart from a real count of 0.
    int TimesOf(const std::string& event) {
        for (const auto& call : sdk.appMetrica->calls)
            if (call.name == event && call.value) return (*call.value)["times"].get<int>();
        return -1;
    }
    // A key that was never written counts as an open window.
    bool Window(const char* key) { return user->prefs().Get<bool>(key, true); }

    // Declared first, so it is built before the other members and destroyed after them; the
    // destructor body above still runs with a live runtime.
    engine::test::HeadlessRuntime engine;
    engine::DeviceFakes sdk;
    engine::DevicePlatformFakes platform;
    GlobalSceneManager* scenes = nullptr;
    RateManager* manager = nullptr;
    UIController* controller = nullptr;
    RatePopup* popup = nullptr;
    RateBtn* rateButton = nullptr;
    UserPreferences* user = nullptr;
};

class RateWindows : public RateFixture, public ::testing::TestWithParam<Situation> {
protected:
    RateWindows() : RateFixture(GetParam().android) {}
};

TEST_P(RateWindows, AutomaticPromptOpensOnlyInAnOpenWindow) {
    const Situation s = GetParam();
    user->SetSession(s.session);
    user->SettrackFinishCount(s.races);
    manager->SetCanShowFirstRate(s.firstOpen);
    manager->SetCanShowThirdRate(s.thirdOpen);
    manager->SetCanShowFourthRate(s.fourthOpen);
    user->SetlikeApp(s.likeApp);
    user->SetisRated(s.rated);
    engine::Application::SetInternetReachability(s.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : engine::NetworkReachability::NotReachable);
    // Read beforehand so that the check is on the increase, which is one when the prompt shows and
    // zero otherwise.
    const int countBefore = user->rateShowCount();
    manager->ShowRateInAvailable();
    engine.StepSeconds(0.5f);
    EXPECT_EQ(popup->gameObject()->activeSelf(), s.shows) << s.name;
    EXPECT_EQ(user->rateShowCount(), countBefore + (s.shows ? 1 : 0)) << s.name;
    // All three keys are checked in every row, so closing a second window by mistake would fail
    // too. In the session 9 row the first window goes false while the third and fourth stay true.
    for (const char* key : {RateManager::kFirstWindow, RateManager::kThirdWindow, RateManager::kFourthWindow}) {
        // Converting one side to std::string compares the text of the keys; two plain char
        // pointers would compare addresses.
        const bool wasOpen = key == std::string(RateManager::kFirstWindow)   ? s.firstOpen
                             : key == std::string(RateManager::kThirdWindow) ? s.thirdOpen
                                                                             : s.fourthOpen;
        EXPECT_EQ(Window(key), wasOpen && key != std::string(s.closes)) << s.name << " " << key;
    }
}

// Limits are tested from both sides: in session 2 one race is too few and two are enough, and with
// the first window used session 7 stays quiet while session 8 opens the third. The fourth window
// opens in session 20 on Android, but not in session 15 and not on desktop. The last three rows
// share session, races and open windows, and differ in the one condition that blocks the prompt.
INSTANTIATE_TEST_SUITE_P(
    Sessions, RateWindows,
    ::testing::Values(Situation{"session 1", false, 1, 5, true, true, true, true, false, true, false, ""},
                      Situation{"session 2, one race", false, 2, 1, true, true, true, true, false, true, false, ""},
                      Situation{"session 2, two races", false, 2, 2, true, true, true, true, false, true, true, RateManager::kFirstWindow},
                      Situation{"session 7, first used", false, 7, 9, false, true, true, true, false, true, false, ""},
                      Situation{"session 8, first used", false, 8, 9, false, true, true, true, false, true, true, RateManager::kThirdWindow},
                      Situation{"session 9, both windows open", false, 9, 9, true, true, true, true, false, true, true, RateManager::kFirstWindow},
                      Situation{"session 20 desktop, all used", false, 20, 9, false, false, true, true, false, true, false, ""},
                      Situation{"session 20 Android, all used", true, 20, 9, false, false, true, true, false, true, true, RateManager::kFourthWindow},
                      Situation{"session 15 Android", true, 15, 9, false, false, true, true, false, true, false, ""},
                      Situation{"does not like the app", false, 8, 9, true, true, true, false, false, true, false, ""},
                      Situation{"already rated", false, 8, 9, true, true, true, true, true, true, false, ""},
                      Situation{"offline", false, 8, 9, true, true, true, true, false, false, false, ""}),
    [](const auto& test) { return "Situation" + std::to_string(test.index); });

// Same setup without parameters, on the runtime's default platform, for flows of several steps.
class RatePrompt : public RateFixture, public ::testing::Test {
protected:
    RatePrompt() : RateFixture(false) {}
};

TEST_F(RatePrompt, BackFromAGameOpensThePromptOncePerManagerWithTheCounts) {
    user->SetSession(2);
    user->SettrackFinishCount(2);
    // Entering the menu from Entry first shows that arriving there is not enough; the scene left
    // has to be a game.
    scenes->LoadScene("Entry", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());  // not after a game
    scenes->LoadScene("Game", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(Window(RateManager::kFirstWindow));
    EXPECT_EQ(user->rateShowCount(), 1);
    // The two events carry different counts: rate_show has 0, the value before this showing, and
    // rate_ontimeline_show has 1, the value after it.
    EXPECT_EQ(TimesOf("rate_show"), 0);
    EXPECT_EQ(TimesOf("rate_ontimeline_show"), 1);

    popup->Close();
    engine.StepSeconds(0.5f);
    // Session 8 would qualify for the third window, so a closed popup and an unused window here
    // come from the limit of one prompt per manager.
    user->SetSession(8);
    scenes->LoadScene("Game", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());  // once per manager
    EXPECT_TRUE(Window(RateManager::kThirdWindow));
}

TEST_F(RatePrompt, RateButtonFromTheSecondSessionInTheMenu) {
    user->SetSession(1);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(rateButton->gameObject()->activeSelf());
    // In the first session the key is not even written; the menu load of session 2 stores it as
    // true.
    EXPECT_FALSE(user->prefs().HasKey(RateManager::kShowRateButton));
    user->SetSession(2);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_TRUE(rateButton->gameObject()->activeSelf());
    EXPECT_TRUE(user->prefs().Get<bool>(RateManager::kShowRateButton, false));

    popup->Show();
    engine.StepSeconds(0.5f);
    popup->LikeApp(false);  // hides the button at once and keeps it away
    EXPECT_FALSE(rateButton->gameObject()->activeSelf());
    // Still session 2, where a menu load showed the button before, so its absence now comes from
    // the dislike.
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(rateButton->gameObject()->activeSelf());
    EXPECT_EQ(Events().back(), "rate_dontlikeapp");
}

TEST_F(RatePrompt, RateGoesToTheStoreOnlyOnlineAndPastTheGate) {
    // The fixture has no gate, so this test builds one with a question and three answers and links
    // it before Rate asks for it.
    auto* gate = MakePopup<ParentGateNumbers>("Gate");
    gate->_questionText = GameObject::Create("Question", gate->transform())->AddComponent<engine::Text>();
    for (int i = 0; i < 3; ++i) {
        GameObject* b = GameObject::Create("Answer", gate->transform());
        gate->_answerTexts.emplace_back(GameObject::Create("Label", b->transform())->AddComponent<engine::Text>());
    }
    controller->parentGateNumber = gate;
    popup->Show();
    engine.StepSeconds(0.5f);
    bool closed = false;
    popup->onClose = [&] { closed = true; };

    // With true the question comes first. A wrong answer closes the rating popup, opens no link
    // and leaves the app unrated.
    popup->Rate(true);
    engine.StepSeconds(0.5f);
    engine::Text* wrong = nullptr;
    for (auto& label : gate->_answerTexts)
        if (label->text() != std::to_string(gate->_number1 + gate->_number2)) wrong = label.get();
    gate->CheckAnswer(wrong);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(platform.links->opened().empty());
    EXPECT_FALSE(user->isRated());

    // With false there is no question: the store link opens and the app is marked as rated.
    popup->Rate(false);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(user->isRated());
    // Comparing the whole list also shows that the earlier refused attempt added no link.
    EXPECT_EQ(platform.links->opened(), std::vector<std::string>{"market://details?id=" + engine::Application::identifier()});
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    popup->Show();
    engine.StepSeconds(0.5f);
    popup->Rate(false);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(controller->connectionPopup->gameObject()->activeSelf());
    // Still the one link from before: offline, the connection popup appears instead of the store.
    EXPECT_EQ(platform.links->opened().size(), 1u);
}

TEST_F(RatePrompt, DestroyedManagerLeavesTheSceneManagersLists) {
    // These values meet the first window's conditions, so a manager still called after its
    // destruction would open the popup on the way back from the game.
    user->SetSession(2);
    user->SettrackFinishCount(2);
    engine::Object::DestroyImmediate(manager);
    scenes->LoadScene("Game", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    scenes->LoadScene("Menu", nullptr, nullptr, 0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

} // namespace
