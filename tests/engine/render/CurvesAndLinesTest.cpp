#include <gtest/gtest.h>

#include "engine/render/AnimationCurve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

TEST(AnimationCurve, HermiteEvaluationAndEnds) {
    struct Case {
        AnimationCurve curve;
        float time, expected;
    };
    const Case cases[] = {
        {AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {AnimationCurve::Linear(0, 0, 2, 4), -1.0f, 0.0f},   // held before the first key
        {AnimationCurve::Linear(0, 0, 2, 4), 3.0f, 4.0f},    // and after the last
        {AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.5f, 0.5f},   // flat tangents: smooth step
        {AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.25f, 0.15625f},
        {AnimationCurve({{0, 0, 0, 4}, {1, 0, -4, 0}}), 0.5f, 1.0f},    // tangents bulge the middle
        {AnimationCurve({{0, 1, 0, INFINITY}, {1, 5}}), 0.99f, 1.0f},   // infinite tangent: a step
        {AnimationCurve(), 1.0f, 0.0f},
        {AnimationCurve({{3, 7}}), 0.0f, 7.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
}

TEST(AnimationCurve, KeysStaySortedWhenAddedOrMoved) {
    AnimationCurve curve({{1, 10}, {0, 0}});
    EXPECT_EQ(curve[0].time, 0);
    EXPECT_EQ(curve.AddKey(0.5f, 3), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 4), -1);
    EXPECT_EQ(curve.MoveKey(0, {2, 1}), 2);
    EXPECT_EQ(curve[0].time, 0.5f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
}

class LineTest : public RenderTest {
protected:
    LineTest() { MakeCamera(); }
};

TEST_F(LineTest, LineRendererDrawsItsPositionsWithItsWidth) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->startColor = line->endColor = {0, 1, 0, 1};
    line->widthMultiplier = 1.0f;   // 10 pixels
    line->SetPositionCount(3);
    line->SetPosition(0, {-8, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->SetPosition(2, {0, 4, 0});
    StepFrame();
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.at(40, 52), (Color32{0, 255, 0, 255}));    // on the first leg, inside its width
    EXPECT_EQ(frame.at(40, 58), (Color32{0, 0, 0, 255}));      // beyond half the width
    EXPECT_EQ(frame.at(102, 85), (Color32{0, 255, 0, 255}));   // on the second leg
    EXPECT_EQ(frame.at(150, 50), (Color32{0, 0, 0, 255}));

    line->useWorldSpace = false;   // positions now follow the object
    line->transform()->SetPosition({0, -3, 0});
    StepFrame();
    EXPECT_EQ(Frame().at(40, 22), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(line->bounds().center.y, -1.0f);

    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    StepFrame();   // a single point draws nothing
    EXPECT_EQ(Frame().at(40, 22), (Color32{0, 0, 0, 255}));
}

TEST_F(LineTest, TrailFollowsItsObjectAndForgetsOldPoints) {
    GameObject* go = GameObject::Create("Mover");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i <= 10; ++i) {
        go->transform()->SetPosition({-5.0f + i * 0.2f, 0, 0});
        StepFrame();
    }
    // Moves of 0.2 add a point every 0.6 units (0.5 minimum distance, rounded up to steps).
    EXPECT_EQ(trail->positionCount(), 4);
    EXPECT_EQ(Frame().at(60, 50), (Color32{255, 255, 255, 255}));   // x = -4 lies on the trail
    StepSeconds(1.0f);   // standing still: every older point expires, the object's own place stays
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(Frame().at(60, 50), (Color32{0, 0, 0, 255}));

    trail->time = INFINITY;
    trail->Clear();
    go->transform()->SetPosition({0, 0, 0});
    StepFrame();
    go->transform()->SetPosition({2, 0, 0});
    StepFrame();
    StepSeconds(5.0f);
    EXPECT_EQ(trail->positionCount(), 2);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = false;
    go->transform()->SetPosition({4, 0, 0});
    StepFrame();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(LineTest, CopiesOfTrailsAndParticleSystemsRunOnTheirOwn) {
    // Instantiate copies components; the copies must take part in the frame like the originals.
    GameObject* original = GameObject::Create("Mover");
    original->AddComponent<TrailRenderer>()->minVertexDistance = 0.1f;
    GameObject* copy = Instantiate(original);
    for (int i = 0; i < 5; ++i) {
        copy->transform()->SetPosition({i * 0.5f, 0, 0});
        StepFrame();
    }
    EXPECT_EQ(copy->GetComponent<TrailRenderer>()->positionCount(), 5);
    EXPECT_EQ(original->GetComponent<TrailRenderer>()->positionCount(), 1);
}

} // namespace
} // namespace engine::test
