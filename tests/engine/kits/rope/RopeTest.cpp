/*
 * Checks the rope as a chain of particles between two attachments: how it is laid out, how it
 * hangs and stretches over simulated time, and how its line renderer follows. Ropes are made
 * through one helper that configures them while inactive, and waking them builds the chain. The
 * tests then step time and read the particles, whose first and last entries belong to the start
 * and end attachments. Tests that depend on a certain pull set the global gravity themselves
 * before stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/rope/Rope.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// The z coordinates are left out of the comparison.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RopeTest : public EngineTest {
protected:
    Transform* Point(const char* name, Vector3 at) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(at);
        return t;
    }
    // Built inactive so the attachments and settings are in place when it wakes.
    Rope* MakeRope(Transform* a, Transform* b, int segments, float length) {
        GameObject* go = GameObject::Create("Cable");
        go->SetActive(false);
        auto* rope = go->AddComponent<Rope>();
        rope->startAttachment = a;
        rope->endAttachment = b;
        rope->segmentCount = segments;
        rope->ropeLength = length;
        go->SetActive(true);
        return rope;
    }
};

TEST_F(RopeTest, RebuildLaysTheChainStraightAndEvenBetweenTheAttachments) {
    struct Case {
        int segments;
        Vector3 a, b;
        // Zero means that the rope is as long as the distance between its attachments.
        float length;
        float expectedSegment;
    };
    // The segment length is the rope length divided by the segments: 4 / 4 = 1, then 5 / 10 = 0.5
    // over a vertical span, 6 / 3 = 2 with slack, and 2 / 1 = 2 when zero segments are raised to
    // one.
    const Case cases[] = {
        {4, {0, 0, 0}, {4, 0, 0}, 0, 1},
        {10, {1, 1, 0}, {1, -4, 0}, 0, 0.5f},
        {3, {0, 0, 0}, {3, 0, 0}, 6, 2}, // slack: longer than the span
        {0, {0, 0, 0}, {2, 0, 0}, 0, 2}, // fewer than one segment counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        Rope* rope = MakeRope(Point("A", c.a), Point("B", c.b), c.segments, c.length);
        const auto& p = rope->particles();
        const int segments = std::max(1, c.segments);
        ASSERT_EQ(p.size(), static_cast<size_t>(segments) + 1);
        EXPECT_NEAR(rope->segmentLength(), c.expectedSegment, 1e-5f);
        // The first layout ignores slack. In the third case the particles stand 1 apart although a
        // segment is 2 long, and it is left to the simulation to let the rope sag.
        for (int i = 0; i <= segments; ++i)
            ExpectNear(p[static_cast<size_t>(i)], Vector3::LerpUnclamped(c.a, c.b, static_cast<float>(i) / segments));
        ASSERT_NE(rope->line(), nullptr);
        EXPECT_EQ(rope->line()->positionCount(), segments + 1);
    }
}

TEST_F(RopeTest, ASlackRopeSagsUnderGravityAndKeepsItsLinks) {
    Physics2D::SetGravity({0, -9.81f});
    // Twelve segments of 0.5 give thirteen particles, so index 6 is the middle one. The
    // attachments are level, which keeps it at x = 0 while it sinks.
    Rope* rope = MakeRope(Point("A", {-2, 0, 0}), Point("B", {2, 0, 0}), 12, 6);
    StepSeconds(4);
    const auto& p = rope->particles();
    ExpectNear(p.front(), {-2, 0, 0});
    ExpectNear(p.back(), {2, 0, 0});
    // A 6-long rope over a 4-wide gap hangs well over a unit deep in the middle.
    EXPECT_LT(p[6].y, -1.2f);
    EXPECT_NEAR(p[6].x, 0, 0.05f);
    // After settling, each link may be off by at most five percent of its length, here 0.025.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(p[i], p[i + 1]), rope->segmentLength(), 0.05f * rope->segmentLength());
    for (int i = 0; i < rope->line()->positionCount(); ++i)
        ExpectNear(rope->line()->GetPosition(i), p[static_cast<size_t>(i)]);
}

TEST_F(RopeTest, AFreeEndHangsStraightDownFromTheOtherAttachment) {
    Physics2D::SetGravity({0, -9.81f});
    // Without an end attachment the last particle is free. Four units of rope below y = 5 put it
    // at y = 1, after six seconds for the swinging to die down.
    Rope* rope = MakeRope(Point("A", {0, 5, 0}), nullptr, 8, 4);
    StepSeconds(6);
    ExpectNear(rope->particles().front(), {0, 5, 0});
    EXPECT_NEAR(rope->particles().back().x, 0, 0.05f);
    EXPECT_NEAR(rope->particles().back().y, 1, 0.1f);
}

TEST_F(RopeTest, AnEndOnAFallingBodyIsCarriedAlongEachFrame) {
    Physics2D::SetGravity({0, -9.81f});
    Transform* box = Point("Box", {3, 0, 0});
    auto* body = box->gameObject()->AddComponent<Rigidbody2D>();
    Rope* rope = MakeRope(Point("Hook", {0, 0, 0}), box, 6, 3);
    // The end is compared in every frame, not just at the finish, because a rope that read the
    // body before the physics step would be one frame behind while it falls.
    for (int frame = 0; frame < 20; ++frame) {
        StepFrame();
        ExpectNear(rope->particles().back(), Vector3(body->position()));
    }
    // The body must have moved, or the comparisons above would have held for a box that never
    // fell.
    EXPECT_LT(body->position().y, -0.5f);
    ExpectNear(rope->particles().front(), {0, 0, 0});
}

TEST_F(RopeTest, PulledTautBeyondItsLengthTheEndsStillHoldTheAttachments) {
    Transform* b = Point("B", {2, 0, 0});
    Rope* rope = MakeRope(Point("A", {0, 0, 0}), b, 5, 2);
    // The ends are now 6 apart on a rope of length 2, so its links can't keep their length. The
    // attachments win and the links stretch.
    b->SetPosition({6, 0, 0});
    StepSeconds(1);
    ExpectNear(rope->particles().back(), {6, 0, 0});
    // Particles pulled by links that can't be satisfied must not run off to infinity or turn into
    // NaN.
    for (const Vector3& q : rope->particles()) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(RopeTest, RebuildAfterTheEndsJumpedForgetsTheOldMotion) {
    Physics2D::SetGravity({0, -9.81f});
    Transform* a = Point("A", {0, 0, 0});
    Transform* b = Point("B", {2, 0, 0});
    Rope* rope = MakeRope(a, b, 4, 3);
    StepSeconds(0.5f);
    a->SetPosition({10, 10, 0});
    b->SetPosition({12, 10, 0});
    // With gravity off before the rebuild, a particle that still drifts could get its motion only
    // from the time before the jump.
    rope->gravityScale = 0;
    rope->Rebuild();
    StepSeconds(0.5f);
    // Four segments over a span of 2 stand 0.5 apart, so particle 3 is expected at x = 11.5 even
    // half a second later.
    for (int i = 0; i <= 4; ++i)
        ExpectNear(rope->particles()[static_cast<size_t>(i)], {10 + 0.5f * static_cast<float>(i), 10, 0}, 1e-3f);
}

TEST_F(RopeTest, TheLineCanBeHiddenAndShownWithoutStoppingTheRope) {
    // The rope is twice as long as the gap, so the inner particles have room to fall once time
    // passes.
    Rope* rope = MakeRope(Point("A", {0, 0, 0}), Point("B", {1, 0, 0}), 3, 2);
    EXPECT_TRUE(rope->lineVisible());
    rope->SetLineVisible(false);
    EXPECT_FALSE(rope->lineVisible());
    EXPECT_FALSE(rope->line()->enabled());
    const Vector3 before = rope->particles()[1];
    StepSeconds(0.5f);
    EXPECT_LT(rope->particles()[1].y, before.y) << "the chain keeps moving while hidden";
    rope->SetLineVisible(true);
    EXPECT_TRUE(rope->line()->enabled());
}

} // namespace
} // namespace engine::test
