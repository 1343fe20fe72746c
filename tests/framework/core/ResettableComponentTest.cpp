/*
 * Tests the expose and dispose cycle of components and the state refresh built on it. Piece
 * records its callbacks in the shared gLog, so a test can compare the exact order in which a tree
 * is visited, and View counts its refreshes over simulated frames. Both begin exposed when added
 * to a game object, so tests first discard what that left behind or allow for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/framework/core/ResettableComponent.h"
#include "tests/support/EngineTest.h"

namespace {

using Game::Shapes::Engine::Components::ResettableComponent;
using Game::Shapes::Engine::Components::StateComponent;

std::vector<std::string> gLog;

class Piece : public ResettableComponent {
public:
    std::string label;
    int exposes = 0, disposes = 0;

protected:
    void OnExpose() override {
        ++exposes;
        gLog.push_back("expose " + label);
    }
    void OnDispose() override {
        ++disposes;
        gLog.push_back("dispose " + label);
        // The base call passes disposal on to the children. Without it the walk would stop at this
        // piece.
        ResettableComponent::OnDispose();
    }
};

class View : public StateComponent {
public:
    int refreshes = 0;
    bool invalidateAgain = false;

protected:
    void OnUpdateState() override {
        ++refreshes;
        if (invalidateAgain) {
            invalidateAgain = false;
            InvalidateState();
        }
    }
};

class LifeCycleTest : public engine::test::EngineTest {
protected:
    void SetUp() override { gLog.clear(); }
    Piece* MakePiece(const std::string& name, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* p = go->AddComponent<Piece>();
        p->label = name;
        // AddComponent exposes the piece before it has a label, so that nameless entry and its
        // count are wiped here. This also wipes earlier entries, so build the tree before logging
        // anything that matters.
        gLog.clear();
        p->exposes = 0;
        return p;
    }
};

TEST_F(LifeCycleTest, DisposedUntilCreatedThenIdempotent) {
    // Never added to a game object, so nothing has exposed it.
    Piece unattached;
    EXPECT_TRUE(unattached.Disposed());

    auto* go = engine::GameObject::Create("p");
    auto* p = go->AddComponent<Piece>();
    EXPECT_FALSE(p->Disposed());
    EXPECT_EQ(p->exposes, 1);
    p->Expose();
    EXPECT_EQ(p->exposes, 1);
    p->Dispose();
    p->Dispose();
    EXPECT_EQ(p->disposes, 1);
    EXPECT_TRUE(p->Disposed());
    p->Expose();
    EXPECT_EQ(p->exposes, 2);
    engine::Object::DestroyImmediate(go); // destroying an exposed one disposes it once
    EXPECT_EQ(p->disposes, 2);
}

TEST_F(LifeCycleTest, BaseDisposeReachesExposedDirectChildrenOnly) {
    Piece* root = MakePiece("root");
    Piece* a = MakePiece("a", root->transform());
    MakePiece("grand", a->transform());
    auto* plain = engine::GameObject::Create("plain", root->transform());
    Piece* below = MakePiece("below-plain", plain->transform());
    Piece* b = MakePiece("b", root->transform());
    // b is disposed in advance to show that a second disposal adds no entry.
    b->Dispose();
    gLog.clear();

    root->Dispose();
    // a's own base OnDispose reaches its child; the plain child stops its branch; b was idle.
    EXPECT_EQ(gLog, (std::vector<std::string>{"dispose root", "dispose a", "dispose grand"}));
    EXPECT_FALSE(below->Disposed());

    gLog.clear();
    root->ExposeChildren();
    // Exposing the children includes root itself and also wakes b, but not below-plain, which was
    // never disposed and sits behind the plain object.
    EXPECT_EQ(gLog, (std::vector<std::string>{"expose root", "expose a", "expose grand", "expose b"}));
}

TEST_F(LifeCycleTest, StateRefreshIsCoalescedPerFrame) {
    auto* go = engine::GameObject::Create("v");
    auto* v = go->AddComponent<View>();
    StepFrame();
    // Adding the component does not request a refresh by itself.
    EXPECT_EQ(v->refreshes, 0);
    v->InvalidateState();
    v->InvalidateState();
    v->InvalidateState();
    EXPECT_EQ(v->refreshes, 0);
    StepFrame();
    EXPECT_EQ(v->refreshes, 1);
    StepFrame();
    EXPECT_EQ(v->refreshes, 1);

    // Invalidated inside the refresh: one more refresh next frame.
    v->invalidateAgain = true;
    v->InvalidateState();
    StepFrame();
    StepFrame();
    // One refresh came from before, one from the first frame here and one from the request made
    // inside it: 1 + 1 + 1 = 3.
    EXPECT_EQ(v->refreshes, 3);

    // None while disposed; exposure drops the pending refresh.
    v->Dispose();
    v->InvalidateState();
    StepFrame();
    EXPECT_EQ(v->refreshes, 3);
    v->Expose();
    StepFrame();
    EXPECT_EQ(v->refreshes, 3);

    // Enabling with a pending invalidation refreshes at once.
    v->SetEnabled(false);
    // A disabled view holds the request, unlike a disposed one, so enabling it raises the count
    // from 3 to 4 without a frame step.
    v->InvalidateState();
    v->SetEnabled(true);
    EXPECT_EQ(v->refreshes, 4);
}

} // namespace
