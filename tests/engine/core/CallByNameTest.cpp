/*
 * Checks the ways to call a component's method by its name: delayed invokes, messages to an object
 * or its descendants, plugin messages from other threads, animation events and callback lists.
 * They all find methods through the table a class returns from methodTable. The Receiver lists its
 * methods there and records each call as text, and the tests compare that text after stepping
 * frames. Where a name finds no match, the tests also check whether a warning is logged, since
 * that differs between the ways.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

enum class DrawMode { Brush, Fill };

class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    // The frame number in the text shows in which frame a delayed call ran.
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Pong() { calls.push_back("Pong@" + std::to_string(Time::frameCount())); }
    void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "Scale 0.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Text(std::string s) { calls.push_back("Text " + s); }
    void Tint(Color c) { calls.push_back(c == Color::red() ? "Tint red" : "Tint other"); }
    void Mode(DrawMode m) { calls.push_back(m == DrawMode::Fill ? "Mode fill" : "Mode brush"); }
    void Toggle(bool b) { calls.push_back(b ? "Toggle on" : "Toggle off"); }
    const MethodTable* methodTable() const override {
        // Starts from a copy of the base class's table and is built once, at the first call. A
        // method that is not added here cannot be reached by name.
        static const MethodTable t = MethodTable(Behaviour::methodTable())
                                         .Add("Ping", &Receiver::Ping)
                                         .Add("Pong", &Receiver::Pong)
                                         .Add("Level", &Receiver::Level)
                                         .Add("Scale", &Receiver::Scale)
                                         .Add("Text", &Receiver::Text)
                                         .Add("Tint", &Receiver::Tint)
                                         .Add("Mode", &Receiver::Mode)
                                         .Add("Toggle", &Receiver::Toggle);
        return &t;
    }
};

class DerivedReceiver : public Receiver {
public:
    void Extra() { calls.push_back("Extra"); }
    const MethodTable* methodTable() const override {
        // Building on the Receiver's table keeps the inherited names, so "Level" works on this
        // class as well as "Extra".
        static const MethodTable t = MethodTable(Receiver::methodTable()).Add("Extra", &DerivedReceiver::Extra);
        return &t;
    }
};

class CallByNameTest : public EngineTest {
protected:
    // Has to stay above r, since members are initialized in order of declaration and r is added to
    // this object.
    GameObject* go = GameObject::Create("Target");
    Receiver* r = go->AddComponent<Receiver>();
    // Returns the recorded calls and empties the list, so each check sees only what happened since
    // the last one.
    std::vector<std::string> Calls() { return std::exchange(r->calls, {}); }
};

TEST_F(CallByNameTest, InvokeRunsAfterScaledDelayAndCanBeCancelled) {
    r->Invoke("Ping", 0.1f);
    r->Invoke("Pong", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Pong");
    EXPECT_FALSE(r->IsInvoking("Pong"));
    // The first step ends at 0.09 s, short of the 0.1 s delay; the second reaches about 0.11 s.
    StepSeconds(0.09f);
    EXPECT_TRUE(Calls().empty());
    StepSeconds(0.02f);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Only the name is compared, so the test does not depend on how many frames StepSeconds takes.
    EXPECT_EQ(calls[0].substr(0, 5), "Ping@");
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(CallByNameTest, DueInvokesRunInDueOrderAndRepeatingFiresAtMostOncePerFrame) {
    // Requested first but due last. Both fall due within the same frame, where the due time
    // decides and not the order of the requests.
    r->Invoke("Pong", 0.05f);
    r->Invoke("Ping", 0.02f);
    StepFrame(0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping@1", "Pong@1"}));
    r->InvokeRepeating("Ping", 0, 0.01f);
    StepFrame(0.1f); // ten periods behind, still one call
    // This frame advances 0.001 s, less than the 0.01 s period, and the call still comes. A repeat
    // that is behind stays due instead of being counted anew from the last call.
    StepFrame(0.001f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping@2", "Ping@3"}));
    // Without a name this cancels all invokes of the component.
    r->CancelInvoke();
    StepFrames(3);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CallByNameTest, InvokesSurviveDeactivationButNotDestruction) {
    r->Invoke("Ping", 0.05f);
    go->SetActive(false);
    // Neither the inactive object nor the disabled component holds back a pending invoke.
    r->SetEnabled(false);
    StepSeconds(0.1f);
    EXPECT_EQ(Calls().size(), 1u);
    r->InvokeRepeating("Ping", 0.01f, 0.01f);
    Destroy(go);
    StepSeconds(0.1f); // would crash or call a dead component if kept
}

TEST_F(CallByNameTest, UnknownOrArgumentTakingNameIsLoggedNotCalled) {
    LogRecorder log;
    r->Invoke("NoSuchMethod", 0);
    // The method exists but needs an int, and an invoke has none to pass. It is treated like an
    // unknown name.
    r->Invoke("Level", 0);
    StepFrame();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(log.Count(LogType::Warning, "NoSuchMethod"), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "Level"), 1);
}

// The kind of the argument must match exactly: the int 3 reaches Level but 3.0f does not, and Ping
// is skipped when given an argument. No frame is stepped, hence "Ping@0".
TEST_F(CallByNameTest, SendMessageMatchesArgumentKindsAndSkipsOthers) {
    struct Case {
        const char* method;
        MethodArg arg;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Level", MethodArg(3), {"Level 3"}},
        {"Level", MethodArg(3.0f), {}},
        {"Scale", MethodArg(0.5f), {"Scale 0.500000"}},
        {"Text", MethodArg("hi"), {"Text hi"}},
        {"Tint", MethodArg(Color::red()), {"Tint red"}},
        {"Mode", MethodArg(DrawMode::Fill), {"Mode fill"}},
        {"Toggle", MethodArg(true), {"Toggle on"}},
        {"Ping", MethodArg(), {"Ping@0"}},
        {"Ping", MethodArg(1), {}},
        {"Missing", MethodArg(), {}},
    };
    for (const Case& c : cases) {
        go->SendMessage(c.method, c.arg);
        // Calls() empties the list, so a case cannot pass on the result of the one before.
        EXPECT_EQ(Calls(), c.expected) << c.method;
    }
}

TEST_F(CallByNameTest, MessagesReachDisabledComponentsOfActiveObjectsOnly) {
    // Disabling the component does not block messages; only making its object inactive does.
    r->SetEnabled(false);
    go->SendMessage("Ping");
    EXPECT_EQ(Calls().size(), 1u);
    go->SetActive(false);
    go->SendMessage("Ping");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CallByNameTest, BroadcastReachesSenderAndDescendants) {
    auto* child = GameObject::Create("Child", go->transform());
    auto* grandChild = GameObject::Create("GrandChild", child->transform());
    // A derived class in the middle shows that the broadcast finds a method inherited through the
    // table.
    auto* rc = child->AddComponent<DerivedReceiver>();
    auto* rg = grandChild->AddComponent<Receiver>();
    go->BroadcastMessage("Level", 7);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Level 7"}));
    EXPECT_EQ(rc->calls, (std::vector<std::string>{"Level 7"}));
    EXPECT_EQ(rg->calls, (std::vector<std::string>{"Level 7"}));
    // "Extra" is known only to the derived table, so this also shows that the virtual methodTable
    // is used.
    child->SendMessage("Extra");
    EXPECT_EQ(rc->calls.back(), "Extra");
}

TEST_F(CallByNameTest, PluginMessagesArriveInTheQueuePhaseAtTheNamedObject) {
    LogRecorder log;
    // Posting from another thread only queues the messages. Even after the join nothing has been
    // called, and the next frame delivers them.
    std::thread worker([] {
        PostPluginMessage("Target", "Text", "{\"result\":\"PERMISSION_GRANTED\"}");
        PostPluginMessage("Nobody", "Text", "x");
    });
    worker.join();
    EXPECT_TRUE(Calls().empty());
    StepFrame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Text {\"result\":\"PERMISSION_GRANTED\"}"}));
    // A message whose object does not exist is dropped with a warning that names the object.
    EXPECT_EQ(log.Count(LogType::Warning, "Nobody"), 1);
}

TEST_F(CallByNameTest, AnimationEventsCallByNameAndLogWhenNoReceiver) {
    LogRecorder log;
    EXPECT_TRUE(go->CallAnimationEvent("Level", 2));
    EXPECT_TRUE(go->CallAnimationEvent("Text", "step"));
    // The result tells whether a receiver was found. Unlike SendMessage in the tests above, a miss
    // here is also expected to log a warning.
    EXPECT_FALSE(go->CallAnimationEvent("Unheard"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Level 2", "Text step"}));
    EXPECT_EQ(log.Count(LogType::Warning, "Unheard"), 1);
}

TEST_F(CallByNameTest, CallbackListRunsPersistentEntriesThenListeners) {
    auto* other = GameObject::Create("Other");
    CallbackList<bool> list;
    // This entry keeps its own argument: Level gets 4 whatever value the list is invoked with.
    list.AddPersistent(r, "Level", 4);
    // The dynamic entry passes on the value given to Invoke, so true becomes "Toggle on".
    list.AddPersistentDynamic(r, "Toggle");
    // The target may be a GameObject as well as a component. Its stored false wins over the true
    // passed to Invoke, which is why the object ends up inactive.
    list.AddPersistent(other, "SetActive", false);
    std::vector<std::string> order;
    EventToken t = list.AddListener([&](bool v) { order.push_back(v ? "listener on" : "listener off"); });
    list.Invoke(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Level 4", "Toggle on"}));
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"listener on"}));
    EXPECT_EQ(list.GetPersistentEventCount(), 3);
    EXPECT_EQ(list.GetPersistentTarget(0), r);
    EXPECT_EQ(list.GetPersistentMethodName(0), "Level");
    EXPECT_EQ(list.listenerCount(), 1);
    list.RemoveListener(t);
    Destroy(r);
    // Lets the frame finish the destruction, so that the list meets a dead target below.
    StepFrame();
    // Created only now, so it holds just what the second Invoke logs.
    LogRecorder log;
    list.Invoke(false); // dead target skipped, nothing logged, listener gone
    EXPECT_TRUE(order.size() == 1u);
    EXPECT_EQ(log.entries().size(), 0u);
}

// The counterpart of the dead target above: while the target is alive, an unknown method name is a
// mistake in the setup and gives a warning.
TEST_F(CallByNameTest, CallbackListLogsUnknownMethodOfALiveTarget) {
    LogRecorder log;
    CallbackList<> list;
    list.AddPersistent(r, "DoesNotExist");
    list.Invoke();
    EXPECT_EQ(log.Count(LogType::Warning, "DoesNotExist"), 1);
}

} // namespace
