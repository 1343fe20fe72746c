// The shapes game's start-up and scene flow in headless scenes: services made and registered in
// order, the level files restored, the main menu reached, scene switches with their events and
// counts, the back key, and leaving and entering again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/appstate/UserPreferences.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/kernel/BackToMenu.h"
#include "src/shapes/kernel/GameManager.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/levels/LevelsRestorer.h"
#include "src/shell/sceneloading/BackButtonHandler.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Game::Shapes;
using Game::Shapes::Engine::Common::IoC;
using Game::Shapes::Engine::Common::SceneLoader;
using Game::Shapes::Engine::UI::FormManager;
using Game::Shapes::Engine::UI::FormSettings;
using Game::Shapes::Engine::UI::Forms::Form;

// A screen that counts its back presses.
class CountingForm : public Form {
public:
    // Static, so presses are counted whichever copy of the template receives them. It outlives a
    // test, so the fixture's constructor resets it.
    static inline int backPresses = 0;
    void BackButton() override { ++backPresses; }
};

engine::GameObject* FormTemplate(const std::string& name) {
    engine::GameObject* root = engine::GameObject::CreateTemplateWith<engine::RectTransform>(name);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<CountingForm>();
    return root;
}

// The constructor registers what the start-up will ask for by name: reserve level texts, screen
// templates, scenes and the outer shell's managers. No shapes scene is loaded yet; a test does
// that itself or through EnterShapes. Loading ShapesStart builds the kernel, which restores the
// levels and moves on to the main menu.
class KernelTest : public engine::test::EngineTest {
protected:
    KernelTest() {
        CountingForm::backPresses = 0;
        // The smallest level text, one for each reserve name, so that the levels can be restored
        // without a download.
        for (const char* name : {"colors", "sizes", "names"})
            engine::Resources::RegisterText(std::string("Reserve/") + name, "<Levels><Level Id=\"1\"><Step Id=\"1\" /></Level></Levels>");
        forms = engine::Object::New<FormSettings>();
        for (const char* name : {"Loading", "MainMenu", "MainGame", "ExtraGame"}) forms->_items.push_back(FormTemplate(name));
        // The settings are used across scene switches, and a scene load would otherwise be free to
        // destroy them.
        engine::DontDestroyOnLoad(forms);
        auto scene = [](const std::string& key) {
            // The builder runs later, when the scene is loaded. It captures its own copy of the
            // key, because the reference passed in is gone by then.
            engine::Content::RegisterScene(key, "", [key](engine::Scene) {
                engine::GameObject* cam = engine::GameObject::Create("Main Camera");
                cam->tag = "MainCamera";
                cam->AddComponent<engine::Camera>();
                // The other scenes hold just a camera; the kernel made here has to carry its
                // services through them.
                if (key == "ShapesStart") StartScene();
            });
        };
        for (const char* key : {"Menu", "ShapesStart", Scenes::MainMenu, Scenes::MainGame, Scenes::ExtraGame}) scene(key);
        // StartScene is static and runs inside a scene builder, without access to the fixture, so
        // it reads the settings from here. This must be set before ShapesStart loads.
        sForms = forms;
        engine::GameObject* shell = engine::GameObject::Create("Shell");
        shell->AddComponent<GlobalSceneManager>();
        shell->AddComponent<BackButtonHandler>();
        UserPreferences::Instance();
    }

    static inline engine::Ref<FormSettings> sForms;
    static void StartScene() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* go = engine::GameObject::Create("Kernel");
        // Inactive while the parts are added and the keys, settings and templates are filled in.
        // Activating it at the end starts the kernel, which needs them all in place.
        go->SetActive(false);
        go->AddComponent<SceneLoader>();
        go->AddComponent<BackToMenu>();
        auto* kernel = go->AddComponent<Kernel>();
        kernel->MainMenu.key = Scenes::MainMenu;
        kernel->MainGame.key = Scenes::MainGame;
        kernel->ExtraGame.key = Scenes::ExtraGame;
        kernel->Menu.key = "Menu";
        // Makes the start-up take the offline path, restoring the levels from the reserve texts.
        kernel->mConfig.DownloadLevels = false;
        kernel->mFormSettings = sForms.get();
        // Each audio channel is a template with its own AudioManager. The names matter: tests
        // resolve "Voice" from the registry and look for an object called "Music".
        auto channel = [](const char* name) {
            engine::GameObject* t = engine::GameObject::CreateTemplate(name);
            t->AddComponent<Engine::Audio::AudioManager>();
            return t;
        };
        kernel->mSfxTemplate = channel("Sfx");
        kernel->mVoiceTemplate = channel("Voice");
        kernel->mMusicTemplate = channel("Music");
        go->SetActive(true);
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    // Gives up after 600 frames, so a flow that gets stuck fails the test and doesn't hang it. The
    // condition is tested before each frame and once more at the end, so it must be free of side
    // effects.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) StepFrame();
        return done();
    }
    // Null while no kernel exists, which is the case in the first frames of a wait, so conditions
    // test the pointer before asking IsLoading.
    static SceneLoader* Loader() { return Kernel::Singleton() ? Kernel::Singleton()->SceneLoader() : nullptr; }
    // An empty string stands for no kernel, no form manager or no open form, so a comparison fails
    // readably and doesn't crash.
    static std::string TopForm() {
        FormManager* forms = Kernel::Singleton() ? Kernel::Singleton()->FormManager() : nullptr;
        engine::GameObject* top = forms ? forms->TopFormObject() : nullptr;
        return top ? top->name : "";
    }

    void EnterShapes() {
        GlobalSceneManager::instance->LoadScene("ShapesStart", nullptr, nullptr, 0.0f);
        // The scene becomes active before the loader has finished, so both are awaited. A failed
        // assertion here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainMenu && Loader() && !Loader()->IsLoading(); }));
    }

    engine::Ref<FormSettings> forms;
};

