#include <gtest/gtest.h>

#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

class SortingTest : public RenderTest {
protected:
    SortingTest() { MakeCamera(); }
    ~SortingTest() override { SortingLayer::Reset(); }

    // Colour at the world origin, where the test sprites overlap.
    Color32 Top() {
        StepFrame();
        return Frame().at(100, 50);
    }
};

TEST_F(SortingTest, HigherSortingOrderDrawsOnTop) {
    SpriteRenderer* red = MakeSprite("Red", kRed, {0, 0, 0});
    SpriteRenderer* green = MakeSprite("Green", kGreen, {0, 0, 0});
    EXPECT_EQ(Top(), kGreen);   // same order and distance: later in the hierarchy on top
    red->sortingOrder = 1;
    EXPECT_EQ(Top(), kRed);
    green->sortingOrder = 2;
    EXPECT_EQ(Top(), kGreen);
}

TEST_F(SortingTest, SortingLayersComeBeforeOrder) {
    SortingLayer::Add("Background");
    SortingLayer::Add("Front");
    SpriteRenderer* red = MakeSprite("Red", kRed, {0, 0, 0});
    SpriteRenderer* green = MakeSprite("Green", kGreen, {0, 0, 0});
    red->SetSortingLayerName("Front");
    green->SetSortingLayerName("Background");
    green->sortingOrder = 100;
    EXPECT_EQ(Top(), kRed);
    EXPECT_EQ(red->sortingLayerName(), "Front");
}

TEST_F(SortingTest, AtEqualOrderTheNearerToTheCameraIsDrawnLast) {
    MakeSprite("Near", kRed, {0, 0, -1});
    MakeSprite("Far", kGreen, {0, 0, 2});
    EXPECT_EQ(Top(), kRed);
}

TEST_F(SortingTest, ASortingGroupSortsItsChildrenAsOneUnit) {
    // The group (order 5) holds red (inner order -10) and blue (inner order 0); green outside has
    // order 3, so both group members draw over green despite red's own low order, and blue over red.
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<SortingGroup>()->sortingOrder = 5;
    SpriteRenderer* red = MakeSprite("Red", kRed, {0, 0, 0}, group->transform());
    red->sortingOrder = -10;
    SpriteRenderer* blue = MakeSprite("Blue", kBlue, {0, 0, 0}, group->transform());
    blue->sortingOrder = 0;
    SpriteRenderer* green = MakeSprite("Green", kGreen, {0, 0, 0});
    green->sortingOrder = 3;
    EXPECT_EQ(Top(), kBlue);
    blue->gameObject()->SetActive(false);
    EXPECT_EQ(Top(), kRed);
    group->GetComponent<SortingGroup>()->sortingOrder = 2;
    EXPECT_EQ(Top(), kGreen);
    group->GetComponent<SortingGroup>()->SetEnabled(false);   // back to each renderer's own order
    EXPECT_EQ(Top(), kGreen);
    red->sortingOrder = 4;
    EXPECT_EQ(Top(), kRed);
}

TEST_F(SortingTest, HierarchyOrderBreaksTiesDepthFirst) {
    // parent, its child, then a later root: the later root is drawn last, and a child after its parent.
    SpriteRenderer* parent = MakeSprite("Parent", kRed, {0, 0, 0});
    MakeSprite("Later", kGreen, {0, 0, 0});
    MakeSprite("Child", kBlue, {0, 0, 0}, parent->transform());
    EXPECT_EQ(Top(), kGreen);
    parent->transform()->SetAsLastSibling();
    EXPECT_EQ(Top(), kBlue);
}

TEST_F(SortingTest, DisabledOrCulledRenderersAreNotDrawn) {
    SpriteRenderer* red = MakeSprite("Red", kRed, {0, 0, 0});
    SpriteRenderer* green = MakeSprite("Green", kGreen, {0, 0, 0});
    green->SetEnabled(false);
    EXPECT_EQ(Top(), kRed);
    green->SetEnabled(true);
    green->gameObject()->layer = 8;
    Camera::main()->cullingMask = ~(1 << 8);
    EXPECT_EQ(Top(), kRed);
    red->color = {1, 1, 1, 0};   // invisible: the background shows
    EXPECT_EQ(Top(), (Color32{0, 0, 0, 255}));
}

TEST_F(SortingTest, VisibleInsideMaskDrawsOnlyWithinTheMasks) {
    SpriteRenderer* wide = MakeSprite("Wide", kRed, {0, 0, 0});
    wide->transform()->SetLocalScale({10, 2, 1});   // x -5..5 on screen 50..150
    wide->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    StepFrame();
    EXPECT_EQ(Frame().at(100, 50), (Color32{0, 0, 0, 255}));   // no mask: nothing shows

    GameObject* maskObject = GameObject::Create("Mask");
    maskObject->transform()->SetPosition({2, 0, 0});
    maskObject->transform()->SetLocalScale({2, 4, 1});   // x 1..3
    maskObject->AddComponent<SpriteMask>()->SetSprite(SolidSprite({255, 255, 255, 255}));
    StepFrame();
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.at(120, 50), kRed);
    EXPECT_EQ(frame.at(105, 50), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(frame.at(135, 50), (Color32{0, 0, 0, 255}));

    wide->maskInteraction = SpriteMaskInteraction::None;
    EXPECT_EQ(Top(), kRed);
}

} // namespace
} // namespace engine::test
