// Singleton base: find or create, survival across scene loads, re-entrant wake-ups.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "src/foundation/Singleton.h"
#include "tests/support/EngineTest.h"

namespace Coloring::Scripts {
// Declares no kFullTypeName, unlike Counter and Reentrant, so the dotted object name expected for
// it cannot come from such a constant.
class SelectionPagesController : public Singleton<SelectionPagesController> {};
} // namespace Coloring::Scripts

namespace {

using engine::GameObject;
using engine::SceneManager;

class Counter : public Singleton<Counter> {
public:
    static constexpr const char* kFullTypeName = "Counter";
    // Static, so it counts wake-ups across all instances and outlives a test; the fixture
    // constructor sets it back to 0.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// Calls back into Instance() while it wakes, as the user model's wake-up does.
class Reentrant : public Singleton<Reentrant> {
public:
    static constexpr const char* kFullTypeName = "Reentrant";
    static inline Reentrant* seenInAwake = nullptr;
    // Waking creates or finds a second singleton first, then asks for its own type. That inner
    // Instance() must return the object now waking; building another one would wake it in turn and
    // recurse.
    void Awake() override { seenInAwake = Counter::Instance() ? Instance() : nullptr; }
};

class SingletonTest : public engine::test::EngineTest {
protected:
    SingletonTest() {
        Counter::awakes = 0;
        SceneManager::RegisterScene("Other", [](engine::Scene) {});
        // This scene brings its own Counter on an object with a different name, so a found
        // component can be told from a created one by "Holder" versus "Counter (Singleton)".
        SceneManager::RegisterScene("WithCounter", [](engine::Scene) { GameObject::Create("Holder")->AddComponent<Counter>(); });
    }
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        StepFrame();
    }
    static int ObjectsNamed(const std::string& name) {
        int n = 0;
        // Null entries and destroyed objects are skipped, so a result of 1 means one living object
        // of that name.
        for (GameObject* go : engine::detail::AllGameObjects())
            if (go && go->alive() && go->name == name) ++n;
        return n;
    }
};

TEST_F(SingletonTest, FirstAccessCreatesOneKeptObjectNamedAfterTheType) {
    Counter* first = Counter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counter::awakes, 1);
    EXPECT_EQ(first->gameObject()->name, "Counter (Singleton)");
    EXPECT_EQ(Counter::Instance(), first);
    Load("Other");
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_TRUE(first->alive());
    EXPECT_EQ(ObjectsNamed("Counter (Singleton)"), 1);
    EXPECT_EQ(Counter::awakes, 1);
}

TEST_F(SingletonTest, FullTypeNameIncludesTheNamespace) {
    auto* c = Coloring::Scripts::SelectionPagesController::Instance();
    EXPECT_EQ(c->gameObject()->name, "Coloring.Scripts.SelectionPagesController (Singleton)");
}

TEST_F(SingletonTest, AComponentInTheSceneIsFoundAndNotProtected) {
    Load("WithCounter");
    Counter* found = Counter::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name, "Holder");
    EXPECT_EQ(ObjectsNamed("Counter (Singleton)"), 0);

    // After the load, found must not be dereferenced, so a handle and the id are taken beforehand.
    // Ids are compared instead of pointers because a new object could land at the old address.
    const engine::Ref<Counter> foundRef(found);
    const int foundId = found->GetInstanceID();
    Load("Other");  // the found instance dies with its scene
    EXPECT_FALSE(foundRef);
    Counter* next = Counter::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetInstanceID(), foundId);
    EXPECT_EQ(next->gameObject()->name, "Counter (Singleton)");
}

TEST_F(SingletonTest, DuplicatesAreLeftAloneAndTheCachedOneStays) {
    Counter* cached = Counter::Instance();
    // The cached Counter exists before the scene adds a second one. Instance() must keep returning
    // the first, and the holder must survive.
    Load("WithCounter");
    EXPECT_EQ(Counter::Instance(), cached);
    EXPECT_EQ(ObjectsNamed("Holder"), 1);
}

TEST_F(SingletonTest, WakeUpMayCallInstanceAgain) {
    Reentrant* r = Reentrant::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Reentrant::seenInAwake, r);
    EXPECT_EQ(ObjectsNamed("Reentrant (Singleton)"), 1);
}

} // namespace
