/*
 * Checks how a parallax layer scrolls, either by moving its object along x or by shifting the
 * texture offset of its image or sprite. Scroll takes a direction and a duration and returns a
 * tween, whose IsActive tells whether there was anything to move. The tests step past the duration
 * and compare the end value with the start value plus or minus the layer's step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "src/cars/garage/ParalaxLayer.h"
#include "tests/support/EngineTest.h"

namespace cars::test {
namespace {

using engine::GameObject;
using garage::ParalaxLayer;
using garage::ParalaxMethod;

class ParalaxLayerTest : public engine::test::EngineTest {};

TEST_F(ParalaxLayerTest, APositionLayerSlidesAlongXByItsStep) {
    struct Case {
        bool forward;
        float endX;
    };
    // Forward subtracts the step from x and backward adds it: 10 - 3 = 7 and 10 + 3 = 13.
    for (const Case c : {Case{true, 7}, Case{false, 13}}) {
        GameObject* trees = GameObject::Create("Trees");
        trees->transform()->SetPosition({10, 2, 5});
        const ParalaxLayer layer{trees, ParalaxMethod::XPosition, 3};
        EXPECT_TRUE(layer.Scroll(c.forward, 1).IsActive());
        StepSeconds(0.5f);
        // For the forward case the middle is (10 + 7) / 2 = 8.5. An eased tween could also pass
        // here if it were symmetric, so this pins the midpoint and not the whole curve.
        EXPECT_NEAR(trees->transform()->position().x, (10 + c.endX) / 2, 0.1f) << "halfway, at an even pace";
        StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(trees->transform()->position().x, c.endX);
        EXPECT_FLOAT_EQ(trees->transform()->position().y, 2);
        EXPECT_FLOAT_EQ(trees->transform()->position().z, 5);
    }
}

TEST_F(ParalaxLayerTest, ATextureLayerShiftsItsRawImagesTextureAndStaysInPlace) {
    struct Case {
        bool forward;
        float endOffset;
    };
    // The texture goes the other way from a moved object: forward adds the step, 0.1 + 0.25 =
    // 0.35, and backward gives 0.1 - 0.25 = -0.15. The offset is not wrapped into 0 to 1.
    for (const Case c : {Case{true, 0.35f}, Case{false, -0.15f}}) {
        GameObject* sky = GameObject::Create("Sky");
        auto* image = sky->AddComponent<engine::RawImage>();
        image->material()->SetMainTextureOffset({0.1f, 0.4f});
        const ParalaxLayer layer{sky, ParalaxMethod::TextureOffset, 0.25f};
        layer.Scroll(c.forward, 1);
        StepSeconds(1.1f);
        EXPECT_NEAR(image->material()->mainTextureOffset().x, c.endOffset, 1e-5f);
        EXPECT_FLOAT_EQ(image->material()->mainTextureOffset().y, 0.4f) << "only across";
        EXPECT_FLOAT_EQ(sky->transform()->position().x, 0);
    }
}

TEST_F(ParalaxLayerTest, ASpriteLayerShiftsItsSpritesTexture) {
    GameObject* hills = GameObject::Create("Hills");
    auto* sprite = hills->AddComponent<engine::SpriteRenderer>();
    const ParalaxLayer layer{hills, ParalaxMethod::TextureOffset, 0.5f};
    layer.Scroll(true, 0.5f);
    StepSeconds(0.6f);
    EXPECT_NEAR(sprite->material()->mainTextureOffset().x, 0.5f, 1e-5f);
}

TEST_F(ParalaxLayerTest, LayersWithNothingToMoveDoNothing) {
    // A default layer has no object, and Scroll must still return a tween that can be asked
    // whether it is active.
    EXPECT_FALSE(ParalaxLayer{}.Scroll(true, 1).IsActive());
    GameObject* bare = GameObject::Create("Bare");
    // Here the object exists but has neither a RawImage nor a SpriteRenderer, so there is no
    // texture to shift.
    EXPECT_FALSE((ParalaxLayer{bare, ParalaxMethod::TextureOffset, 1}).Scroll(true, 1).IsActive());

    // A layer removed in the middle of its slide (the garage unloading) ends its tween quietly.
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<engine::RawImage>();
    const ParalaxLayer layer{sky, ParalaxMethod::TextureOffset, 1};
    layer.Scroll(true, 1);
    // The sky is destroyed 0.3 seconds into a one second tween, and the steps after it cover the
    // time the tween would still have run. Reaching the end without a crash is the whole check.
    StepSeconds(0.3f);
    engine::Object::Destroy(sky);
    StepSeconds(1);
    SUCCEED();
}

} // namespace
} // namespace cars::test
