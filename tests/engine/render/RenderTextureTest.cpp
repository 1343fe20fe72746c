/*
 * Checks drawing into off-screen targets and getting the pixels back. A camera or a blit fills a
 * RenderTexture, SetActive chooses it as the source, and ReadPixels copies a rectangle into a
 * Texture2D. The active target is static state, so tests that set it put it back to nullptr, which
 * stands for the screen frame. Expected pixels follow from the target's height and the camera's
 * size of 5.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

class RenderTextureTest : public RenderTest {};

TEST_F(RenderTextureTest, CameraRendersIntoItsTargetAndReadPixelsCopiesItBack) {
    Camera* camera = MakeCamera({0, 0, -10}, 5, {0, 1, 0, 1});
    // Disabled cameras can still draw through an explicit Render call, so the target's content
    // comes from that one call and no frame has to be stepped.
    camera->SetEnabled(false);   // rendered on demand only
    MakeSprite("Red", {255, 0, 0, 255}, {0, 0, 0});
    auto* target = Object::New<RenderTexture>(40, 20, 24);
    camera->SetTargetTexture(target);
    camera->Render();
    // 40x20 at size 5: 2 pixels per unit; the 1-unit sprite covers 2x2 pixels at the centre.
    RenderTexture::SetActive(target);
    auto* photo = Object::New<Texture2D>(40, 20);
    ASSERT_TRUE(photo->ReadPixels({0, 0, 40, 20}, 0, 0));
    photo->Apply();
    RenderTexture::SetActive(nullptr);
    // The centre of a 40x20 target is the corner between pixels, at (20, 10), so the sprite covers
    // columns 19 and 20 and rows 9 and 10. Column 17 is outside and shows the green background.
    EXPECT_EQ(photo->GetPixel32(19, 9), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(photo->GetPixel32(20, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(photo->GetPixel32(17, 9), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(photo->GetPixel32(0, 0), (Color32{0, 255, 0, 255}));

    // A part of the target into another place of the texture.
    auto* corner = Object::New<Texture2D>(4, 4);
    RenderTexture::SetActive(target);
    ASSERT_TRUE(corner->ReadPixels({18, 8, 2, 2}, 1, 1));
    RenderTexture::SetActive(nullptr);
    // The copied block starts at target pixel (18, 8) and lands at (1, 1), so that texel is
    // background and (2, 2) holds target pixel (19, 9), which the sprite covers. Texels outside
    // the block stay clear.
    EXPECT_EQ(corner->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(corner->GetPixel32(2, 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(corner->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, EnabledCameraWithATargetRendersEveryFrameAndNotOnTheScreen) {
    Camera* screen = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    Camera* offscreen = MakeCamera({0, 0, -10}, 5, {1, 1, 0, 1});
    // MakeCamera tags each camera as the main one. Removing the tag here leaves a single candidate
    // for Camera::main().
    offscreen->gameObject()->tag = "Untagged";
    auto* target = Object::New<RenderTexture>(8, 8, 0);
    offscreen->SetTargetTexture(target);
    offscreen->depth = 5;   // would draw over the screen camera if it drew to the screen
    StepFrame();
    EXPECT_EQ(target->pixelBuffer().at(0, 0), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(Frame().at(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Camera::main(), screen);
}

TEST_F(RenderTextureTest, ReadPixelsWithoutTargetReadsTheLastScreenFrame) {
    MakeCamera({0, 0, -10}, 5, {1, 0, 0, 1});
    StepFrame();
    Texture2D photo(2, 2);
    // No target is active, so the source is the screen. A frame has to be stepped first for there
    // to be something to read.
    ASSERT_TRUE(photo.ReadPixels({10, 10, 2, 2}, 0, 0));
    EXPECT_EQ(photo.GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
}

TEST_F(RenderTextureTest, TemporaryTargetsAreReusedAfterRelease) {
    RenderTexture* a = RenderTexture::GetTemporary(16, 8);
    RenderTexture* b = RenderTexture::GetTemporary(16, 8);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // Of the two 16x8 targets only a has been released, so a matching request must return it. The
    // 8x8 request that follows needs a target of another size.
    EXPECT_EQ(RenderTexture::GetTemporary(16, 8), a);
    EXPECT_NE(RenderTexture::GetTemporary(8, 8), a);
}

TEST_F(RenderTextureTest, BlitCopiesEvenUnreadableTexturesAndScales) {
    // An unreadable content texture is read by copying it through a render target.
    Texture2D source(2, 2);
    source.SetPixel32(0, 0, {10, 0, 0, 255});
    source.SetPixel32(1, 1, {0, 20, 0, 255});
    // The second argument gives up CPU access to the pixels, so both texels have to be written
    // before this call.
    source.Apply(false, true);
    RenderTexture* target = RenderTexture::GetTemporary(4, 4);
    RenderTexture::Blit(&source, target);
    RenderTexture::SetActive(target);
    Texture2D copy(4, 4);
    ASSERT_TRUE(copy.ReadPixels({0, 0, 4, 4}, 0, 0));
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(target);
    // Stretching 2x2 to 4x4 turns each texel into a 2x2 block: (1, 1) is still in the first texel,
    // and (3, 2) in the upper right one. The pixels were copied out before the temporary target
    // was released, as it may be reused after that.
    EXPECT_EQ(copy.GetPixel32(1, 1), (Color32{10, 0, 0, 255}));
    EXPECT_EQ(copy.GetPixel32(3, 2), (Color32{0, 20, 0, 255}));
}

} // namespace
} // namespace engine::test
