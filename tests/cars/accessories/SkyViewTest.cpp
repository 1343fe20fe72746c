/*
 * Checks the blending of a two-colour sky by reading the colours straight from the material that
 * the sprite shares. The fixture gives the material its starting colours and runs one frame so
 * that SkyView can record them. Each test then calls ColorTo, steps time and compares both
 * colours, including what remains after a blend is replaced or the sky is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/accessories/SkyView.h"
#include "tests/support/EngineTest.h"

namespace cars::test {
namespace {

using accessories::SkyView;
using engine::Color;

// Compares all four channels with a small tolerance, because blended values rarely match exactly.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

class SkyViewTest : public engine::test::EngineTest {
protected:
    // The colour members have initial values in the class, so they are already set when this body
    // uses them. "_Color" is the bottom colour and "_Color2" the top one, while ColorTo takes the
    // top colour first.
    SkyViewTest() {
        material = engine::Object::New<engine::Material>(engine::Shader::Find("Custom/Gradient"));
        material->SetColor("_Color", bottom0);
        material->SetColor("_Color2", top0);
        auto* renderer = engine::GameObject::Create("Sky")->AddComponent<engine::SpriteRenderer>();
        renderer->SetSharedMaterial(material);
        sky = renderer->gameObject()->AddComponent<SkyView>();
        sky->sprite = renderer;
        StepFrame();
    }
    const Color top0{0.2f, 0.4f, 0.9f, 1}, bottom0{0.9f, 0.9f, 1, 1};
    const Color top1{0.1f, 0.1f, 0.3f, 1}, bottom1{0.8f, 0.4f, 0.2f, 1};
    engine::Material* material = nullptr;
    SkyView* sky = nullptr;
};

TEST_F(SkyViewTest, BothColoursBlendToTheTargetsOverTwiceTheTime) {
    EXPECT_TRUE(Near(sky->startColor1, bottom0));
    EXPECT_TRUE(Near(sky->startColor2, top0));
    sky->ColorTo(top1, bottom1, 1);
    StepSeconds(1);
    const Color midTop = material->GetColor("_Color2");
    EXPECT_FALSE(Near(midTop, top0));
    EXPECT_FALSE(Near(midTop, top1)) << "not there after the time itself";
    // The total is now 2.05 s, just past the 2 s that a time of 1 takes.
    StepSeconds(1.05f);
    EXPECT_TRUE(Near(material->GetColor("_Color2"), top1));
    EXPECT_TRUE(Near(material->GetColor("_Color"), bottom1));
}

TEST_F(SkyViewTest, TimeZeroArrivesAtTheNextTweenUpdate) {
    sky->ColorTo(top1, bottom1, 0);
    EXPECT_TRUE(Near(material->GetColor("_Color2"), top0)) << "nothing happens inside the call";
    StepFrame();
    EXPECT_TRUE(Near(material->GetColor("_Color2"), top1));
    EXPECT_TRUE(Near(material->GetColor("_Color"), bottom1));
}

TEST_F(SkyViewTest, ANewBlendStartsFromWhereTheRunningOneIsAndReplacesIt) {
    sky->ColorTo(top1, bottom1, 1);
    StepSeconds(0.5f);
    // Taken about a quarter of the way into the 2 s blend, so it should differ from both ends.
    const Color reached = material->GetColor("_Color2");
    sky->ColorTo(top0, bottom0, 1);
    StepFrame();
    const Color next = material->GetColor("_Color2");
    // Blue changes most between the two top colours, from 0.9 to 0.3, so a jump shows most clearly
    // in this channel.
    EXPECT_LT(std::abs(next.b - reached.b), 0.05f) << "no jump back to the old start";
    // Long enough for both blends to have ended. If the first were still running, it would have
    // pulled the colour towards top1.
    StepSeconds(2.1f);
    EXPECT_TRUE(Near(material->GetColor("_Color2"), top0)) << "the first blend no longer pulls";
}

TEST_F(SkyViewTest, TheMaterialGetsItsOwnColoursBackWhenTheSkyGoes) {
    // The material is first moved fully to the other colours; otherwise finding the old ones at
    // the end would prove nothing.
    sky->ColorTo(top1, bottom1, 0);
    StepFrame();
    engine::Destroy(sky->gameObject());
    StepFrame();
    EXPECT_TRUE(Near(material->GetColor("_Color"), bottom0));
    EXPECT_TRUE(Near(material->GetColor("_Color2"), top0));
}

} // namespace
} // namespace cars::test
