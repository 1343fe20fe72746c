/*
 * Covers shader lookup and global values, material properties, and how sprites and meshes look
 * once drawn. The first tests work on Shader and Material directly; the others build a small
 * scene, step a frame and compare single pixels with colours worked out by hand. Shader globals
 * are static and outlive a test, so the test using them clears them at both ends.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

TEST(Shader, BuiltInShadersAreFoundByName) {
    for (const char* name : {"Sprites/Default", "UI/Default", "Glim Brush", "Custom/StencilGeometry", "Custom/Gradient"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    EXPECT_EQ(Shader::Find("Glim Brush")->kind(), ShaderKind::PaintTexture);
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    // The second name is put together at run time, so equal ids must come from equal characters
    // and not from the address of a shared literal.
    EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID(std::string("_Co") + "lor"));
    EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color2"));
}

TEST(Shader, GlobalValuesAreKeptForReaders) {
    // Values set elsewhere in the process would still be present, and the later check that "_BT"
    // is unset depends on starting empty.
    Shader::ClearGlobals();
    Shader::SetGlobalVector("_UP", {0.1f, 0.2f, 0.3f, 0.4f});
    Shader::SetGlobalFloat("_Visibility", 0.5f);
    EXPECT_EQ(Shader::GetGlobalVector("_UP"), (Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Visibility"), 0.5f);
    EXPECT_FALSE(Shader::HasGlobal("_BT"));
    // Reading a global that was never set gives a default Vector4, so readers need no HasGlobal
    // check first.
    EXPECT_EQ(Shader::GetGlobalVector("_BT"), Vector4{});
    Shader::ClearGlobals();
}

TEST(Material, PropertiesByNameOrIdAndOneNumericSlotForIntAndFloat) {
    Material m(Shader::Find("Custom/StencilGeometry"));
    EXPECT_EQ(m.color(), Color::white());   // "_Color" defaults to white
    // The value goes in as int 2 and reads back as 2.0f, then goes in as float 1.0f by id and
    // reads back as int 1. Separate int and float storage would return a stale number at one of
    // these steps.
    m.SetInt("_StencilMask", 2);
    EXPECT_FLOAT_EQ(m.GetFloat("_StencilMask"), 2.0f);
    m.SetFloat(Shader::PropertyToID("_StencilMask"), 1.0f);
    EXPECT_EQ(m.GetInt("_StencilMask"), 1);
    m.SetColor("_Color2", {0, 1, 0, 1});
    EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color2")), (Color{0, 1, 0, 1}));
    m.SetMainTextureOffset({0.25f, 0.5f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Other"));

    // The copy starts with the same shader but has its own property values and instance id.
    // Writing 5 to the copy must leave the source at 1.
    Material copy(m);
    copy.SetInt("_StencilMask", 5);
    EXPECT_EQ(m.GetInt("_StencilMask"), 1);
    EXPECT_EQ(copy.shader(), m.shader());
    EXPECT_NE(copy.GetInstanceID(), m.GetInstanceID());
}

// With the default camera, world (x, y) lands at pixel (100 + 10x, 50 + 10y). The expected pixels
// in the tests below follow from this.
class SpriteRendererTest : public RenderTest {
protected:
    SpriteRendererTest() { MakeCamera(); }
    // Steps a frame before reading, so changes made just before the call are visible. Two calls in
    // a row therefore read two different frames.
    Color32 At(int x, int y) {
        StepFrame();
        return Frame().at(x, y);
    }
};

TEST_F(SpriteRendererTest, MaterialOnFirstAccessIsAPrivateCopy) {
    SpriteRenderer* a = MakeSprite("A", {255, 255, 255, 255}, {0, 0, 0});
    SpriteRenderer* b = MakeSprite("B", {255, 255, 255, 255}, {3, 0, 0});
    auto* shared = Object::New<Material>(Shader::DefaultSprite());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first material() call replaces the shared material with a copy that belongs to this
    // renderer. Later calls, and sharedMaterial(), return that same copy, so tinting it cannot
    // affect B.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(At(100, 50), (Color32{255, 0, 0, 255}));   // tinted by its own material
    EXPECT_EQ(At(130, 50), (Color32{255, 255, 255, 255}));   // the other keeps the shared one
}

TEST_F(SpriteRendererTest, ColourFlipBoundsAndGradient) {
    auto* texture = Object::New<Texture2D>(2, 1);
    texture->SetPixel32(0, 0, {255, 0, 0, 255});
    texture->SetPixel32(1, 0, {0, 0, 255, 255});
    texture->Apply();
    auto* go = GameObject::Create("Flag");
    go->transform()->SetPosition({1, 2, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 1));   // 2 x 1 units, x4 by scale
    // The sprite is 2 x 1 units and the scale doubles it to 4 x 2, giving extents of 2 and 1.
    // Around the centre (1, 2) it covers pixels x 90 to 130 and y 60 to 80, with the two texels
    // meeting at x = 110.
    const Bounds b = r->bounds();
    EXPECT_EQ(b.center, (Vector3{1, 2, 0}));
    EXPECT_EQ(b.extents, (Vector3{2, 1, 0}));
    EXPECT_EQ(At(95, 70), (Color32{255, 0, 0, 255}));   // left half red
    EXPECT_EQ(At(125, 70), (Color32{0, 0, 255, 255}));
    r->flipX = true;
    // The flip swaps the halves in place: the same pixel turns from red to blue and the sprite
    // does not move.
    EXPECT_EQ(At(95, 70), (Color32{0, 0, 255, 255}));
    r->color = {1, 1, 1, 0.5f};
    // Half alpha over the black background gives 255 x 0.5, rounded to 128. The frame itself stays
    // opaque.
    EXPECT_EQ(At(95, 70), (Color32{0, 0, 128, 255}));

    // The half-transparent tint has to go before the gradient is measured, or it would darken the
    // bright end below the threshold of 200.
    r->flipX = false;
    r->color = Color::white();
    auto* sky = Object::New<Material>(Shader::Find("Custom/Gradient"));
    sky->SetColor("_Color", {0, 0, 0, 1});
    sky->SetColor("_Color2", {1, 1, 1, 1});
    r->SetSharedMaterial(sky);
    // Rows 61 and 79 lie just inside the quad's bottom and top edges at 60 and 80, so they show
    // nearly pure "_Color" and "_Color2".
    const Color32 low = At(125, 61), high = At(125, 79);
    EXPECT_LT(low.b, 40);    // dark at the bottom
    EXPECT_GT(high.b, 200);  // bright at the top
}

TEST_F(SpriteRendererTest, TiledDrawModeRepeatsTheSprite) {
    auto* texture = Object::New<Texture2D>(2, 1);
    texture->SetPixel32(0, 0, {255, 0, 0, 255});
    texture->SetPixel32(1, 0, {0, 255, 0, 255});
    texture->Apply();
    auto* r = GameObject::Create("Fence")->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 1));
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {6, 1};   // three copies from x = -3 to 3
    EXPECT_EQ(At(75, 50), (Color32{255, 0, 0, 255}));   // x = -2.5
    EXPECT_EQ(At(85, 50), (Color32{0, 255, 0, 255}));   // x = -1.5
    EXPECT_EQ(At(95, 50), (Color32{255, 0, 0, 255}));   // x = -0.5
    EXPECT_EQ(At(125, 50), (Color32{0, 255, 0, 255}));  // x = 2.5
    // World x = 3.5 is past the right edge at 3, so the background shows and no fourth copy is
    // drawn.
    EXPECT_EQ(At(135, 50), (Color32{0, 0, 0, 255}));
}

TEST_F(SpriteRendererTest, MeshRendererDrawsTheQuadWithThePaintTexture) {
    auto* paint = Object::New<Texture2D>(2, 2);
    paint->Fill({0, 200, 0, 255});
    paint->SetPixel32(1, 1, {200, 0, 0, 255});
    paint->Apply();
    auto* go = GameObject::Create("Canvas");
    // The unit quad becomes 4 x 4 units, which is pixels 80 to 120 by 30 to 70. Each paint texel
    // fills a 20-pixel square, so (110, 60) falls in the red upper right texel, (90, 40) in the
    // green lower left one, and (125, 50) outside the quad.
    go->transform()->SetLocalScale({4, 4, 1});
    Mesh* quad = Mesh::CreateQuad();
    go->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    auto* material = Object::New<Material>(Shader::Find("Glim Brush"));
    material->SetTexture("_PaintTex", paint);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    EXPECT_EQ(At(90, 40), (Color32{0, 200, 0, 255}));
    EXPECT_EQ(At(110, 60), (Color32{200, 0, 0, 255}));
    EXPECT_EQ(At(125, 50), (Color32{0, 0, 0, 255}));
    // Both triangles use vertices 0 and 2, the diagonal, so four vertices are enough for the quad.
    EXPECT_EQ(quad->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->bounds().extents, (Vector3{2, 2, 0}));
}

} // namespace
} // namespace engine::test
