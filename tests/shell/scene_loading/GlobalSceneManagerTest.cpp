/*
 * Follows scene loads from the request to the final callbacks and the hiding of the overlay, then
 * checks touch locking and the loading screen. The fixture registers small scenes and counts three
 * manager-wide events: load begun, scene loaded, and menu reached after a game. A load takes
 * several frames, so tests request it, step three frames and compare. The coloring scene differs:
 * its own object flags the load, which is then completed from outside through SceneLoadedDone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sceneloading/LoadingScreen.h"
#include "src/shell/sceneloading/LockTouches.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// Marks the load as the coloring book's, as its page buttons do when they wake.
class ColoringPageButton : public engine::Behaviour {
public:
    // Runs while the scene is being built, so the flag is up before the manager reaches the end of
    // the load. The manager instance must already exist.
    void Awake() override { GlobalSceneManager::instance->isColoringSceneLoad = true; }
};

class SceneLoading : public engine::test::EngineTest {
protected:
    SceneLoading() {
        engine::Content::RegisterLabel("shell", false);
        for (const char* name : {"Entry", "Menu", "Game", "Other"})
            engine::Content::RegisterScene(name, "shell", [](engine::Scene) {});
        engine::Content::RegisterScene("ColoringPages", "shell",
                                       [](engine::Scene) { GameObject::Create("page")->AddComponent<ColoringPageButton>(); });
        GameObject* host = GameObject::Create("Managers");
        overlay = GameObject::Create("Overlay", host->transform());
        overlay->SetActive(false);
        manager = host->AddComponent<GlobalSceneManager>();
        manager->loadingScreen = overlay;
        // Counters rather than flags, so that an event raised twice can be told from one raised
        // once.
        manager->onAnySceneLoaded.Add([this] { ++loadedCount; });
        manager->onAnySceneAfterGamesLoaded.Add([this] { ++afterGames; });
        manager->onAnySceneLoad.Add([this] { ++beginCount; });
    }

    // Loads without a hiding delay and lets the load finish. Settling matters between loads,
    // because a request made during a running load is refused.
    void LoadAndSettle(const std::string& scene) {
        manager->LoadScene(scene, nullptr, nullptr, 0.0f);
        StepFrames(3);
    }

    GlobalSceneManager* manager = nullptr;
    GameObject* overlay = nullptr;
    int loadedCount = 0;
    int afterGames = 0;
    int beginCount = 0;
};

TEST_F(SceneLoading, AfterGamesOnlyWhenArrivingInTheMenuFromAGame) {
    struct Step {
        const char* scene;
        int afterGamesSoFar;
    };
    // One manager walks through all steps, so each count builds on the one before. Menu to Menu
    // and Other to Game add nothing; the two arrivals from Game raise the count to 1 and then 2.
    for (Step s : {Step{"Entry", 0}, Step{"Menu", 0}, Step{"Menu", 0}, Step{"Game", 0}, Step{"Menu", 1},
                   Step{"Other", 1}, Step{"Game", 1}, Step{"Menu", 2}}) {
        LoadAndSettle(s.scene);
        EXPECT_EQ(GlobalSceneManager::currentSceneName(), s.scene);
        EXPECT_EQ(afterGames, s.afterGamesSoFar) << "after loading " << s.scene;
    }
    EXPECT_EQ(loadedCount, 8);
    EXPECT_TRUE(manager->loaded);
}

TEST_F(SceneLoading, CallbacksSeeTheSceneBeingLeftThenTheNewOne) {
    LoadAndSettle("Menu");
    std::string atLoad, atLoaded;
    std::vector<std::string> order;
    // Added after the first load has settled, so the list records the load into Game alone.
    manager->onAnySceneLoad.Add([&] { order.push_back("anyLoad"); });
    manager->onAnySceneLoaded.Add([&] { order.push_back("anyLoaded"); });
    engine::AssetReference game{"Game"};
    manager->LoadScene(
        game, [&] { atLoad = GlobalSceneManager::currentSceneName(); order.push_back("onLoad"); },
        [&] { atLoaded = GlobalSceneManager::currentSceneName(); order.push_back("onLoaded"); }, true);
    EXPECT_FALSE(manager->loaded);
    EXPECT_TRUE(overlay->activeSelf());
    StepFrames(3);
    EXPECT_EQ(atLoad, "Menu");
    EXPECT_EQ(atLoaded, "Game");
    // At both ends the caller's own callback runs before the manager-wide event.
    EXPECT_EQ(order, (std::vector<std::string>{"onLoad", "anyLoad", "onLoaded", "anyLoaded"}));
    EXPECT_FALSE(overlay->activeSelf());  // hidden at once by the content-reference overload
    // Holds the scene that was left, not the one being shown.
    EXPECT_EQ(manager->previewSceneName, "Menu");
}

TEST_F(SceneLoading, QuietLoadLeavesAShownOverlayUpUntilTheEnd) {
    overlay->SetActive(true);
    // The final false asks for a load without the overlay. One that is already up stays during the
    // load, and the end of the load still hides it.
    manager->LoadScene(engine::AssetReference{"Game"}, nullptr, nullptr, false);
    StepFrame();
    EXPECT_TRUE(overlay->activeSelf());
    StepFrames(2);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(SceneLoading, DelayedHideRunsOnRealTimeEvenWhenTimeIsFrozen) {
    // With scaled time at zero, a delay counted in scaled time would never run out and the overlay
    // would stay.
    engine::Time::SetTimeScale(0);
    manager->LoadScene("Game", nullptr, nullptr, 2.0f);
    StepFrames(3);
    // The loaded event does not wait for the overlay: it has been raised while the 2 s delay still
    // runs. The overlay is up after 1.5 s and gone after 2.1 s.
    EXPECT_EQ(loadedCount, 1);
    EXPECT_TRUE(overlay->activeSelf());
    StepSeconds(1.5f);
    EXPECT_TRUE(overlay->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(overlay->activeSelf());
    // The time scale is static state, so it is put back for later tests; EXPECT failures above do
    // not skip this line.
    engine::Time::SetTimeScale(1);
}

TEST_F(SceneLoading, ColoringPagesFinishTheLoadThemselves) {
    bool onLoadedRan = false;
    manager->LoadScene(engine::AssetReference{"ColoringPages"}, nullptr, [&] { onLoadedRan = true; }, true);
    StepFrames(3);
    // The scene's button has flagged the load, so the manager holds back both the callback and the
    // hiding of the overlay.
    EXPECT_FALSE(onLoadedRan);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(manager->loaded);
    manager->SceneLoadedDone();  // the first page icon arrived
    manager->SceneLoadedDone();  // later ones change nothing
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(manager->loaded);
    EXPECT_EQ(loadedCount, 1);
}

TEST_F(SceneLoading, KeyLoadIntoColoringPagesRaisesLoadedTwice) {
    manager->LoadScene("ColoringPages", nullptr, nullptr, 0.0f);
    StepFrames(3);
    // Loading by name raises the event at the end of the load despite the flag, and
    // SceneLoadedDone raises it again. The load by reference above raised it once in total.
    EXPECT_EQ(loadedCount, 1);
    manager->SceneLoadedDone();
    EXPECT_EQ(loadedCount, 2);
}

TEST_F(SceneLoading, ASecondRequestDuringALoadIsRefused) {
    manager->LoadScene("Game", nullptr, nullptr, 0.0f);
    // Dropped, not queued: Game stays current and the begin event is counted once.
    manager->LoadScene("Other", nullptr, nullptr, 0.0f);
    StepFrames(3);
    EXPECT_EQ(GlobalSceneManager::currentSceneName(), "Game");
    EXPECT_EQ(beginCount, 1);
    EXPECT_EQ(loadedCount, 1);
    LoadAndSettle("Other");  // accepted once the first has completed
    EXPECT_EQ(GlobalSceneManager::currentSceneName(), "Other");
}

TEST_F(SceneLoading, FailedLoadStillFreesTheBackKey) {
    // This name was never registered, so the load fails. It must still end like a normal one,
    // since a manager left with loaded at false would look busy from then on.
    manager->LoadScene("NoSuchScene", nullptr, nullptr, 0.0f);
    StepFrames(3);
    EXPECT_TRUE(manager->loaded);
    EXPECT_EQ(loadedCount, 1);
}

class TouchLocking : public engine::test::EngineTest {};

TEST_F(TouchLocking, DragThresholdGrowsWithTheScreensDensity) {
    engine::Screen::info().dpi = 480;
    LockTouches::Lock();  // no event system yet: nothing, and nothing cached
    auto* es = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Set before Lock, which at 480 dpi raises it from 10 to 40.
    es->pixelDragThreshold = 10;
    LockTouches::Lock();
    EXPECT_EQ(es->pixelDragThreshold, 40);
    EXPECT_FALSE(es->enabled());
    EXPECT_TRUE(LockTouches::IsLocked());
    LockTouches::Unlock();
    EXPECT_TRUE(es->enabled());
}

TEST_F(TouchLocking, HideEnablesEveryCanvasEvenOnesDisabledBeforeShow) {
    auto* a = GameObject::Create("A")->AddComponent<engine::Canvas>();
    auto* b = GameObject::Create("B")->AddComponent<engine::Canvas>();
    // Off before the loading screen appears; Hide does not remember that and turns it on with the
    // rest.
    b->SetEnabled(false);
    GameObject* screenObject = GameObject::Create("Loading");
    GameObject* content = GameObject::Create("Content", screenObject->transform());
    content->SetActive(false);
    auto* screen = screenObject->AddComponent<LoadingScreen>();
    // Linked before the first frame, because Start already uses it.
    screen->content = content;
    StepFrame();  // Start shows it
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(content->activeSelf());
    screen->Hide();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(content->activeSelf());
}

} // namespace
