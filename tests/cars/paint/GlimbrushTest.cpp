// The paint surface in a headless scene: the quad it builds, the ray from a screen point to the
// texel under it, strokes with particles and sound, and the paste stamp at a world point.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "src/cars/paint/Glimbrush.h"
#include "tests/support/EngineTest.h"

namespace {

using cars::paint::DrawMode;
using cars::paint::Glimbrush;
using cars::paint::PaintSample;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

constexpr Color32 kBase{10, 20, 30, 255};

// Sets up a camera 10 units in front of a 64x32 paint surface that stands off the origin, so a
// mix-up of local and world coordinates would show in the texel positions. The surface is ready
// when a test body starts.
class GlimbrushSurfaceTest : public engine::test::EngineTest {
protected:
    GlimbrushSurfaceTest() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        texture = engine::Object::New<engine::Texture2D>(64, 32);
        texture->Fill(kBase);
        surfaceObject = engine::GameObject::Create("PaintSurface");
        // Inactive until the texture is assigned, because the surface builds its quad and pixel
        // buffers from _PaintTexture once it is switched on.
        surfaceObject->SetActive(false);
        surfaceObject->transform()->SetPosition({1, 0.5f, 0});
        surface = surfaceObject->AddComponent<Glimbrush>();
        surface->_PaintTexture = texture;
        surfaceObject->SetActive(true);
        StepFrame();
    }

    // The screen point over a point given in the quad's own units (centred, 0.01 per texel).
    Vector2 ScreenAt(float x, float y) const {
        // Adds the surface's own position of (1, 0.5), so callers can work from the centre of the
        // quad.
        const Vector3 s = camera->WorldToScreenPoint({1 + x, 0.5f + y, 0});
        return {s.x, s.y};
    }
    // Reads the texture and not the brush's buffer, so a stroke is seen here once it has been
    // uploaded.
    Color32 Texel(int x, int y) const { return texture->GetPixel32(x, y); }

    engine::Camera* camera = nullptr;
    engine::Texture2D* texture = nullptr;
    engine::GameObject* surfaceObject = nullptr;
    Glimbrush* surface = nullptr;
};

