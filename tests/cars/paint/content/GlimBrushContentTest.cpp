// The paint canvas with the cars content registered: every tool finds its own emitter and stroke
// loop, and the ones without any stay without.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/games/cars/GlimBrushResources.h"
#include "content/kit/Art.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "src/cars/paint/Glimbrush.h"
#include "tests/support/EngineTest.h"

namespace {

using cars::paint::DrawMode;
using cars::paint::Glimbrush;

// Each test gets a live Glimbrush on an object named PaintSurface, with a 32 by 32 grey texture to
// paint on and a 3 by 3 white stamp for the tools that take a texture. The cars resources are
// registered in Art before the component is created, because the tools look up their emitters and
// clips there. Art is cleared again on teardown, so the next test registers from scratch.
class GlimBrushContentTest : public engine::test::EngineTest {
protected:
    GlimBrushContentTest() {
        playroom::content::Art::Clear();
        playroom::content::Art::SetDataFolder(PLAYROOM_BUILTIN_DATA);
        playroom::content::cars_content::RegisterGlimBrushResources();
        auto* texture = engine::Object::New<engine::Texture2D>(32, 32);
        texture->Fill({200, 200, 200, 255});
        engine::GameObject* go = engine::GameObject::Create("PaintSurface");
        // The object stays inactive until _PaintTexture is assigned, so activation and the frame
        // stepped after it find the texture in place.
        go->SetActive(false);
        surface = go->AddComponent<Glimbrush>();
        surface->_PaintTexture = texture;
        go->SetActive(true);
        StepFrame();
        stamp = engine::Object::New<engine::Texture2D>(3, 3);
        stamp->Fill({255, 255, 255, 255});
    }
    ~GlimBrushContentTest() override { playroom::content::Art::Clear(); }

    Glimbrush* surface = nullptr;
    engine::Texture2D* stamp = nullptr;
};

// One row of the tool table: use switches the surface to the tool, and the other fields say what
// must be found on the surface afterwards.
struct ToolCase {
    const char* name;
    DrawMode mode;
    std::function<void(Glimbrush&, engine::Texture2D*)> use;
    const char* particle; // "" for none
    const char* clip;     // "" for none
};

TEST_F(GlimBrushContentTest, EachToolStrokesWithItsOwnEmitterAndLoop) {
    // Nine bytes make a 3 by 3 mask, matching the size 3 passed along with it. The lambdas capture
    // it by reference, so it has to outlive the table.
    const std::vector<std::uint8_t> mask(9, 255);
    const ToolCase cases[] = {
        {"pencil", DrawMode::Pencil, [](Glimbrush& g, engine::Texture2D*) { g.UsePencil(5); }, "PencilParticle",
         "pencil"},
        {"brush", DrawMode::Brush, [](Glimbrush& g, engine::Texture2D* t) { g.UseBrush(t); }, "BrushParticle", "brush"},
        {"spray", DrawMode::Spray, [](Glimbrush& g, engine::Texture2D* t) { g.UseSpray(t); }, "SprayParticle", "spray"},
        {"scatter", DrawMode::Scatter, [](Glimbrush& g, engine::Texture2D* t) { g.UseScatter(t); }, "ScatterParticle",
         "spray"},
        {"scatter pro", DrawMode::ScatterPro,
         [](Glimbrush& g, engine::Texture2D*) {
             // The mode is set by hand here and null is passed for both resources. The row still
             // expects ScatterParticle and the spray loop, so null has to fall back to the
             // defaults of the mode already set.
             g.SetDrawMode(DrawMode::ScatterPro);
             g.SetParticle(nullptr);
             g.SetAudio(nullptr);
         },
         "ScatterParticle", "spray"},
        {"rainbow", DrawMode::Rainbow, [](Glimbrush& g, engine::Texture2D* t) { g.UseRainbow(t); }, "BrushParticle",
         "brush"},
        {"rail", DrawMode::Rail, [&mask](Glimbrush& g, engine::Texture2D*) { g.UseRail(mask, 3); }, "WipeParticle",
         "spray"},
        {"sand", DrawMode::Sand, [&mask](Glimbrush& g, engine::Texture2D*) { g.UseSand(mask, 3); }, "BrushParticle",
         "brush"},
        {"pattern", DrawMode::Pattern, [&mask](Glimbrush& g, engine::Texture2D*) { g.UsePattern(mask, 3); }, "", ""},
    };
    // All rows run on the same surface, so each switch must also replace what the previous tool
    // left. Pattern comes last on purpose of the check: sand before it leaves a BrushParticle and
    // the brush loop, and both must be gone.
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.use(*surface, stamp);
        ASSERT_EQ(surface->drawMode(), c.mode);
        ASSERT_TRUE(surface->m_AudioSource);
        if (*c.particle) {
            ASSERT_TRUE(surface->m_ParticlePS) << "the emitter loads and carries a particle system";
            // rfind with position 0 can match only at the start, so this is a prefix test and a
            // suffix after the prefab's name does no harm.
            EXPECT_EQ(surface->m_ParticleGO->name.rfind(c.particle, 0), 0u);
            EXPECT_GT(surface->m_ParticleStartRate, 0) << "it emits once a stroke starts";
            EXPECT_EQ(surface->m_ParticleGO->transform()->parent(), surface->transform());
        } else {
            EXPECT_FALSE(surface->m_ParticleGO);
        }
        engine::AudioClip* clip = surface->m_AudioSource->clip.get();
        if (*c.clip) {
            ASSERT_NE(clip, nullptr) << "the stroke loop loads";
            // The pointers are compared, so a second lookup of the same key must return the same
            // clip object, not an equal copy.
            EXPECT_EQ(clip, playroom::content::Art::Clip(std::string("sounds/glim_brush/") + c.clip));
            EXPECT_NEAR(clip->length(), 1.0f, 0.05f);
            EXPECT_TRUE(surface->m_AudioSource->loop());
        } else {
            EXPECT_EQ(clip, nullptr);
        }
    }
}

// Compares the loaded clips by pointer, so two keys resolving to one shared clip would fail. The
// paste mode is checked through its default keys alone, without switching a surface to it.
TEST_F(GlimBrushContentTest, TheStrokeLoopsDifferPerTool) {
    engine::AudioClip* pencil = playroom::content::Art::Clip("sounds/glim_brush/pencil");
    engine::AudioClip* brush = playroom::content::Art::Clip("sounds/glim_brush/brush");
    engine::AudioClip* spray = playroom::content::Art::Clip("sounds/glim_brush/spray");
    ASSERT_TRUE(pencil && brush && spray);
    EXPECT_NE(pencil, brush);
    EXPECT_NE(brush, spray);
    EXPECT_EQ(Glimbrush::DefaultParticleKey(DrawMode::Paster), "") << "the paste tool strokes without sparks";
    EXPECT_EQ(Glimbrush::DefaultAudioKey(DrawMode::Paster), "");
}

} // namespace