TEST_F(KernelTest, StartingOfflineRestoresTheLevelsAndOpensTheMainMenu) {
    engine::test::LogRecorder log;
    const int before = UserPreferences::Instance()->trackFinishCount();
    GlobalSceneManager::instance->LoadScene("ShapesStart", nullptr, nullptr, 0.0f);
    // Stops in the first frame that has a kernel, while the start-up is still under way. The
    // loading screen must already be up and the levels restored.
    ASSERT_TRUE(StepUntil([] { return Kernel::Singleton() != nullptr; }));
    EXPECT_EQ(TopForm(), "Loading");
    EXPECT_TRUE(log.Contains("Restore levels from reserve"));
    // The back key may be taken over one frame after the kernel appears. The comma expression
    // steps that frame only if the first look finds nothing.
    EXPECT_TRUE(BackButtonHandler::instance->isAnotherHandler || (StepFrame(), BackButtonHandler::instance->isAnotherHandler));
    ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainMenu && Loader() && !Loader()->IsLoading(); }));
    EXPECT_EQ(TopForm(), "MainMenu");
    EXPECT_EQ(Loader()->SceneName(), Scenes::MainMenu);
    // Reaching the menu counts as one finished load; the start scene itself adds nothing.
    EXPECT_EQ(UserPreferences::Instance()->trackFinishCount(), before + 1);
    EXPECT_TRUE(engine::Resources::LoadText("Reserve/colors").has_value());

    // The registry, in the start-up's order.
    const std::vector<IoC::Item> items = IoC::Singleton()->GetAllItem();
    ASSERT_FALSE(items.empty());
    // The kernel registers itself before the services it makes, so it heads the list.
    EXPECT_EQ(items.front().type, std::type_index(typeid(Kernel)));
    Engine::Audio::AudioManager* voice = nullptr;
    // The voice channel is asked for by name, since the type alone would not tell it from the
    // other audio managers.
    EXPECT_TRUE(IoC::TryResolve(voice, "Voice"));
    Prefs::Data* user = nullptr;
    EXPECT_TRUE(IoC::TryResolve(user));
    EXPECT_EQ(user->id, "user");
    engine::Camera* camera = nullptr;
    EXPECT_TRUE(IoC::TryResolve(camera)) << "the scene's camera";
}

TEST_F(KernelTest, SwitchesRaiseBothEventsOnceAfterTheNewSceneIsActiveAndCountOnce) {
    EnterShapes();
    const int before = UserPreferences::Instance()->trackFinishCount();
    std::vector<std::string> seen;
    // The active scene is read inside the handler. In the expected text it is already the new one,
    // as is SceneName, while PrevSceneName still gives the menu.
    Loader()->LoadBeginEvent().Add([&](SceneLoader* l) { seen.push_back("begin " + Scene() + " " + l->SceneName() + " " + l->PrevSceneName()); });
    Loader()->LoadEndEvent().Add([&](SceneLoader* l) { seen.push_back("end " + l->SceneName()); });
    GameManager manager;
    ASSERT_TRUE(manager.StartGame("Colors"));
    ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainGame && !Loader()->IsLoading(); }));
    // Comparing the whole list also catches an event raised twice or in the wrong order.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Game_Shapes_MainGame Game_Shapes_MainGame Game_Shapes_MainMenu",
                                              "end Game_Shapes_MainGame"}));
    EXPECT_EQ(TopForm(), "MainGame");
    EXPECT_EQ(manager.GameType(), "Colors");
    Loader()->SwitchToScene(Kernel::Singleton()->MainMenu, Scenes::MainMenu);
    ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainMenu && !Loader()->IsLoading(); }));
    // One for entering the game and one for coming back.
    EXPECT_EQ(UserPreferences::Instance()->trackFinishCount(), before + 2);
}

