/*
 * Checks when components wake, start, update, switch off and go away as objects are created,
 * activated, moved and destroyed, and how searches and time settings behave around that. Many
 * tests attach recording components, step the engine by a chosen time and compare the journal with
 * an exact list. Reading the journal empties it, so a comparison covers just the calls since the
 * last read, and setup calls have to be taken out first. Frame lengths matter, because FixedUpdate
 * entries appear only once enough scaled time has built up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CallRecorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;
using Strings = std::vector<std::string>;

namespace {

// The journal is shared by the whole test program, so it is emptied when the fixture is built and
// again when it is destroyed.
class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { TakeJournal(); }
    ~LifecycleTest() override { TakeJournal(); }
};

// Puts the object's own active flag back before returning. For an object that was active, Awake
// and OnEnable have therefore already run and are in the journal; under an inactive parent they
// still wait.
template <class T>
T* AddLabelled(GameObject* go, const std::string& label) {
    // The label must be known in Awake, so objects are built inactive first.
    const bool was = go->activeSelf();
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    c->label = label;
    go->SetActive(was);
    return c;
}

// The first frame of 0.01 seconds is too short for a fixed step of 0.02. The second brings the
// total to 0.02, so FixedUpdate shows up there, ahead of Update.
TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartPrecedesFirstUpdate) {
    auto* go = GameObject::Create("A");
    auto* r = AddLabelled<Recorder>(go, "a");
    EXPECT_EQ(TakeJournal(), (Strings{"a.Awake", "a.OnEnable"}));
    StepFrame(0.01f); // below one fixed step: no FixedUpdate yet
    EXPECT_EQ(TakeJournal(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
    r->SetEnabled(false);
    r->SetEnabled(true);
    StepFrame(0.01f);
    // Start does not run again after re-enabling.
    EXPECT_EQ(TakeJournal(), (Strings{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

class FindsItselfInAwake : public Behaviour {
public:
    // Shared by all instances and not reset by any code here; the handle itself reads as empty
    // once its object is destroyed.
    static inline Ref<FindsItselfInAwake> instance;
    bool foundSelf = false;
    void Awake() override {
        // Both the search on the object and the search through the scene must already see this
        // component while its Awake is still running.
        foundSelf = gameObject()->GetComponent<FindsItselfInAwake>() == this &&
                    FindObjectOfType<FindsItselfInAwake>() == this;
        instance = this;
    }
};

TEST_F(LifecycleTest, ComponentIsFindableDuringItsOwnAwakeAndStaticInstanceEmptiesOnDestroy) {
    auto* go = GameObject::Create("Singleton");
    auto* c = go->AddComponent<FindsItselfInAwake>();
    EXPECT_TRUE(c->foundSelf);
    EXPECT_EQ(FindsItselfInAwake::instance.get(), c);
    Destroy(go);
    EXPECT_TRUE(FindsItselfInAwake::instance); // deferred: still there this frame
    EXPECT_TRUE(go->isDestroyPending());
    StepFrame();
    EXPECT_FALSE(FindsItselfInAwake::instance);
    EXPECT_EQ(FindsItselfInAwake::instance.get(), nullptr);
}

TEST_F(LifecycleTest, ObjectsInactiveAtCreationWakeOnlyWhenFirstActivated) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<EdgeRecorder>();
    // Setting the label after AddComponent is early enough here, because the inactive parent holds
    // Awake back.
    r->label = "c";
    StepFrames(2);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Strings{"c.Awake", "c.OnEnable"}));
    StepFrame();
    EXPECT_EQ(TakeJournal(), (Strings{"c.Start"}));
    // Awake and Start run once in a component's life, so switching the parent off and on adds just
    // this pair of calls.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Strings{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndDisablesWholeTreeBeforeAnyOnDestroy) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    AddLabelled<EdgeRecorder>(root, "root");
    AddLabelled<EdgeRecorder>(child, "child");
    Ref<GameObject> rootRef(root), childRef(child);
    StepFrame();
    // Drops the Awake, OnEnable and Start entries, so the lists below hold destruction calls only.
    TakeJournal();

    Destroy(root);
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(TakeJournal().empty());
    StepFrame();
    // Destruction makes two passes over the tree, each with the parent before the child.
    EXPECT_EQ(TakeJournal(), (Strings{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

// Moves one object under another when it is switched off, as a prop that puts a borrowed part
// back where it came from.
class ReparentsOnDisable : public Behaviour {
public:
    Ref<GameObject> moved;
    Ref<GameObject> to;
    void OnDisable() override {
        // An empty `moved` is skipped, while an empty `to` passes a null parent.
        if (moved) moved->transform()->SetParent(to ? to->transform() : nullptr);
    }
};

// The part changes parent from an OnDisable call while the tree is already being torn down. In the
// first case it moves from the keeper into the tree, in the second from the tree to the keeper,
// and in both it must still be destroyed. An entry left behind in the keeper would show as a child
// count of 1.
TEST_F(LifecycleTest, ObjectsMovedDuringATreesDestructionLeaveNoDanglingParent) {
    struct Case {
        const char* name;
        bool intoTheTree; // else a child of the tree is moved out to a living object
    };
    for (const Case& c : {Case{"moved in", true}, Case{"moved out", false}}) {
        SCOPED_TRACE(c.name);
        auto* tree = GameObject::Create("Tree");
        auto* inside = GameObject::Create("Inside", tree->transform());
        auto* keeper = GameObject::Create("Keeper");
        auto* part = GameObject::Create("Part", c.intoTheTree ? keeper->transform() : inside->transform());
        auto* grandchild = GameObject::Create("PartChild", part->transform());
        auto* mover = inside->AddComponent<ReparentsOnDisable>();
        mover->moved = part;
        mover->to = c.intoTheTree ? inside : keeper;
        Ref<GameObject> partRef(part), grandchildRef(grandchild), keeperRef(keeper);
        StepFrame();

        Destroy(tree);
        StepFrame();
        StepFrame();
        // Either way the part went with the tree, and the living keeper does not list it.
        EXPECT_FALSE(partRef);
        EXPECT_FALSE(grandchildRef);
        ASSERT_TRUE(keeperRef);
        EXPECT_EQ(keeper->transform()->childCount(), 0);
        // Removes the surviving keeper, so the second case does not start with objects from the
        // first.
        Destroy(keeper);
        StepFrame();
    }
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesHandlesAtOnce) {
    auto* go = GameObject::Create("X");
    auto* r = AddLabelled<EdgeRecorder>(go, "x");
    Ref<EdgeRecorder> ref(r);
    TakeJournal();
    DestroyImmediate(go);
    // Read before any frame is stepped, in contrast to Destroy, which leaves handles set until the
    // destroy phase.
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(), (Strings{"x.OnDisable", "x.OnDestroy"}));
    StepFrame();
}

// Removing B and D leaves A, C, E, so E moves from index 4 to 2. Removing A and putting E first
// gives E, C. Destroying C and then creating F gives E, F.
TEST_F(LifecycleTest, RootsDestroyedOneByOneLeaveTheSceneInOrder) {
    std::vector<GameObject*> roots;
    for (const char* name : {"A", "B", "C", "D", "E"}) roots.push_back(GameObject::Create(name));
    const Scene scene = roots[0]->scene();
    // The vector keeps raw pointers to destroyed objects too, so the later steps use only entries
    // that are still alive at that point.
    DestroyImmediate(roots[1]);
    DestroyImmediate(roots[3]);
    // Read at once, in the same frame: the gone ones are not listed, the order is kept.
    const auto names = [&] {
        Strings out;
        for (GameObject* g : scene.GetRootGameObjects()) out.push_back(g->name);
        return out;
    };
    EXPECT_EQ(scene.rootCount(), 3);
    EXPECT_EQ(names(), (Strings{"A", "C", "E"}));
    EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 2);
    DestroyImmediate(roots[0]);
    roots[4]->transform()->SetSiblingIndex(0);   // a reorder right after a destroy
    StepFrame();
    EXPECT_EQ(names(), (Strings{"E", "C"}));
    // A root destroyed in a frame and one made after it: the list frees the gone one in time.
    Destroy(roots[2]);
    StepFrame();
    GameObject::Create("F");
    EXPECT_EQ(names(), (Strings{"E", "F"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledSeconds) {
    auto* go = GameObject::Create("Later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

// The lookup returns `a`, the first one added, until the destroy phase of the stepped frame, and
// `b` after it. The a.Start entry shows that a component waiting to be destroyed still gets its
// Start.
TEST_F(LifecycleTest, DestroyingComponentLeavesObjectAndOtherComponents) {
    auto* go = GameObject::Create("Host");
    auto* a = AddLabelled<EdgeRecorder>(go, "a");
    auto* b = AddLabelled<EdgeRecorder>(go, "b");
    TakeJournal();
    Destroy(a);
    EXPECT_EQ(go->GetComponent<EdgeRecorder>(), a); // both for the rest of the frame
    StepFrame();
    EXPECT_EQ(go->GetComponent<EdgeRecorder>(), b);
    EXPECT_EQ(go->GetComponents<EdgeRecorder>().size(), 1u);
    // `a` keeps working until the destroy phase.
    EXPECT_EQ(TakeJournal(), (Strings{"a.Start", "b.Start", "a.OnDisable", "a.OnDestroy"}));
}

// Destroys its sibling and itself from Update, and spawns a new object.
class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    int updates = 0;
    // Both Destroy calls are deferred, so the rest of the method still runs on a live object. The
    // new object is switched off while it is built, so that its label is set before Awake writes
    // it.
    void Update() override {
        ++updates;
        if (GameObject* v = victim.get()) Destroy(v);
        Destroy(gameObject());
        auto* spawned = GameObject::Create("Spawned");
        spawned->SetActive(false);
        spawned->AddComponent<Recorder>()->label = "spawn";
        spawned->SetActive(true);
    }
};

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// The object made during the Update pass gets its Start and LateUpdate in that same frame, and its
// first Update in the next one.
TEST_F(LifecycleTest, DestroyDuringUpdateIterationKeepsTheFrameConsistent) {
    auto* killerGo = GameObject::Create("Killer");
    auto* victimGo = GameObject::Create("Victim");
    auto* killer = killerGo->AddComponent<Killer>();
    auto* victim = victimGo->AddComponent<Counter>();
    killer->victim = victimGo;
    Ref<Counter> victimRef(victim);
    TakeJournal();
    StepFrame();
    // The victim still updates in the frame it was destroyed in (deferred), then is gone.
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(GameObject::Find("Killer"), nullptr);
    // The object spawned during Update woke at once but gets no Update before its Start.
    Strings j = TakeJournal();
    EXPECT_EQ(j, (Strings{"spawn.Awake", "spawn.OnEnable", "spawn.Start", "spawn.LateUpdate"}));
    StepFrame();
    j = TakeJournal();
    // Searches for one entry instead of comparing the whole list, because this frame records other
    // callbacks as well.
    EXPECT_NE(std::find(j.begin(), j.end(), "spawn.Update"), j.end());
}

// Switching `a` off and on does not move it behind `b`. A pass covers all components before the
// next begins, so both Update calls come before the first LateUpdate.
TEST_F(LifecycleTest, UpdatesRunInCreationOrderEvenAfterReEnabling) {
    auto* a = AddLabelled<Recorder>(GameObject::Create("A"), "a");
    AddLabelled<Recorder>(GameObject::Create("B"), "b");
    // Gets the Start calls out of the way, and is short enough to run no fixed step.
    StepFrame(0.001f);
    a->SetEnabled(false);
    a->SetEnabled(true);
    TakeJournal();
    StepFrame(0.001f);
    EXPECT_EQ(TakeJournal(), (Strings{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The frames of 0.001 and 0.05 seconds add up to 0.051, enough for two steps of 0.02. With time
// scale 0 the next frame adds no scaled time, so the remainder cannot grow into a third step,
// while unscaled time goes on.
TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndTimeScaleZeroFreezesThem) {
    auto* r = AddLabelled<Recorder>(GameObject::Create("F"), "f");
    (void)r;
    Time::SetFixedDeltaTime(0.02f);
    StepFrame(0.001f);
    TakeJournal();
    StepFrame(0.05f); // two steps, 0.01 left over
    Strings j = TakeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "f.FixedUpdate"), 2);
    Time::SetTimeScale(0);
    StepFrame(0.05f);
    j = TakeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "f.FixedUpdate"), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

class FixedDeltaProbe : public Behaviour {
public:
    // Starts at a value that no real delta has, so the check fails if FixedUpdate never ran.
    float seen = -1;
    void FixedUpdate() override { seen = Time::deltaTime(); }
};

TEST_F(LifecycleTest, DeltaTimeReadsFixedDeltaInsideFixedUpdateAndIsCapped) {
    auto* p = GameObject::Create("P")->AddComponent<FixedDeltaProbe>();
    Time::SetFixedDeltaTime(0.01f);
    // A frame of 0.016 seconds holds one step of 0.01, and the probe must read the step's length
    // there, not the frame's.
    StepFrame(0.016f);
    EXPECT_FLOAT_EQ(p->seen, 0.01f);
    StepFrame(5.0f); // a long stall counts as at most a third of a second
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
}

// The two switches act differently on searches. A disabled component on an active object is still
// found, while one on an inactive object is returned only when true is passed. Find by name also
// skips inactive objects.
TEST_F(LifecycleTest, DisabledComponentKeepsObjectFindsButSceneFindsSkipInactiveObjects) {
    auto* on = GameObject::Create("On");
    auto* off = GameObject::Create("Off");
    auto* c1 = on->AddComponent<Counter>();
    auto* c2 = off->AddComponent<Counter>();
    c1->SetEnabled(false);
    off->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Counter>(), (std::vector<Counter*>{c1}));
    EXPECT_EQ(FindObjectsOfType<Counter>(true), (std::vector<Counter*>{c1, c2}));
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::Find("On"), on);
}

// `ca` is added last but comes second, because results follow the tree and not the order of
// creation. `cb` sits on the inactive B and so appears only on request. The upward search begins
// with the object itself and ends at the root.
TEST_F(LifecycleTest, ComponentsInChildrenComeDepthFirstWithInactiveOnRequest) {
    auto* root = GameObject::Create("R");
    auto* a = GameObject::Create("A", root->transform());
    auto* a1 = GameObject::Create("A1", a->transform());
    auto* b = GameObject::Create("B", root->transform());
    auto* cr = root->AddComponent<Counter>();
    auto* ca1 = a1->AddComponent<Counter>();
    auto* cb = b->AddComponent<Counter>();
    auto* ca = a->AddComponent<Counter>();
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{cr, ca, ca1}));
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true), (std::vector<Counter*>{cr, ca, ca1, cb}));
    EXPECT_EQ(a1->GetComponentInParent<Counter>(), ca1);
    EXPECT_EQ(a1->GetComponentsInParent<Counter>(), (std::vector<Counter*>{ca1, ca, cr}));
    EXPECT_EQ(root->GetComponent<Behaviour>(), cr); // derived types count
}


// Re-enables an older component from its own Update.
class Reviver : public Behaviour {
public:
    // A raw pointer used without a check, so it has to be set before the first Update and its
    // target has to outlive this component's updates.
    Behaviour* other = nullptr;
    void Update() override {
        Journal().push_back("reviver.Update");
        other->SetEnabled(true);
    }
};

// Being older, the revived component comes before the reviver in the Update order. That place has
// already passed when it is enabled, so it misses Update in this frame but still gets LateUpdate.
// In the next frame it is first again.
TEST_F(LifecycleTest, AnOlderComponentEnabledDuringUpdateKeepsCreationOrderFromTheNextFrame) {
    auto* older = AddLabelled<Recorder>(GameObject::Create("Older"), "older");
    auto* reviver = GameObject::Create("Reviver")->AddComponent<Reviver>();
    reviver->other = older;
    // Runs both Start calls now, so that they do not appear in the lists compared below.
    StepFrame(0.001f);
    older->SetEnabled(false);
    TakeJournal();
    StepFrame(0.001f);
    EXPECT_EQ(TakeJournal(), (Strings{"reviver.Update", "older.OnEnable", "older.LateUpdate"}));
    StepFrame(0.001f);
    EXPECT_EQ(TakeJournal(), (Strings{"older.Update", "reviver.Update", "older.LateUpdate"}));
}

} // namespace
