/*
 * Checks how an object tree is copied, mostly from templates, which live outside the scenes and
 * get no callbacks. A test builds a template, changes its fields or flags, instantiates it and
 * then compares the copy with the source. The points of interest are which references are
 * redirected into the copy, when the copy wakes, where it is placed and what its active and
 * enabled flags are. Copies wake inside the Instantiate call, so these checks need no stepped
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/core/CallRecorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

class Part : public Behaviour {
public:
    int value = 1;
    Ref<GameObject> inside;     // points into the template tree
    Ref<GameObject> outside;    // points elsewhere
    Ref<Part> sibling;
    // Holds references inside a container, to check that they are redirected just like single
    // fields.
    std::vector<Ref<Transform>> list;
    // Both this and the counter below stay at their defaults on a template, so a changed value in
    // a copy comes from the copy's own callbacks.
    bool awoke = false;
    int enables = 0;
    void Awake() override { awoke = true; }
    void OnEnable() override { ++enables; }
};

class InstantiateTest : public EngineTest {};

TEST_F(InstantiateTest, DeepCopyRemapsInnerReferencesKeepsOuterOnesAndWakesBeforeReturning) {
    auto* outside = GameObject::Create("Elsewhere");
    auto* tmpl = GameObject::CreateTemplate("Car");
    auto* wheel = GameObject::Create("Wheel", tmpl->transform());
    auto* body = tmpl->AddComponent<Part>();
    auto* wheelPart = wheel->AddComponent<Part>();
    EXPECT_FALSE(body->awoke); // templates never receive callbacks
    body->value = 7;
    body->inside = wheel;
    body->outside = outside;
    body->sibling = wheelPart;
    // One entry points into the tree and one out of it, so the copied list must end up with one
    // new target and one old one.
    body->list = {Ref<Transform>(wheel->transform()), Ref<Transform>(outside->transform())};
    // Disabled in the template, so its copy should run Awake but not OnEnable; the object itself
    // stays active.
    wheelPart->SetEnabled(false);
    tmpl->tag = "Car";
    tmpl->layer = 8;
    tmpl->transform()->SetLocalPosition({1, 2, 0});

    GameObject* copy = Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Car");
    EXPECT_EQ(copy->tag, "Car");
    EXPECT_EQ(copy->layer, 8);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));
    auto* copyBody = copy->GetComponent<Part>();
    ASSERT_NE(copyBody, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyWheel = copy->transform()->GetChild(0)->gameObject();
    auto* copyWheelPart = copyWheel->GetComponent<Part>();
    EXPECT_EQ(copyBody->value, 7);
    EXPECT_EQ(copyBody->inside.get(), copyWheel);
    EXPECT_EQ(copyBody->outside.get(), outside);
    EXPECT_EQ(copyBody->sibling.get(), copyWheelPart);
    EXPECT_EQ(copyBody->list[0].get(), copyWheel->transform());
    EXPECT_EQ(copyBody->list[1].get(), outside->transform());
    EXPECT_TRUE(copyBody->awoke);
    EXPECT_EQ(copyBody->enables, 1);
    EXPECT_FALSE(copyWheelPart->enabled());
    EXPECT_TRUE(copyWheelPart->awoke);
    EXPECT_EQ(copyWheelPart->enables, 0);
    EXPECT_NE(copyBody->GetInstanceID(), body->GetInstanceID());
    // The template itself is unchanged and outside every scene.
    EXPECT_EQ(body->inside.get(), wheel);
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_FALSE(copy->isTemplate());
    // Passing true includes inactive objects, yet just the two parts of the copy are found. The
    // two in the template belong to no scene and are left out.
    EXPECT_EQ(FindObjectsOfType<Part>(true).size(), 2u);
}

// Each call copies the state the template has at that moment. The first copy stays active when the
// template is switched off later, and the second starts inactive with its component disabled.
// Activating the second one runs Awake even though the component itself is still disabled.
TEST_F(InstantiateTest, ChangesToTheTemplateCarryIntoLaterCopies) {
    auto* tmpl = GameObject::CreateTemplate("T");
    auto* p = tmpl->AddComponent<Part>();
    GameObject* first = Instantiate(tmpl);
    p->SetEnabled(false);
    tmpl->SetActive(false);
    GameObject* second = Instantiate(tmpl);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(second->GetComponent<Part>()->enabled());
    EXPECT_FALSE(second->GetComponent<Part>()->awoke); // inactive copies wake when first activated
    second->SetActive(true);
    EXPECT_TRUE(second->GetComponent<Part>()->awoke);
}

// Without a pose, the template's local position is kept under the new parent: (1, 1, 0) below (10,
// 0, 0) lands at (11, 1, 0). A given pose is in world space, so the copy sits at (3, 4, 0)
// whatever the parent's position.
TEST_F(InstantiateTest, PlacementUnderAParentAndAtAPose) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* tmpl = GameObject::CreateTemplate("T");
    tmpl->transform()->SetLocalPosition({1, 1, 0});
    GameObject* local = Instantiate(tmpl, parent->transform());
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(local->transform()->position(), Vector3(11, 1, 0));
    GameObject* posed = Instantiate(tmpl, Vector3(3, 4, 0), Quaternion::Euler(0, 0, 90), parent->transform());
    // The world position is worked out through the parent and the rotation through angles, so both
    // are compared with a tolerance.
    EXPECT_NEAR(posed->transform()->position().x, 3, 1e-5);
    EXPECT_NEAR(posed->transform()->position().y, 4, 1e-5);
    EXPECT_NEAR(posed->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(posed->scene(), parent->scene());
}

TEST_F(InstantiateTest, InstantiatingAComponentReturnsTheCopysComponent) {
    auto* tmpl = GameObject::CreateTemplate("T");
    auto* child = GameObject::Create("C", tmpl->transform());
    auto* p = child->AddComponent<Part>();
    p->value = 3;
    // The argument is a component on a child object. The call copies the object that holds it and
    // returns the matching component of the copy, typed as Part.
    Part* copy = Instantiate(p);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->value, 3);
    EXPECT_EQ(copy->gameObject()->name, "C");
}

TEST_F(InstantiateTest, CopyAwakeOrderFollowsTheTreeInPreOrder) {
    // This fixture does not empty the shared journal itself, so entries left by other tests are
    // dropped here.
    TakeJournal();
    auto* tmpl = GameObject::CreateTemplate("T");
    auto* a = GameObject::Create("A", tmpl->transform());
    // A label set after AddComponent is early enough on a template, since no Awake runs there; the
    // copy takes the label over before it wakes.
    tmpl->AddComponent<EdgeRecorder>()->label = "root";
    a->AddComponent<EdgeRecorder>()->label = "a";
    Instantiate(tmpl);
    // The root finishes both Awake and OnEnable before the child gets its Awake. No frame is
    // stepped, so no Start appears.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable"}));
}

} // namespace