TEST_F(KernelTest, StartGamePicksTheEndlessGameOnlyForExtra) {
    EnterShapes();
    struct Case {
        const char* type;
        const char* scene;
    };
    // A type nobody knows falls back to the main game instead of failing.
    for (const Case c : {Case{"Extra", Scenes::ExtraGame}, Case{"Names", Scenes::MainGame}, Case{"Nonsense", Scenes::MainGame}}) {
        SCOPED_TRACE(c.type);
        GameManager manager;
        manager.StartGame(c.type);
        ASSERT_TRUE(StepUntil([&] { return Scene() == c.scene && !Loader()->IsLoading(); }));
        // Returning to the menu matters for the wait above: "Names" and "Nonsense" lead to the
        // same scene, so without it the last wait could succeed before anything had loaded.
        Loader()->SwitchToScene(Kernel::Singleton()->MainMenu, Scenes::MainMenu);
        ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainMenu && !Loader()->IsLoading(); }));
    }
}

TEST_F(KernelTest, TheBackKeyClosesAPopupGoesToTheScreenOrLeaves) {
    EnterShapes();
    int closed = 0;
    bool popupOpen = true;
    // Stands in for the popup manager: true means that a popup was closed and the key press is
    // used up, false lets it go further.
    Loader()->mHideActivePopup = [&] {
        if (!popupOpen) return false;
        popupOpen = false;
        ++closed;
        return true;
    };
    engine.PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(closed, 1);
    // Without the popup this key press would have left the game, as the end of this test shows.
    EXPECT_NE(Kernel::Singleton(), nullptr) << "only the popup closed";

    GameManager manager;
    manager.StartGame("Sizes");
    // While the switch loads the key is ignored: the game is not torn down under the load.
    ASSERT_TRUE(Loader()->IsLoading());
    Loader()->OnBackKey();
    EXPECT_NE(Kernel::Singleton(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainGame && !Loader()->IsLoading(); }));
    // Outside the main menu the key goes to the current screen, set here by hand to one that
    // counts its presses.
    Loader()->currentForm = Kernel::Singleton()->FormManager()->Get<CountingForm>("MainGame");
    engine.PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(CountingForm::backPresses, 1);

    Loader()->SwitchToScene(Kernel::Singleton()->MainMenu, Scenes::MainMenu);
    ASSERT_TRUE(StepUntil([] { return Scene() == Scenes::MainMenu && !Loader()->IsLoading(); }));
    // The popup hook now returns false and the scene is the main menu, so the key leaves for the
    // outer menu.
    engine.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    // Gives objects marked for destruction time to disappear before their absence is checked.
    StepFrames(2);
    EXPECT_EQ(Kernel::Singleton(), nullptr);
    // The shell must get the back key back, or it would stay dead in the outer menu.
    EXPECT_FALSE(BackButtonHandler::instance->isAnotherHandler);
    EXPECT_EQ(engine::GameObject::Find("Music"), nullptr);
}

TEST_F(KernelTest, ASecondKernelDestroysItselfAndReEnteringMakesFreshServices) {
    EnterShapes();
    Kernel* first = Kernel::Singleton();
    // Kept for comparing addresses; it must not be dereferenced once the game has been left.
    IoC* firstRegistry = IoC::Singleton();
    // Builds a complete second kernel object in the running game, with its own loader and
    // BackToMenu.
    StartScene();
    StepFrames(2);
    EXPECT_EQ(Kernel::Singleton(), first);
    EXPECT_EQ(IoC::Singleton(), firstRegistry);
    EXPECT_EQ(engine::FindObjectsOfType<Kernel>().size(), 1u);

    // The back key in the main menu still leaves through the live kernel's object.
    ASSERT_NE(BackToMenu::instance.get(), nullptr);
    // The duplicate carried a BackToMenu too. If that had taken over the instance, it would have
    // gone with the duplicate and left the key without a target.
    EXPECT_EQ(BackToMenu::instance->gameObject(), first->gameObject());
    engine.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; }));
    StepFrames(2);
    EnterShapes();
    EXPECT_NE(Kernel::Singleton(), nullptr);
    // Re-entry must build a new registry, because the old one held services of the kernel that was
    // torn down.
    EXPECT_NE(IoC::Singleton(), firstRegistry);
    EXPECT_EQ(TopForm(), "MainMenu");
}

} // namespace
