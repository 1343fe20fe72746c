/*
 * Checks how an event treats its handlers: the order of calls, the ways to unsubscribe, and what
 * happens when handlers, owners or the event itself go away in the middle of a raise. Handlers are
 * plain lambdas, lambdas tied to an owner, or member functions of a small listener component that
 * stores the values it gets. Each test builds its own event, raises it and compares counts or
 * stored values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

class Listener : public Behaviour {
public:
    // Must be set before OnValueThenLeave is called, which uses it without a null check.
    Event<int>* source = nullptr;
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    void OnValueThenLeave(int v) {
        got.push_back(v);
        source->Remove(this, &Listener::OnValueThenLeave);
    }
    // The value is stored first, because the listener counts as destroyed once DestroyImmediate
    // returns.
    void OnValueThenDie(int v) {
        got.push_back(v);
        DestroyImmediate(gameObject());
    }
};

class EventTest : public EngineTest {};

TEST_F(EventTest, RaisesInSubscriptionOrderAndRemovesByTokenOrOwnerMember) {
    Event<int> e;
    std::vector<std::string> order;
    EventToken a = e.Add([&](int v) { order.push_back("a" + std::to_string(v)); });
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    e.Add(l, &Listener::OnValue);
    e.Add([&](int v) { order.push_back("c" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(l->got, (std::vector<int>{1}));
    EXPECT_TRUE(e.Contains(l, &Listener::OnValue));
    EXPECT_TRUE(e.Remove(a));
    EXPECT_TRUE(e.Remove(l, &Listener::OnValue));
    EXPECT_FALSE(e.Remove(l, &Listener::OnValue)); // removing twice is harmless
    e.Raise(2);
    EXPECT_EQ(order.back(), "c2");
    EXPECT_EQ(l->got.size(), 1u);
    EXPECT_EQ(e.count(), 1);
}

TEST_F(EventTest, RemoveThenAddOfAnEqualHandlerKeepsOneSubscription) {
    Event<int> e;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    // The first pass removes nothing, which is allowed. Each later pass takes out the subscription
    // of the pass before, so one raise stores a single 5 and not three.
    for (int i = 0; i < 3; ++i) {
        e.Remove(l, &Listener::OnValue);
        e.Add(l, &Listener::OnValue);
    }
    e.Raise(5);
    EXPECT_EQ(l->got, (std::vector<int>{5}));
}

TEST_F(EventTest, HandlersMayRemoveThemselvesAndAddOthersDuringARaise) {
    Event<int> e;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    l->source = &e;
    int late = 0, second = 0;
    e.Add(l, &Listener::OnValueThenLeave);
    e.Add([&](int) {
        ++second;
        // Each raise adds one more handler. The one added in the first raise runs in the second,
        // giving late == 1, while the one added in the second has to wait again.
        e.Add([&](int) { ++late; }); // runs from the next raise on
    });
    e.Raise(1);
    EXPECT_EQ(l->got, (std::vector<int>{1}));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 0);
    e.Raise(2);
    EXPECT_EQ(l->got, (std::vector<int>{1}));
    EXPECT_EQ(second, 2);
    EXPECT_EQ(late, 1);
}

TEST_F(EventTest, AHandlerRemovingALaterOneStopsItInTheSameRaise) {
    Event<> e;
    int b = 0;
    // Captured by reference and filled in after the first handler is added, so that handler sees
    // the real token by the time it runs.
    EventToken tb = 0;
    e.Add([&] { e.Remove(tb); });
    tb = e.Add([&] { ++b; });
    e.Raise();
    EXPECT_EQ(b, 0);
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkippedEvenWhenDestroyedDuringTheRaise) {
    Event<int> e;
    auto* dying = GameObject::Create("Dying")->AddComponent<Listener>();
    auto* gone = GameObject::Create("Gone")->AddComponent<Listener>();
    Ref<Listener> goneRef(gone);
    int lambdaCalls = 0;
    e.Add(dying, &Listener::OnValueThenDie);
    e.Add(gone, &Listener::OnValue);
    // Passing an owner ties the lambda to that object's life, even though its body never touches
    // the owner.
    e.Add(gone, [&](int) { ++lambdaCalls; });
    DestroyImmediate(gone->gameObject());
    e.Raise(3); // the dying listener destroys its own object mid-raise
    EXPECT_EQ(lambdaCalls, 0);
    e.Raise(4);
    StepFrame();
}

TEST_F(EventTest, IfAliveCallsWithItsOwnerUntilTheOwnerIsDestroyed) {
    auto* listener = GameObject::Create("L")->AddComponent<Listener>();
    int calls = 0;
    // The wrapper hands the owner to the lambda as its first argument, so the lambda need not
    // capture a pointer that could dangle.
    std::function<void(int)> call = IfAlive(listener, [&calls](Listener* l, int v) {
        ++calls;
        l->OnValue(v);
    });
    std::function<void()> noArguments = IfAlive(listener, [&calls](Listener* l) {
        ++calls;
        l->OnValue(0);
    });
    call(1);
    noArguments();
    EXPECT_EQ(listener->got, (std::vector<int>{1, 0}));
    DestroyImmediate(listener->gameObject());
    // Called once between destruction and the release of the memory and once after it; the count
    // stays at the 2 calls made earlier.
    call(2);
    noArguments();
    StepFrame();   // the object's memory is gone now
    call(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(EventTest, AnEventOwnedByAnObjectDestroyedDuringItsRaiseIsSafe) {
    struct Holder {
        Event<> e;
    };
    auto* holder = new Holder;
    int after = 0;
    holder->e.Add([&] { delete holder; });
    // Captures just a local counter, so it can still run after the first handler has deleted the
    // holder and the event inside it. The raise must therefore finish without reading the event's
    // own storage.
    holder->e.Add([&] { ++after; });
    holder->e.Raise();
    EXPECT_EQ(after, 1);
}

TEST_F(EventTest, CopiesOfAnEventStartEmpty) {
    Event<> e;
    e.Add([] {});
    // Subscriptions belong to one event object: the copy gets none and the original keeps its own.
    Event<> copy = e;
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(e.count(), 1);
}

} // namespace
