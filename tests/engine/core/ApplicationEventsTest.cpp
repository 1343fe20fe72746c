/*
 * Checks which application events and frame phases reach behaviours and systems, and in what
 * order. The helper classes only write down their calls, either in the journal shared by the tests
 * or in the list of a PhaseSystem. Tests then step frames or change the state of the runtime and
 * compare the whole recorded sequence, so an extra or repeated call fails as well as a missing
 * one.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "tests/engine/core/CallRecorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;
using Strings = std::vector<std::string>;

namespace {

// Adds one journal entry per event. Entries do not name their object, so two listeners show up as
// the same text twice.
class AppListener : public Behaviour {
public:
    void Start() override { Journal().push_back("Start"); }
    void OnApplicationFocus(bool f) override { Journal().push_back(f ? "focus on" : "focus off"); }
    void OnApplicationPause(bool p) override { Journal().push_back(p ? "pause on" : "pause off"); }
    void OnApplicationQuit() override { Journal().push_back("quit"); }
    void OnDisable() override { Journal().push_back("OnDisable"); }
    void OnDestroy() override { Journal().push_back("OnDestroy"); }
};

// Records the phases a module sees.
class PhaseSystem : public System {
public:
    // FrameProbe writes here too, which puts the calls of systems and behaviours into one
    // sequence.
    Strings phases;
    void OnFrameBegin() override { phases.push_back("begin"); }
    void OnInputSample() override { phases.push_back("input"); }
    void OnPhysicsStep(float) override { phases.push_back("physics"); }
    void OnContacts() override { phases.push_back("contacts"); }
    void OnPointerEvents() override { phases.push_back("pointer"); }
    void OnAfterUpdate() override { phases.push_back("after-update"); }
    void OnTweens() override { phases.push_back("tweens"); }
    void OnAnimators() override { phases.push_back("animators"); }
    void OnAfterLateUpdate() override { phases.push_back("after-late"); }
    void OnRender() override { phases.push_back("render"); }
    void OnEndOfFrame() override { phases.push_back("end-of-frame"); }
    void OnFrameEnd() override { phases.push_back("frame-end"); }
    void OnSceneUnloading(Scene) override { phases.push_back("scene-unloading"); }
    void OnSceneLoaded(Scene) override { phases.push_back("scene-loaded"); }
};

class FrameProbe : public Behaviour {
public:
    // Must be set before the first frame is stepped, because the callbacks use it without a null
    // check.
    PhaseSystem* system = nullptr;
    void FixedUpdate() override { system->phases.push_back("FixedUpdate"); }
    void Update() override { system->phases.push_back("Update"); }
    void LateUpdate() override { system->phases.push_back("LateUpdate"); }
};

class ApplicationEventsTest : public EngineTest {
protected:
    // The journal outlives a single test, so it is emptied before and after each one to keep
    // entries from leaking into the next.
    ApplicationEventsTest() { TakeJournal(); }
    ~ApplicationEventsTest() override { TakeJournal(); }
};

TEST_F(ApplicationEventsTest, FocusStateArrivesRightAfterStartThenOnEveryChange) {
    GameObject::Create("L")->AddComponent<AppListener>();
    StepFrame();
    // No focus change happened yet: a new listener is told the current state once, after its
    // Start. The pause state is not reported this way.
    EXPECT_EQ(TakeJournal(), (Strings{"Start", "focus on"}));
    engine.runtime().SetApplicationFocused(false);
    engine.runtime().SetApplicationPaused(true);
    engine.runtime().SetApplicationPaused(true); // no change, no call
    engine.runtime().SetApplicationPaused(false);
    EXPECT_EQ(TakeJournal(), (Strings{"focus off", "pause on", "pause off"}));
}

TEST_F(ApplicationEventsTest, QuitRunsOnApplicationQuitThenDisablesAndDestroysEverything) {
    GameObject::Create("L")->AddComponent<AppListener>();
    auto* kept = GameObject::Create("K");
    // An object that survives scene changes must still get the quit, disable and destroy calls.
    DontDestroyOnLoad(kept);
    kept->AddComponent<AppListener>();
    StepFrame();
    // Drops the entries of the start, so that the comparison below holds only the shutdown.
    TakeJournal();
    Application::Quit();
    EXPECT_FALSE(engine.runtime().isShutDown()); // at the end of the frame
    StepFrame();
    EXPECT_TRUE(engine.runtime().isShutDown());
    // The calls are grouped by kind, not by object: both listeners hear of the quit before either
    // is disabled, and both are disabled before either is destroyed.
    EXPECT_EQ(TakeJournal(), (Strings{"quit", "quit", "OnDisable", "OnDisable", "OnDestroy", "OnDestroy"}));
    StepFrame(); // a shut-down runtime ignores further frames
    GameObject::Create("Late")->AddComponent<AppListener>(); // freed with the runtime (no leak)
}

TEST_F(ApplicationEventsTest, SystemsSeeEveryPhaseInFrameOrder) {
    auto* system = engine.runtime().AddSystem(std::make_unique<PhaseSystem>());
    auto* probe = GameObject::Create("P")->AddComponent<FrameProbe>();
    probe->system = system;
    SceneManager::RegisterScene("Next", [](Scene) {});
    // The step is short so that no fixed step's time builds up before the measured frame, and
    // Start is out of the way.
    StepFrame(0.001f); // Start pass
    system->phases.clear();
    // Only requests the load. The switch happens late in the next frame, between "end-of-frame"
    // and "frame-end" in the list below.
    SceneManager::LoadScene("Next");
    StepFrame(0.02f); // exactly one fixed step
    EXPECT_EQ(system->phases,
              (Strings{"begin", "input", "FixedUpdate", "physics", "contacts", "pointer", "Update", "after-update",
                       "tweens", "animators", "LateUpdate", "after-late", "render", "end-of-frame", "scene-unloading",
                       "scene-loaded", "frame-end"}));
    EXPECT_EQ(engine.runtime().GetSystem<PhaseSystem>(), system);
    // The runtime was given ownership of the system, so the pointer is not used after this.
    engine.runtime().RemoveSystem(system);
    EXPECT_EQ(engine.runtime().GetSystem<PhaseSystem>(), nullptr);
}

TEST_F(ApplicationEventsTest, ScreenAndDeviceInfoAreConfigurable) {
    Screen::info().width = 800;
    Screen::info().height = 600;
    // An empty safe area stands for the whole screen, hence 800 by 600 below.
    Screen::info().safeArea = {0, 0, 0, 0};
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));
    Screen::SetResolution(1024, 768, true);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_TRUE(Screen::fullScreen());
    SystemInfo::info().systemMemorySize = 1024;
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    Screen::SetSleepTimeout(static_cast<int>(SleepTimeout::NeverSleep));
    // NeverSleep has the value -1, and the getter returns that plain number.
    EXPECT_EQ(Screen::sleepTimeout(), -1);
}

// Uses no fixture, because the platform is an option that has to be passed when the runtime is
// built.
TEST(PlatformTest, AndroidBranchesCanBeSelected) {
    RuntimeOptions options;
    options.application.platform = RuntimePlatform::Android;
    HeadlessRuntime engine(options);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
}

} // namespace
