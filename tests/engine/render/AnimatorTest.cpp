/*
 * Drives an Animator through simulated frames and checks its states, parameters, events and state
 * behaviours. One controller with two layers, built in code, serves the fixture's tests: they
 * change parameters or call Play, step time, then read the current state or the list of received
 * events. Parameter changes act on the next step, while Play shows its state at once. The fixture
 * registers the animation system that advances time; the last test does without it, because its
 * recording animator only notes calls and reports a scripted state.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Animator.h"
#include "engine/render/RecordingAnimator.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace engine::test {
namespace {

// Records the animation events it receives.
class EventSink : public Behaviour {
public:
    std::vector<std::string> received;
    // The three methods take no argument, a string and an int, and each writes its argument into
    // the list, so a test sees both the order of calls and the values passed.
    void Footstep() { received.push_back("Footstep"); }
    void Shout(std::string text) { received.push_back("Shout:" + text); }
    void Count(int n) { received.push_back("Count:" + std::to_string(n)); }
    // Events name their method as text, so a method of this class must be added here to be found.
    // The table starts as a copy of the base class's. Being static, it is built on the first call
    // and the returned pointer stays valid.
    const MethodTable* methodTable() const override {
        static const MethodTable table = MethodTable(Behaviour::methodTable())
                                             .Add("Footstep", &EventSink::Footstep)
                                             .Add("Shout", &EventSink::Shout)
                                             .Add("Count", &EventSink::Count);
        return &table;
    }
};

class EnterCounter : public StateMachineBehaviour {
public:
    int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

AnimatorState State(const char* name, const char* tag, float length, bool loop) {
    AnimatorState s;
    s.name = name;
    s.tag = tag;
    s.length = length;
    s.loop = loop;
    return s;
}

// The argument kind keeps its default. An event that passes a value needs both the kind and the
// matching parameter field set, as Controller does for Count and Shout.
AnimationEvent Event(float time, const char* function) {
    AnimationEvent e;
    e.time = time;
    e.functionName = function;
    return e;
}

// Every call builds a new controller, so a test can change its own without touching the one the
// fixture assigned.
AnimatorController* Controller() {
    auto* c = Object::New<AnimatorController>();
    c->parameters = {{"Open", AnimatorControllerParameterType::Bool},
                     {"Speed", AnimatorControllerParameterType::Float},
                     {"Jump", AnimatorControllerParameterType::Trigger},
                     {"Level", AnimatorControllerParameterType::Int, 0, 3}};
    // Name and default state are left unset on this layer; the tests expect it to be called "Base
    // Layer" and to start in its first state, Idle.
    AnimatorControllerLayer base;
    AnimatorState idle = State("Idle", "Calm", 1.0f, true);
    AnimationEvent count = Event(0.0f, "Count");
    count.argument = AnimationEvent::Argument::Int;
    count.intParameter = 7;
    idle.events = {count, Event(0.5f, "Footstep")};
    AnimatorState walk = State("Walk", "Moving", 0.5f, true);
    AnimatorState jump = State("Jump", "Air", 0.4f, false);
    AnimationEvent shout = Event(0.2f, "Shout");
    shout.argument = AnimationEvent::Argument::String;
    shout.stringParameter = "hop";
    jump.events = {shout};
    AnimatorState door = State("Door", "", 1.0f, false);
    // The order matters: the first state is the entry state, and the state behaviour test reaches
    // Walk as index 1.
    base.states = {idle, walk, jump, door};
    // An entry holds source, target, conditions and, optionally, an exit time flag with its
    // normalized time. An empty source means any state. Jump has no condition on its way out and
    // leaves at 1.0, that is after 0.4 s. Greater and Less both exclude their bound, so a Speed of
    // exactly 0.1 leaves Idle and Walk where they are.
    base.transitions = {
        {"Idle", "Walk", {{AnimatorConditionMode::Greater, "Speed", 0.1f}}},
        {"Walk", "Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}}},
        {"", "Jump", {{AnimatorConditionMode::If, "Jump"}}},
        {"Jump", "Idle", {}, true, 1.0f},
        {"Idle", "Door", {{AnimatorConditionMode::If, "Open"}, {AnimatorConditionMode::Equals, "Level", 3}}},
    };
    AnimatorControllerLayer face;
    face.name = "Face";
    face.defaultWeight = 0.25f;
    face.states = {State("Blink", "", 2.0f, true), State("Smile", "", 1.0f, false)};
    // Naming the second state shows that the default is honoured and not simply the first in the
    // list.
    face.defaultState = "Smile";
    c->layers = {base, face};
    return c;
}

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        engine.runtime().AddSystem(std::make_unique<AnimationSystem>());
        GameObject* go = GameObject::Create("Hero");
        sink = go->AddComponent<EventSink>();
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(Controller());
    }
    // The name may be the state's alone or carry its layer in front, as in "Base Layer.Idle".
    bool In(const char* state, int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).IsName(state); }

    EventSink* sink = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEntryStatesWithDefaults) {
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(In("Base Layer.Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Calm"));
    EXPECT_TRUE(In("Smile", 1));
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
}

TEST_F(AnimatorTest, LayersAreFoundByNameAndIndexBothWays) {
    struct Case {
        int index;
        const char* name; // "" outside the layers
    };
    const Case cases[] = {{0, "Base Layer"}, {1, "Face"}, {2, ""}, {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(animator->GetLayerName(c.index), c.name);
        // Indices 2 and -1 both give an empty name, so there is nothing to look up in the other
        // direction.
        if (*c.name) {
            EXPECT_EQ(animator->GetLayerIndex(c.name), c.index);
        }
    }
    EXPECT_EQ(animator->GetLayerIndex("face"), -1) << "names match exactly";
    EXPECT_EQ(animator->GetLayerIndex(""), -1);
}

TEST_F(AnimatorTest, TransitionsFollowParametersTriggersAndExitTime) {
    animator->SetFloat("Speed", 1.0f);
    StepFrame();
    EXPECT_TRUE(In("Walk"));
    animator->SetFloat("Speed", 0.0f);
    StepFrame();
    EXPECT_TRUE(In("Idle"));

    animator->SetTrigger("Jump");
    StepFrame();
    EXPECT_TRUE(In("Jump"));
    StepFrame();
    EXPECT_TRUE(In("Jump"));   // the trigger was used up: no re-entry from any state
    StepSeconds(0.45f);        // past exit time 1.0 of a 0.4 s clip
    EXPECT_TRUE(In("Idle"));

    // All conditions must hold.
    animator->SetBool("Open", true);
    // Open is already true, so a Level of 2 tests the second condition alone. Level starts at 3
    // and would otherwise let Door begin at once.
    animator->SetInteger("Level", 2);
    StepFrame();
    EXPECT_TRUE(In("Idle"));
    animator->SetInteger("Level", 3);
    StepFrame();
    EXPECT_TRUE(In("Door"));
}

TEST_F(AnimatorTest, EventsCallMethodsByNameOncePerPass) {
    // Idle lasts 1 s with events at 0 and 0.5, so 0.6 s passes both. The next second runs to 1.6
    // and passes them again at 1.0 and 1.5.
    StepSeconds(0.6f);
    EXPECT_EQ(sink->received, (std::vector<std::string>{"Count:7", "Footstep"}));
    StepSeconds(1.0f);   // one more loop: the start event and the footstep again
    EXPECT_EQ(sink->received, (std::vector<std::string>{"Count:7", "Footstep", "Count:7", "Footstep"}));

    sink->received.clear();
    animator->Play("Jump");
    // 0.3 s passes the shout at 0.2 but stays inside the 0.4 s clip. A longer step would fall back
    // to Idle and add its Count event to the list.
    StepSeconds(0.3f);
    EXPECT_EQ(sink->received, (std::vector<std::string>{"Shout:hop"}));
}

TEST_F(AnimatorTest, PlayByNameHashAndNormalizedTime) {
    // The last argument is a fraction of the clip, not seconds: 0.5 is 0.25 s into Walk.
    animator->Play("Walk", 0, 0.5f);
    EXPECT_TRUE(In("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator->Play(Animator::StringToHash("Blink"));   // layer -1: the first layer that has it
    EXPECT_TRUE(In("Blink", 1));
    // Blink lasts 2 s, so half a second is a quarter of it. The tolerance allows for time
    // advancing in whole frames.
    StepSeconds(0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f, 0.02f);
    animator->Play("Blink");   // already playing: time kept
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f, 0.02f);
    animator->Play(0, 1);      // hash 0 restarts the current state
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
    LogRecorder log;
    // An unknown name logs one warning and leaves the playing states alone.
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(In("Blink", 1));
}

TEST_F(AnimatorTest, StateAndParametersAreKeptWhileDisabledAndRebindResets) {
    animator->Play("Walk", 0, 0.3f);
    animator->SetFloat("Speed", 2);
    animator->SetEnabled(false);
    StepSeconds(1.0f);   // no advance while disabled
    animator->SetEnabled(true);
    EXPECT_TRUE(In("Walk"));
    // The time must be exactly what Play set: neither the second spent disabled nor the switch
    // back on may move it.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2);
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_TRUE(In("Walk"));
    // Unlike disabling or deactivating, this returns the layers to their default states and the
    // parameters to their default values.
    animator->Rebind();
    EXPECT_TRUE(In("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);
}

TEST_F(AnimatorTest, StateBehavioursHearEnterAndHashesAreStable) {
    auto counter = std::make_shared<EnterCounter>();
    AnimatorController* c = Controller();
    c->layers[0].states[1].behaviours.push_back(counter);
    animator->SetRuntimeAnimatorController(c);
    animator->Play("Walk");
    animator->Play("Idle");
    animator->Play("Walk");
    // No frame is stepped, so Play itself reports the entry. Walk is entered twice; the visit to
    // Idle does not count because the behaviour belongs to Walk.
    EXPECT_EQ(counter->entered, 2);
    // The second text is put together at run time, so equal hashes show that the characters count
    // and not the address of a literal.
    EXPECT_EQ(Animator::StringToHash("Walk"), Animator::StringToHash(std::string("Wa") + "lk"));
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
    EXPECT_NE(Animator::StringToHash(""), 0);
}

TEST_F(EngineTest, RecordingAnimatorRecordsCallsAndReportsTheScriptedState) {
    auto* animator = GameObject::Create("Door")->AddComponent<RecordingAnimator>();
    animator->SetBool("Open", true);
    animator->SetTrigger("Slam");
    animator->Play("Closing", 0, 0.5f);
    // A call is recorded as its name with the arguments in brackets, joined by commas without
    // spaces, and the text must match that form.
    EXPECT_TRUE(animator->Called("SetBool(Open,true)"));
    EXPECT_TRUE(animator->Called("SetTrigger(Slam)"));
    EXPECT_TRUE(animator->Called("Play(Closing,0,0.5)"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closing"));
    animator->ScriptCurrentState(0, "Closed", 1.0f, "Done");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Done"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

} // namespace
} // namespace engine::test