TEST_F(GlimbrushSurfaceTest, BuildsAQuadOfAHundredTexelsPerUnitSharedWithItsCollider) {
    engine::Mesh* mesh = surface->mesh();
    ASSERT_NE(mesh, nullptr);
    // At 100 texels per unit, 64x32 texels become 0.64 by 0.32 units, which puts the corners at
    // 0.32 and 0.16 from the centre.
    EXPECT_EQ(mesh->vertices, (std::vector<Vector3>{{-0.32f, -0.16f, 0}, {-0.32f, 0.16f, 0}, {0.32f, 0.16f, 0}, {0.32f, -0.16f, 0}}));
    // The texture corners follow the order of the vertices, so the lower left of the quad shows
    // texel (0, 0). A different order would turn or mirror the strokes under the finger.
    EXPECT_EQ(mesh->uv, (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(surfaceObject->GetComponent<engine::MeshCollider>()->sharedMesh().triangles, mesh->triangles);
    EXPECT_EQ(surface->drawMode(), DrawMode::Pencil);
}

TEST_F(GlimbrushSurfaceTest, ATouchLandsOnTheTexelUnderTheFinger) {
    // 0.10 right of the centre and 0.05 below: texel (32 + 10, 16 - 5).
    const PaintSample sample = surface->Sample({ScreenAt(0.105f, -0.045f).x, ScreenAt(0.105f, -0.045f).y, 0});
    ASSERT_EQ(sample.hit, PaintSample::Hit::Canvas);
    EXPECT_NEAR(sample.uv.x, 42.5f, 0.05f);
    EXPECT_NEAR(sample.uv.y, 11.5f, 0.05f);

    surface->UsePencil({0, 200, 0, 255}, 1);
    engine.TouchDown(0, ScreenAt(0.105f, -0.045f));
    // The frame has to run between touch down and touch up, so that the surface sees the finger
    // pressed.
    StepFrame();
    engine.TouchUp(0, ScreenAt(0.105f, -0.045f));
    StepFrame();
    EXPECT_EQ(Texel(42, 11), (Color32{0, 200, 0, 255})) << "the texture itself took the stroke";
    EXPECT_EQ(Texel(10, 25), kBase) << "far from the finger";
    // 0.5 to the right is beyond the half width of 0.32, so the ray meets nothing.
    EXPECT_EQ(surface->Sample({ScreenAt(0.5f, 0).x, ScreenAt(0.5f, 0).y, 0}).hit, PaintSample::Hit::Nothing)
        << "beside the quad";
}

TEST_F(GlimbrushSurfaceTest, AFastStrokeFillsTheGapBetweenFrames) {
    surface->UsePencil({0, 0, 250, 255}, 1);
    engine.TouchDown(0, ScreenAt(-0.2f, 0.005f));
    StepFrame();
    engine.TouchMove(0, ScreenAt(0.2f, 0.005f));
    StepFrame();
    engine.TouchUp(0, ScreenAt(0.2f, 0.005f));
    StepFrame();
    // The finger goes from x = 32 - 20 = 12 to 32 + 20 = 52 in a single frame, at y = 16.5. Both
    // ends sit on a texel border, so the check stays just inside them, from 13 to 51.
    for (int x = 13; x <= 51; x += 2) EXPECT_EQ(Texel(x, 16).b, 250) << "texel " << x;
}

TEST_F(GlimbrushSurfaceTest, APausedSurfacePaintsNothing) {
    surface->Pause();
    engine.TouchDown(0, ScreenAt(0, 0));
    StepFrame();
    engine.TouchUp(0, ScreenAt(0, 0));
    StepFrame();
    // (32, 16) is the texel under the centre of the quad, right where the finger was.
    EXPECT_EQ(Texel(32, 16), kBase);
    surface->Resume();
    EXPECT_TRUE(surface->CanPaint());
}

TEST_F(GlimbrushSurfaceTest, PasterStampsThePictureCentredUnderAWorldPoint) {
    auto* sticker = engine::Object::New<engine::Texture2D>(3, 3);
    sticker->Fill({250, 250, 0, 255});
    surface->UsePaster(sticker, false);
    surface->SetColor({1, 2, 3, 255});
    // Red is the brush's default colour; the attempt to change it was dropped because the paste
    // tool was active.
    EXPECT_EQ(surface->GetColor(), (Color32{255, 0, 0, 255})) << "the paste tool keeps its picture's colours";
    // The point is 19.5 texels left of the centre and 5.5 above it, which is texel (12, 21). A 3x3
    // picture centred there covers 11 to 13 and 20 to 22, so x = 15 stays clean.
    surface->Paster({1 - 0.195f, 0.5f + 0.055f, 0});
    EXPECT_EQ(Texel(12, 21), (Color32{250, 250, 0, 255}));
    EXPECT_EQ(Texel(11, 21), (Color32{250, 250, 0, 255}));
    EXPECT_EQ(Texel(13, 22), (Color32{250, 250, 0, 255}));
    EXPECT_EQ(Texel(15, 21), kBase);
    surface->UsePencil(5);
    surface->Paster({1, 0.5f, 0});
    EXPECT_EQ(Texel(32, 16), kBase) << "only the paste tool stamps at a world point";
}

TEST_F(GlimbrushSurfaceTest, SetPaintTextureRebuildsTheQuadAndTheClearState) {
    auto* other = engine::Object::New<engine::Texture2D>(20, 10);
    other->Fill({5, 5, 5, 255});
    surface->SetPaintTexture(other);
    // Vertex 2 is the upper right corner, and 20 texels make 0.20 units, so it lies 0.10 from the
    // centre.
    EXPECT_NEAR(surface->mesh()->vertices[2].x, 0.10f, 1e-6f);
    surface->Clear({9, 9, 9, 255});
    EXPECT_EQ(other->GetPixel32(3, 3), (Color32{9, 9, 9, 255})) << "cleared and uploaded at once";
    // Goes back to the new texture's grey, not to the first texture's colour, so the clear buffer
    // was taken afresh as well.
    surface->Clear();
    EXPECT_EQ(other->GetPixel32(3, 3), (Color32{5, 5, 5, 255}));
}

} // namespace

namespace {

// The tools' default emitters and sounds come from the content under "Glim Brush/".
class GlimbrushStrokeEffectsTest : public engine::test::EngineTest {
protected:
    GlimbrushStrokeEffectsTest() {
        engine::Content::RegisterLabel("paint_test", false);
        // Two emitters are registered and none for the spray, which a test below relies on. The
        // lambda copies key, so it does not depend on the loop variable still being there when the
        // template is built.
        for (const char* key : {"Glim Brush/PencilParticle", "Glim Brush/BrushParticle"})
            engine::Content::RegisterTemplate(key, "paint_test", [key] {
                engine::GameObject* t = engine::GameObject::CreateTemplate(key);
                auto* ps = t->AddComponent<engine::ParticleSystem>();
                ps->emission.SetRateOverTimeMultiplier(40);
                // With this off, a playing emitter must have been started by the surface and not
                // by its own activation.
                ps->main.playOnAwake = false;
                return t;
            });
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 1;
        auto* texture = engine::Object::New<engine::Texture2D>(64, 32);
        texture->Fill(kBase);
        engine::GameObject* go = engine::GameObject::Create("PaintSurface");
        go->SetActive(false);
        surface = go->AddComponent<Glimbrush>();
        surface->_PaintTexture = texture;
        go->SetActive(true);
        StepFrame();
    }
    // The surface is left at the world origin here, so the projected origin is the middle of the
    // quad.
    engine::Vector2 Centre() const {
        const Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
        return {s.x, s.y};
    }
    engine::Camera* camera = nullptr;
    Glimbrush* surface = nullptr;
};

TEST_F(GlimbrushStrokeEffectsTest, EachToolTakesItsDefaultEmitterStoppedAndSilent) {
    ASSERT_TRUE(surface->m_ParticlePS) << "the pencil's emitter";
    // rfind with position 0 tests how the name begins, which leaves room for a suffix on the
    // created instance.
    EXPECT_EQ(surface->m_ParticleGO->name.rfind("Glim Brush/PencilParticle", 0), 0u);
    // The template's rate of 40 is remembered here while the live rate is set to 0, so a stroke
    // can scale from the original value later.
    EXPECT_FLOAT_EQ(surface->m_ParticleStartRate, 40);
    EXPECT_FLOAT_EQ(surface->m_ParticlePS->emission.rateOverTimeMultiplier(), 0) << "silent until a stroke";
    EXPECT_FALSE(surface->m_ParticlePS->isPlaying());
    ASSERT_TRUE(surface->m_AudioSource);
    EXPECT_EQ(surface->m_AudioGO->name, "Audio");
    EXPECT_TRUE(surface->m_AudioSource->loop());

    auto* stamp = engine::Object::New<engine::Texture2D>(3, 3);
    surface->UsePaster(stamp, true);
    EXPECT_TRUE(surface->m_ParticlePS) << "the paste tool keeps what was there";
    // Changing to a tool with an emitter of its own replaces the pencil's, which the paste tool
    // had left in place.
    surface->UseRainbow(stamp);
    ASSERT_TRUE(surface->m_ParticlePS);
    EXPECT_EQ(surface->m_ParticleGO->name.rfind("Glim Brush/BrushParticle", 0), 0u);
    surface->UseSpray(stamp);
    // Without a matching template the old emitter is dropped instead of carried over, so code
    // using m_ParticlePS must allow for it being empty.
    EXPECT_FALSE(surface->m_ParticlePS) << "no spray emitter in this content";
}

TEST_F(GlimbrushStrokeEffectsTest, AStrokeRunsTheEmitterUnderTheFingerAndReleaseStopsIt) {
    // Fetched before the stroke, so the checks after the release look at the same emitter that was
    // started.
    engine::ParticleSystem* ps = surface->m_ParticlePS.get();
    ASSERT_NE(ps, nullptr);
    engine.TouchDown(0, Centre());
    StepFrame();
    // Moves the finger a few pixels, so the stroke has a drag frame as well as a press.
    engine.TouchMove(0, Centre() + engine::Vector2{4, 0});
    StepFrame();
    EXPECT_TRUE(ps->isPlaying());
    const float rate = ps->emission.rateOverTimeMultiplier();
    // The rate follows the stroke between 10 and 110 percent of the remembered 40, that is from 4
    // to 44, with a little room for rounding.
    EXPECT_GE(rate, 40 * 0.1f - 1e-3f);
    EXPECT_LE(rate, 40 * 1.1f + 1e-3f);
    // The camera stands at z = -10, so 10 units ahead of it is z = 0, the plane of the quad.
    EXPECT_NEAR(surface->m_ParticleTra->position().z, 0, 1e-3f) << "10 units in front of the camera";
    engine.TouchUp(0, Centre());
    StepFrame();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->emission.rateOverTimeMultiplier(), 0);
}

} // namespace
