/*
 * Follows scene loads through the engine's frames: a request returns at once, the switch happens
 * in the next stepped frame, and completion is reported a frame after that. Scenes are registered
 * as builder functions, and components write their callbacks to a shared journal, which the tests
 * compare as one ordered list. Other tests watch objects through Ref handles to see which survive
 * a load. The rest cover build indices, additive scenes, work posted from other threads, and loads
 * or kept objects that arise during a switch.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CallRecorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;
using Strings = std::vector<std::string>;

namespace {

class SceneLoadTest : public EngineTest {
protected:
    // The journal is shared by all tests, so it is emptied on both sides to keep entries from
    // leaking from one into the next.
    SceneLoadTest() { TakeJournal(); }
    ~SceneLoadTest() override { TakeJournal(); }

    static EdgeRecorder* Labelled(GameObject* go, const std::string& label) {
        const bool was = go->activeSelf();
        // On an active object AddComponent would run the first callbacks before the label is set,
        // and they would be journalled without it. The object is therefore switched off meanwhile
        // and put back as it was.
        go->SetActive(false);
        auto* r = go->AddComponent<EdgeRecorder>();
        r->label = label;
        go->SetActive(was);
        return r;
    }
};

TEST_F(SceneLoadTest, SingleLoadOrderWithKeptObject) {
    SceneManager::RegisterScene("First", [](Scene) {});
    SceneManager::RegisterScene("Second", [](Scene) {
        // Designer values are set before any Awake: nothing wakes while the builder runs.
        auto* a = GameObject::Create("NewA");
        auto* r = a->AddComponent<EdgeRecorder>();
        r->label = "newA";
        // The kept object's recorder is alive during the build, so the search has something to
        // find even though the new objects have not woken.
        Journal().push_back(std::string("built ") + (FindObjectOfType<EdgeRecorder>() ? "found" : "none"));
        auto* b = GameObject::Create("NewB", a->transform());
        b->AddComponent<EdgeRecorder>()->label = "newB";
    });
    auto* old = GameObject::Create("Old");
    Labelled(old, "old");
    auto* kept = GameObject::Create("Kept");
    Labelled(kept, "kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> oldRef(old), keptRef(kept);
    StepFrame();
    // Discards what the set-up itself journalled, so the next comparison starts at the load.
    TakeJournal();

    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    op->OnCompleted([](AsyncOperation&) { Journal().push_back("completed"); });
    SceneManager::sceneUnloaded().Add([](Scene s) { Journal().push_back("unloaded " + s.name()); });
    SceneManager::sceneLoaded().Add([](Scene s, LoadSceneMode) { Journal().push_back("loaded " + s.name()); });
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Test"); // nothing happens inside the call
    EXPECT_FALSE(op->isDone());

    StepFrame();
    // The old scene is fully gone before the builder runs, and the new objects wake before
    // sceneLoaded is raised. The kept object has no entry at all: a load neither disables nor
    // wakes it again.
    EXPECT_EQ(TakeJournal(), (Strings{"old.OnDisable", "old.OnDestroy", "unloaded Test", "built found", "newA.Awake",
                                      "newA.OnEnable", "newB.Awake", "newB.OnEnable", "loaded Second"}));
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    // Scenes are numbered in the order they were registered: "First" took 0.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_FALSE(op->isDone()); // completion arrives in the next frame's queue phase

    StepFrame();
    // Start waits for the frame after the load, and it comes before the completion callback.
    EXPECT_EQ(TakeJournal(), (Strings{"newA.Start", "newB.Start", "completed"}));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("Kept"), kept);
}

TEST_F(SceneLoadTest, ReparentingUnderKeptObjectKeepsItAndDetachingKeepsItsScene) {
    SceneManager::RegisterScene("Next", [](Scene) {});
    auto* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(kept->transform());
    auto* detached = GameObject::Create("Detached", kept->transform());
    // Leaves the parent but not its scene: the object becomes a root among the kept ones.
    detached->transform()->SetParent(nullptr);
    Ref<GameObject> childRef(child), detachedRef(detached);
    SceneManager::LoadScene("Next");
    StepFrame();
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(detachedRef); // it left the kept object but still belongs to the kept set
}

TEST_F(SceneLoadTest, LoadByBuildIndexAndRequestsRunInOrder) {
    SceneManager::RegisterScene("Splash", [](Scene) { GameObject::Create("InSplash"); });
    SceneManager::RegisterScene("Menu", [](Scene) { GameObject::Create("InMenu"); });
    // The last argument leaves the scene out of the build list: it can still be loaded by name,
    // but it is not counted and its index reads -1.
    SceneManager::RegisterScene("Hidden", [](Scene) {}, false);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // Both requests run within the one frame stepped below, in order, so "Splash" is built and
    // then replaced by "Menu".
    SceneManager::LoadScene(0);
    SceneManager::LoadScene("Menu");
    StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(GameObject::Find("InSplash"), nullptr);
    EXPECT_NE(GameObject::Find("InMenu"), nullptr);
    SceneManager::LoadScene("Hidden");
    StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndChangesNothing) {
    LogRecorder log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    SceneManager::LoadScene(7);
    StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Test");
    // One error for the unknown name and one for index 7, as this test registers no scenes.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyIt) {
    SceneManager::RegisterScene("Extra", [](Scene) { GameObject::Create("InExtra"); });
    auto* base = GameObject::Create("InBase");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    StepFrame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Test");
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Extra"));
    // Find looks beyond the active scene, which is still "Test" here. The Ref lets the test see
    // the object go after the unload.
    Ref<GameObject> extra(GameObject::Find("InExtra"));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->scene().name(), "Extra");
    SceneManager::UnloadSceneAsync("Extra");
    StepFrame();
    EXPECT_FALSE(extra);
    EXPECT_EQ(GameObject::Find("InBase"), base);
}

TEST_F(SceneLoadTest, CompletionOfADoneOperationComesInALaterFrame) {
    SceneManager::RegisterScene("S", [](Scene) {});
    auto op = SceneManager::LoadSceneAsync("S");
    // One frame does the load and the next marks the operation done.
    StepFrames(2);
    ASSERT_TRUE(op->isDone());
    int calls = 0;
    op->OnCompleted([&](AsyncOperation&) { ++calls; });
    // Even on a finished operation the callback is not run inside OnCompleted, so callers meet the
    // same order of events either way.
    EXPECT_EQ(calls, 0);
    StepFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneLoadTest, MainThreadQueueRunsPostsFromOtherThreadsInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        // The loop counter is captured by value, as the posts run long after the loop has moved
        // on. Only the posted functions touch order, and they run in StepFrame on the test's own
        // thread, after the worker has been joined.
        for (int i = 0; i < 5; ++i) PostToMainThread([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    StepFrame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}


// A scene manager of the usual kind: first instance is kept, later copies remove themselves.
class KeptManager : public Behaviour {
public:
    static inline Ref<KeptManager> instance;
    static inline int starts = 0;
    void Awake() override {
        // A copy returns before it can replace instance or mark itself as kept. Once the first
        // manager is destroyed the Ref reads empty, and the next one to wake takes its place.
        if (instance && instance.get() != this) {
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void Start() override { ++starts; }
};

class LoadsOnAwake : public Behaviour {
public:
    static inline int starts = 0;
    // Awake runs while the scene holding this object is still being switched in, so this request
    // arrives in the middle of a load.
    void Awake() override { SceneManager::LoadScene("Second"); }
    void Start() override { ++starts; }
};

TEST_F(SceneLoadTest, ManagerKeptFromAwakeSurvivesReloadsOfItsOwnScene) {
    // Statics outlive a test, so both are reset before use.
    KeptManager::instance = nullptr;
    KeptManager::starts = 0;
    SceneManager::RegisterScene("Home", [](Scene) { GameObject::Create("Manager")->AddComponent<KeptManager>(); });
    SceneManager::LoadScene("Home");
    StepFrame();
    KeptManager* first = KeptManager::instance.get();
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("Home");
    // The first frame reloads the scene and builds a second manager. The further frame gives that
    // copy the chance to be started, which starts == 1 shows did not happen.
    StepFrames(2);
    EXPECT_EQ(KeptManager::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<KeptManager>().size(), 1u);
    EXPECT_EQ(KeptManager::starts, 1);
    EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");
    KeptManager::instance = nullptr;
}

TEST_F(SceneLoadTest, ALoadRequestedDuringASceneSwitchRunsInTheNextFrame) {
    LoadsOnAwake::starts = 0;
    SceneManager::RegisterScene("First", [](Scene) { GameObject::Create("Loader")->AddComponent<LoadsOnAwake>(); });
    SceneManager::RegisterScene("Second", [](Scene) {});
    SceneManager::LoadScene("First");
    StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    // The loader gets its Start in this frame before the pending load removes it, hence the count
    // of 1.
    StepFrame();
    EXPECT_EQ(LoadsOnAwake::starts, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}


TEST_F(SceneLoadTest, AnObjectKeptByTheBuilderStillWakes) {
    SceneManager::RegisterScene("Boot", [](Scene) {
        auto* go = GameObject::Create("Services");
        go->AddComponent<EdgeRecorder>()->label = "services";
        // Moves the object out of the scene being built before it has woken. Its pending wake-up
        // must go with it and happen once.
        DontDestroyOnLoad(go);
    });
    SceneManager::LoadScene("Boot");
    StepFrame();
    EXPECT_EQ(TakeJournal(), (Strings{"services.Awake", "services.OnEnable"}));
}

} // namespace
