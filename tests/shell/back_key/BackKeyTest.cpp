/*
 * Checks what the back key does in the shell, from the scene history it keeps to the popups it
 * closes in the menu. Scenes are registered with small builder functions and loaded through the
 * scene manager; the back button handler follows those loads and records their names. A press
 * outside the menu loads the previous scene, by way of the cars game's switcher while one is
 * alive, and in the menu it works through whatever is open. A second fixture covers a handler that
 * starts before any scene manager exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "src/shell/popups/BasePopup.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/sceneloading/BackButtonHandler.h"
#include "src/shell/sceneloading/CarSceneSwitcher.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// Stand-in of the cars game's switcher: records the call and loads through the scene manager.
class CarSwitcherStandIn : public engine::Behaviour, public CarSceneSwitcher {
public:
    std::vector<std::string> loads;
    void Awake() override { CarSceneSwitcher::Register(this); }
    void LoadScene(const std::string& levelName, float delayScreen) override {
        loads.push_back(levelName);
        // Passing the call on to the scene manager lets the handler see this load like any other,
        // so the history stays right.
        GlobalSceneManager::instance->LoadScene(levelName, nullptr, nullptr, delayScreen);
    }
};

// The root is switched off before the popup is added, so the popup begins hidden and has its fade
// and content in place before it is first shown.
template <class T>
T* MakePopup(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    GameObject* backdrop = GameObject::Create("Fade", root->transform());
    GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel", root->transform());
    root->SetActive(false);
    T* popup = root->AddComponent<T>();
    popup->fadeScreen = backdrop->AddComponent<engine::CanvasGroup>();
    popup->content = static_cast<engine::RectTransform*>(panel->transform());
    return popup;
}

// Handed to RegisterScene as the builder of the Menu scene, so the popups exist only once that
// scene has been loaded.
void BuildMenu(engine::Scene) {
    auto* ui = GameObject::Create("UI")->AddComponent<UIController>();
    ui->exitPopup = MakePopup<ExitPopup>("Exit");
    ui->connectionPopup = MakePopup<BasePopup>("Connection");
    GameObject* notice = GameObject::Create("Privacy");
    auto* privacy = notice->AddComponent<PrivacyPolicyAlert>();
    privacy->privacyPolicyView = GameObject::Create("PrivacyText", notice->transform());
    privacy->termOfUseView = GameObject::Create("TermsText", notice->transform());
    // Both texts start hidden, so a back press in a fresh menu is not spent on closing them.
    privacy->privacyPolicyView->SetActive(false);
    privacy->termOfUseView->SetActive(false);
    ui->privacyPolicyAlert = privacy;
}

class BackKey : public engine::test::EngineTest {
protected:
    BackKey() {
        engine::Content::RegisterLabel("shell", false);
        engine::Content::RegisterScene("Menu", "shell", BuildMenu);
        // These scenes stay empty because the handler is tested on their names alone.
        for (const char* name : {"Entry", "OutDoor_City", "Garage_City", "City_City", "Coloring"})
            engine::Content::RegisterScene(name, "shell", [](engine::Scene) {});
        GameObject* host = GameObject::Create("Managers");
        manager = host->AddComponent<GlobalSceneManager>();
        handler = host->AddComponent<BackButtonHandler>();
        // Counts loads as they begin. Comparing the count tells an ignored press from one that
        // loaded something.
        manager->onAnySceneLoad.Add([this] { ++loadsBegun; });
        StepFrame();  // the handler starts and follows the loads
    }
    // Zero delay and three frames let the load finish before the test goes on.
    void Load(const std::string& scene) {
        manager->LoadScene(scene, nullptr, nullptr, 0.0f);
        StepFrames(3);
    }
    void Back() {
        engine.PressKey(engine::KeyCode::Escape);
        StepFrames(3);
    }
    std::string Active() { return GlobalSceneManager::currentSceneName(); }
    // Valid only after Menu has been loaded, since that is where the controller is created.
    UIController* ui() { return UIController::instance.get(); }

    GlobalSceneManager* manager = nullptr;
    BackButtonHandler* handler = nullptr;
    int loadsBegun = 0;
};

// A scene that is already in the list cuts off everything behind it instead of being added twice.
// When OutDoor_City comes up again after Garage_City, the list shrinks from four names to three.
TEST_F(BackKey, HistoryIsCutBackWhenASceneComesUpAgain) {
    struct Step {
        const char* scene;
        std::vector<std::string> history;
    };
    const std::vector<Step> steps = {
        {"Entry", {"Entry"}},
        {"Menu", {"Entry", "Menu"}},
        {"OutDoor_City", {"Entry", "Menu", "OutDoor_City"}},
        {"Garage_City", {"Entry", "Menu", "OutDoor_City", "Garage_City"}},
        {"OutDoor_City", {"Entry", "Menu", "OutDoor_City"}},
        {"Menu", {"Entry", "Menu"}},
        {"Coloring", {"Entry", "Menu", "Coloring"}},
    };
    for (const Step& s : steps) {
        Load(s.scene);
        EXPECT_EQ(handler->_scenesMap, s.history) << "after " << s.scene;
    }
}

TEST_F(BackKey, OutsideTheMenuGoesBackThroughTheSceneManagerWithoutCarSwitcher) {
    Load("Menu");
    Load("Coloring");
    Back();
    EXPECT_EQ(Active(), "Menu");
    // Going back is itself a load of Menu, and that cuts Coloring off the list.
    EXPECT_EQ(handler->_scenesMap, std::vector<std::string>{"Menu"});
}

TEST_F(BackKey, CarScenesGoBackThroughTheLiveSwitcherThenThroughTheManagerWhenItIsGone) {
    Load("Menu");
    Load("OutDoor_City");
    GameObject* cars = GameObject::Create("CarScenes");
    // The switcher has to survive the load of Garage_City that follows, or the back press would
    // find none.
    engine::DontDestroyOnLoad(cars);
    auto* switcher = cars->AddComponent<CarSwitcherStandIn>();
    Load("Garage_City");
    Back();
    EXPECT_EQ(switcher->loads, std::vector<std::string>{"OutDoor_City"});
    EXPECT_EQ(Active(), "OutDoor_City");
    EXPECT_EQ(handler->_scenesMap, (std::vector<std::string>{"Menu", "OutDoor_City"}));

    engine::Object::Destroy(cars);
    // The frame lets the destruction take effect before live() is read. The next press must then
    // fall back to the scene manager.
    StepFrame();
    EXPECT_EQ(CarSceneSwitcher::live(), nullptr);
    Back();
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(BackKey, IgnoredWithoutHistoryDuringALoadAndWhileAnotherHandlerHasIt) {
    Load("Coloring");
    Back();  // one name only
    EXPECT_EQ(Active(), "Coloring");
    Load("Garage_City");
    const int before = loadsBegun;
    // Clearing the flag by hand imitates a load in progress without depending on how many frames a
    // real one takes.
    manager->loaded = false;
    Back();
    EXPECT_EQ(loadsBegun, before);
    manager->loaded = true;
    BackButtonHandler::SetAnotherHandler(true);
    Back();
    EXPECT_EQ(loadsBegun, before);
    // With both obstacles gone the same press works, which shows that the earlier ones were
    // dropped for those reasons and not for want of history.
    BackButtonHandler::SetAnotherHandler(false);
    Back();
    EXPECT_EQ(loadsBegun, before + 1);
    EXPECT_EQ(Active(), "Coloring");
}

TEST_F(BackKey, QuickSecondPressStartsNoSecondLoad) {
    Load("Menu");
    Load("Coloring");
    // The key is driven by hand because Back() steps three frames, which could let the load finish
    // before the second press.
    engine.KeyDown(engine::KeyCode::Escape);
    StepFrame();
    engine.KeyUp(engine::KeyCode::Escape);
    if (!manager->loaded) {  // the load is still running: the second press must be dropped
        engine.KeyDown(engine::KeyCode::Escape);
        StepFrame();
        engine.KeyUp(engine::KeyCode::Escape);
    }
    StepFrames(4);
    // Menu, Coloring and a single way back make three. If the load is already over after one frame
    // the second press is skipped, and the count is still three.
    EXPECT_EQ(loadsBegun, 3);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(BackKey, InTheMenuClosesPrivacyTextThenThePopupThenTogglesTheExitPopup) {
    Load("Menu");
    ASSERT_NE(ui(), nullptr);
    PrivacyPolicyAlert* privacy = ui()->privacyPolicyAlert.get();
    BasePopup* popup = ui()->connectionPopup.get();
    ExitPopup* exit = ui()->exitPopup.get();
    // The popup and the privacy text are both opened up front, so each press shows which of them
    // comes first.
    popup->Show();
    StepSeconds(0.5f);
    privacy->privacyPolicyView->SetActive(true);
    ASSERT_TRUE(privacy->CheckShowedContent());

    Back();
    EXPECT_FALSE(privacy->CheckShowedContent());
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    Back();
    StepSeconds(0.5f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The press that closed the popup must not open the exit popup as well; that takes one more
    // press.
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    Back();
    StepSeconds(0.5f);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    Back();
    StepSeconds(0.5f);
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(BackKey, ExitPanelTogglesOnItsOwn) {
    Load("Menu");
    ExitPopup* exit = ui()->exitPopup.get();
    // The same call opens the panel when it is closed and closes it when it is open, here without
    // any key.
    handler->ShowExitPanel();
    StepSeconds(0.5f);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    handler->ShowExitPanel();
    StepSeconds(0.5f);
    EXPECT_FALSE(exit->gameObject()->activeSelf());
}

} // namespace

namespace {

// Separate from BackKey because that constructor creates the scene manager before the handler, and
// here the order has to be the reverse.
class BackKeyOrder : public engine::test::EngineTest {};

TEST_F(BackKeyOrder, HistoryIsRecordedWhenTheSceneManagerWakesAfterTheHandler) {
    engine::Content::RegisterLabel("shell", false);
    for (const char* name : {"Entry", "Menu", "Coloring"}) engine::Content::RegisterScene(name, "shell", [](engine::Scene) {});
    GameObject* early = GameObject::Create("Back");
    engine::DontDestroyOnLoad(early);
    auto* handler = early->AddComponent<BackButtonHandler>();
    StepFrame();  // the handler starts without a scene manager
    GameObject* late = GameObject::Create("Scenes");
    auto* manager = late->AddComponent<GlobalSceneManager>();
    StepFrame();
    // The handler must have picked up the late manager by now, or neither of these loads would be
    // recorded and the press below would have nowhere to go back to.
    for (const char* scene : {"Menu", "Coloring"}) {
        manager->LoadScene(scene, nullptr, nullptr, 0.0f);
        StepFrames(3);
    }
    EXPECT_EQ(handler->_scenesMap, (std::vector<std::string>{"Menu", "Coloring"}));
    engine.PressKey(engine::KeyCode::Escape);
    StepFrames(3);
    EXPECT_EQ(GlobalSceneManager::currentSceneName(), "Menu");
}

} // namespace
