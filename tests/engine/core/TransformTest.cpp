/*
 * Checks the transform hierarchy and the maths beneath it against values worked out by hand. The
 * transform tests build small trees of game objects, change a pose, a parent or the child order,
 * and read the result back through both world and local accessors. Frames are stepped just where
 * deferred destruction has to finish. The maths tests need no engine fixture: they call rotation,
 * scalar, vector, plane and box helpers directly, mostly at the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;

namespace {

// Compares each component with an absolute tolerance, because chained rotations and scales round.
// A larger eps is needed for positions far from the origin.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees to (0, 2, 0) and shifts to (10, 2, 0).
    child->transform()->SetLocalPosition({1, 0, 0});
    ExpectNear(child->transform()->position(), {10, 2, 0});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
    ExpectNear(parent->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    // Writing a world position solves for the local one by undoing the parent in reverse: (10, 4,
    // 0) less (10, 0, 0) is (0, 4, 0), turned back it is (4, 0, 0), and halved it is (2, 0, 0).
    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform()->SetPosition({5, 5, 0});
    b->transform()->SetPosition({1, 2, 0});
    // Without a second argument the world pose is kept, so the local position becomes (1, 2) - (5,
    // 5) = (-4, -3).
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {1, 2, 0});
    ExpectNear(b->transform()->localPosition(), {-4, -3, 0});
    // With false the local numbers stay and the world pose jumps: -4, -3 now counts from the
    // origin. Back under a, the same numbers give 5 - 4 = 1 and 5 - 3 = 2.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-4, -3, 0});
    b->transform()->SetParent(a->transform(), false);
    ExpectNear(b->transform()->position(), {1, 2, 0});
}

TEST_F(TransformTest, CyclesAreRefused) {
    LogRecorder log;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    // b already hangs under a, so this would close a loop with no root. The call must leave a
    // without a parent and log a single error.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TransformTest, SiblingOrderAndChildLookup) {
    auto* p = GameObject::Create("P");
    auto* a = GameObject::Create("A", p->transform());
    auto* b = GameObject::Create("B", p->transform());
    auto* c = GameObject::Create("C", b->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // The order was B, A after the move above; putting A at index 0 pushes B back to 1.
    a->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), a->transform());
    // Find walks a slash-separated path from p's own children. A bare name is not searched for
    // deeper down, so the grandchild C needs its full path.
    EXPECT_EQ(p->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(p->transform()->Find("C"), nullptr);
    EXPECT_EQ(c->transform()->root(), p->transform());
}

// Destroyed children leave their parent's list, whatever is read or changed between the
// destroys and before the frame ends.
TEST_F(TransformTest, ChildrenDestroyedOneAtATimeLeaveTheListInOrder) {
    struct Step {
        const char* destroy; // child to destroy at once ("" for none)
        const char* deferred; // child to destroy at the end of the frame ("" for none)
        const char* add;      // child to add after the destroys ("" for none)
        const char* expected; // children's names afterwards, in order
    };
    // Each row starts from the children the row before left, so rows cannot be reordered alone.
    // Row two turns BCDE into BDEF: C goes and F joins at the end. Row four takes B from BEF at
    // once, F at the end of the frame, and appends G, leaving EG.
    const Step steps[] = {
        {"A", "", "", "BCDE"},
        {"C", "", "F", "BDEF"},
        {"", "D", "", "BEF"},
        {"B", "F", "G", "EG"},
        {"E", "", "", "G"},
        {"G", "", "", ""},
    };
    auto* p = GameObject::Create("P");
    for (const char* name : {"A", "B", "C", "D", "E"}) GameObject::Create(name, p->transform());
    // Joins the children's names in list order and checks on the way that each child's own index
    // agrees with its place, so a stale index fails even when the names are right.
    const auto names = [&] {
        std::string out;
        for (int i = 0; i < p->transform()->childCount(); ++i) {
            Transform* c = p->transform()->GetChild(i);
            EXPECT_EQ(c->GetSiblingIndex(), i);
            out += c->gameObject()->name;
        }
        return out;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected);
        // The lookup result is dereferenced straight away, so a row may name just a child that is
        // still in the list.
        if (*step.destroy) Object::DestroyImmediate(p->transform()->Find(step.destroy)->gameObject());
        if (*step.deferred) Object::Destroy(p->transform()->Find(step.deferred)->gameObject());
        if (*step.add) GameObject::Create(step.add, p->transform());
        // An immediate destroy has to be visible to lookups before the frame ends. The deferred
        // one is judged after StepFrame, when the end of the frame has passed.
        if (*step.destroy) {
            EXPECT_EQ(p->transform()->Find(step.destroy), nullptr);
        }
        StepFrame();
        EXPECT_EQ(names(), step.expected);
    }
    // Left without a read until the destroyed ones are gone from memory, then reordered.
    for (const char* name : {"H", "I", "J"}) GameObject::Create(name, p->transform());
    Object::DestroyImmediate(p->transform()->GetChild(1)->gameObject());
    StepFrames(2);
    p->transform()->GetChild(1)->SetAsFirstSibling();
    EXPECT_EQ(names(), "JH");
    p->transform()->DetachChildren();
    EXPECT_EQ(p->transform()->childCount(), 0);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheChild) {
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* child = GameObject::Create("Child");
    // Active state is inherited: the child was never switched off itself, so it reads inactive
    // under this parent and active again once detached.
    child->transform()->SetParent(off->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(TransformTest, TranslateRotateAroundAndLookAt) {
    auto* go = GameObject::Create("G");
    Transform* t = go->transform();
    t->SetEulerAngles({0, 0, 90});
    t->Translate({1, 0, 0}); // along own x, which points up now
    ExpectNear(t->position(), {0, 1, 0});
    // World space ignores the object's own 90 degree turn, so x grows by 1 and the earlier y
    // stays.
    t->Translate({1, 0, 0}, Transform::Space::World);
    ExpectNear(t->position(), {1, 1, 0});
    t->SetPosition({1, 0, 0});
    // The orientation is reset because RotateAround turns the object as well as moving it; from
    // zero, the z angle afterwards is exactly the 90 asked for.
    t->SetRotation(Quaternion::identity());
    t->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {0, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
    t->SetRotation(Quaternion::identity());
    // The object still stands at (0, 1, 0) from the rotation above, so a target at the same height
    // and 5 along z means looking straight down +z.
    t->LookAt(Vector3(0, 1, 5));
    ExpectNear(t->forward(), {0, 0, 1});
}

TEST_F(TransformTest, RotationWritesNormaliseAndZeroBecomesIdentity) {
    auto* go = GameObject::Create("G");
    // A quaternion of length zero cannot be normalised, since that would divide by zero, so the
    // write has to store the identity instead.
    go->transform()->SetLocalRotation({0, 0, 0, 0});
    EXPECT_EQ(go->transform()->localRotation(), Quaternion::identity());
    // A clamped z with w kept: the angle is 2 * atan2(z, w).
    go->transform()->SetLocalRotation({0, 0, 0.5f, 1});
    // Normalising scales z and w alike and keeps their ratio, so the angle can be taken from the
    // raw values: 2 * atan2(0.5, 1) is about 53.13 degrees.
    const float expected = 2 * std::atan2(0.5f, 1.0f) * Mathf::Rad2Deg;
    EXPECT_NEAR(go->transform()->localEulerAngles().z, expected, 1e-3);
}

TEST_F(TransformTest, CachedWorldMappingFollowsEveryChangeAboveIt) {
    // A chain a > b > c, read through the cache after each change; TransformPoint is the truth.
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    auto* c = GameObject::Create("C", b->transform());
    auto* other = GameObject::Create("Other");
    // This parent has a pose of its own, so moving the middle object under it with the local pose
    // kept must change the mapping of everything below.
    other->transform()->SetPosition({-7, 3, 1});
    other->transform()->SetEulerAngles({0, 30, 0});
    Transform* ta = a->transform();
    Transform* tb = b->transform();
    Transform* tc = c->transform();
    // A point away from the origin is needed: the origin would reveal a wrong translation but hide
    // a wrong rotation or scale.
    const Vector3 probe{1.5f, -2, 0.25f};
    // The changes pile up in this order, so each one meets the pose left by those before it. They
    // cover edits above, at and below the middle object, then its parent being swapped three ways.
    const struct {
        const char* change;
        void (*apply)(Transform* a, Transform* b, Transform* c, Transform* other);
    } changes[] = {
        {"root moved", [](Transform* t, Transform*, Transform*, Transform*) { t->SetPosition({5, 1, 0}); }},
        {"middle turned", [](Transform*, Transform* t, Transform*, Transform*) { t->SetLocalEulerAngles({0, 0, 45}); }},
        {"middle scaled", [](Transform*, Transform* t, Transform*, Transform*) { t->SetLocalScale({2, 0.5f, 1}); }},
        {"leaf moved", [](Transform*, Transform*, Transform* t, Transform*) { t->SetLocalPosition({0, 3, 0}); }},
        {"root turned", [](Transform* t, Transform*, Transform*, Transform*) { t->Rotate({10, 0, 20}); }},
        {"middle moved under another keeping its local pose",
         [](Transform*, Transform* t, Transform*, Transform* o) { t->SetParent(o, false); }},
        {"middle back keeping its world pose", [](Transform* r, Transform* t, Transform*, Transform*) { t->SetParent(r, true); }},
        {"middle to the scene root", [](Transform*, Transform* t, Transform*, Transform*) { t->SetParent(nullptr, false); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        (void)tc->localToWorld(); // cached before the change
        change.apply(ta, tb, tc, other->transform());
        // c's matrix was read just before the change, so a change to a or b that failed to reach
        // c's cache would still give the old point here. b is checked too, as it sits between the
        // two.
        ExpectNear(tc->localToWorld().Apply(probe), tc->TransformPoint(probe));
        ExpectNear(tb->localToWorld().Apply(probe), tb->TransformPoint(probe));
    }
}

TEST(MathTest, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {350, 10, 200}};
    for (Vector3 e : cases) {
        // Different angle triples can describe the same rotation, so the test compares the
        // rotations built from both triples rather than the angles themselves.
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        EXPECT_LT(Quaternion::Angle(q1, q2), 0.01f) << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.x, 360);
        EXPECT_GE(back.z, 0);
        EXPECT_LT(back.z, 360);
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270, 1e-3);
}

TEST(MathTest, ScalarHelpers) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    // The factor is clamped to 1, so a value of 2 stops at the end point instead of reaching 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The short way from 350 to 10 crosses 360, which gives +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // Wraps into the range from 0 up to 3, unlike the % operator, which would keep the minus sign.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_EQ(-7 / 2, -3); // C-style division is what callers rely on
    EXPECT_EQ(-7 % 2, -1);
}

TEST(MathTest, VectorHelpers) {
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {10, 0}, 4), Vector2(4, 0));
    // The target is nearer than the allowed step, so the move ends on it and does not overshoot to
    // 4.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {1, 0}, 4), Vector2(1, 0));
    // The vector has length 5, over the limit of 1, so it is divided by 5 and keeps its direction.
    EXPECT_EQ(Vector2::ClampMagnitude({3, 4}, 1), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::Reflect({1, -1}, {0, 1}), Vector2(1, 1));
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {0, 3, 4}), 5);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // 0.5 * 255 is 127.5, which has to round up to 128.
    EXPECT_EQ(Color32::FromColor({1, 0.5f, 0, 1}), Color32(255, 128, 0, 255));
    ExpectNear(Quaternion::AngleAxis(90, {0, 0, 1}) * Vector3(1, 0, 0), {0, 1, 0});
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 0, 90), 0.5f);
    EXPECT_NEAR(half.eulerAngles().z, 45, 1e-3);
}

TEST(MathTest, PlaneRaycastGivesHitAndDistanceOrFalseWhenParallel) {
    // The plane lies through the origin and faces the ray, which starts at z = -10 and travels
    // along +z, so the hit is 10 units away whatever x and y are.
    Plane plane({0, 0, -1}, Vector3(0, 0, 0));
    float d = -1;
    EXPECT_TRUE(plane.Raycast(Ray({1, 2, -10}, {0, 0, 1}), d));
    EXPECT_FLOAT_EQ(d, 10);
    // This ray runs along the plane and never meets it. The distance is written even on a miss: it
    // must become 0, not keep the 10 from before.
    EXPECT_FALSE(plane.Raycast(Ray({1, 2, -10}, {1, 0, 0}), d));
    EXPECT_FLOAT_EQ(d, 0);
}

TEST(MathTest, RectAndBounds) {
    Rect r{0, 0, 10, 5};
    // The lower edges belong to the rectangle and the right edge does not, so x = 0 is inside and
    // x = 10 is outside.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 1}));
    Bounds b = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    // The box spans -1 to 1 on x; taking in x = 3 moves the upper side and leaves the lower one at
    // -1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.max().x, 3);
    EXPECT_EQ(b.min().x, -1);
}

} // namespace
