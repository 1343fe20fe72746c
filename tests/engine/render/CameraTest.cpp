/*
 * Checks how camera points convert between world, screen and viewport, first on the bare
 * projection, then through a Camera in a scene, and last against rendered pixels. In all three, z
 * is the distance in front of the camera, and the origin is the lower left corner. The scene tests
 * share a 200 by 100 screen, where an orthographic size of 5 shows 20 by 10 units at 10 pixels
 * each. Pixel checks need a stepped frame before the picture is read.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraProjection, ScreenAndWorldConvertBothWaysAtSeveralAspects) {
    struct Case {
        float width, height, size;
        Vector3 cameraPosition;
        Vector3 world;
        Vector3 screen;   // expected, z = distance in front of the camera
    };
    // Pixels per unit are height / (2 * size). In the third case that is 768 / 8 = 96; the point
    // lies 5.3333 left of the camera and 4 above it, so x = 512 - 512 = 0 and y = 384 + 384 = 768.
    const Case cases[] = {
        // 16:9, size 5: 72 pixels per unit, centre (640, 360).
        {1280, 720, 5, {0, 0, -10}, {1, 2, 0}, {640 + 72, 360 + 144, 10}},
        // 4:3 with a moved camera.
        {1024, 768, 4, {3, -1, -10}, {3, -1, 5}, {512, 384, 15}},
        {1024, 768, 4, {3, -1, -10}, {-2.3333333f, 3, 0}, {0, 768, 10}},
        // Portrait 9:16: the height still spans 2 * size.
        {720, 1280, 8, {0, 0, -10}, {-4.5f, -8, 0}, {0, 0, 10}},
        // Square.
        {500, 500, 1, {0, 0, -1}, {0.5f, -0.5f, 0}, {375, 125, 1}},
    };
    for (const Case& c : cases) {
        // The 60 is the field of view, which has no effect here because the projection is
        // orthographic.
        const CameraProjection p(c.cameraPosition, Quaternion::identity(), true, c.size, 60, c.width / c.height,
                                 {0, 0, c.width, c.height});
        ExpectNear(p.WorldToScreen(c.world), c.screen);
        // The way back starts from the expected screen point, not the computed one, so matching
        // errors in the two conversions cannot cancel out.
        ExpectNear(p.ScreenToWorld(c.screen), c.world);
        const Vector3 viewport = p.WorldToViewport(c.world);
        EXPECT_NEAR(viewport.x, c.screen.x / c.width, 1e-4f);
        EXPECT_NEAR(viewport.y, c.screen.y / c.height, 1e-4f);
    }
}

TEST(CameraProjection, PerspectiveScreenPointAtADepthAndRays) {
    const CameraProjection p({0, 0, -10}, Quaternion::identity(), false, 5, 90, 2.0f, {0, 0, 200, 100});
    // 90 degrees: at depth 10 the half height is 10, the half width 20.
    ExpectNear(p.ScreenToWorld({200, 100, 10}), {20, 10, 0});
    ExpectNear(p.WorldToScreen({20, 10, 0}), {200, 100, 10});
    const Ray ray = p.ViewportToRay({1, 1, 0}, 0.3f);
    // Viewport (1, 1) is the top right corner. One unit ahead the half height is tan 45 = 1 and
    // the aspect of 2 makes the half width 2, hence (2, 1, 1) before normalizing.
    ExpectNear(ray.direction, Vector3(2, 1, 1).normalized());
    // The 0.3 is measured along the camera's forward, not along the slanted ray: at that depth the
    // corner is at (0.6, 0.3), and z is -10 + 0.3.
    ExpectNear(ray.origin, {0.6f, 0.3f, -9.7f});
}

class CameraTest : public RenderTest {};

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* untagged = GameObject::Create("Other");
    untagged->AddComponent<Camera>();
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    // The untagged camera was created before both of these and must still be passed over.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);   // creation order, not enabling order
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Object::DestroyImmediate(second->gameObject());
    // One tagged camera is inactive and the other destroyed. The untagged one is still enabled but
    // does not stand in for them.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ConversionsFollowTheScreenAndTheCameraTransform) {
    Camera* camera = MakeCamera({2, 1, -10});
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_EQ(camera->pixelHeight(), 100);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // The plane z = 0 lies 10 in front of the camera.
    ExpectNear(camera->ScreenToWorldPoint({100, 50, 10}), {2, 1, 0});
    // A depth of 0 gives a point in the camera's own plane, so z stays -10.
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {-8, -4, -10});
    ExpectNear(camera->WorldToScreenPoint({3, 1.5f, 0}), {110, 55, 10});
    ExpectNear(camera->WorldToViewportPoint({12, 6, 0}), {1, 1, 10});
    const Ray ray = camera->ScreenPointToRay({150, 25, 0});
    ExpectNear(ray.direction, {0, 0, 1});
    // Pixel (150, 25) is 50 right of the centre and 25 below it, which is 5 and 2.5 units: (2 + 5,
    // 1 - 2.5). The ray starts on the near plane, 0.3 ahead of the camera.
    ExpectNear(ray.origin, {7, -1.5f, -9.7f});

    camera->rect = {0.5f, 0, 0.5f, 1};   // right half of the screen
    EXPECT_EQ(camera->pixelWidth(), 100);
    // The camera's own position maps to the middle of its rect: 100 pixels of offset plus half of
    // the remaining 100.
    ExpectNear(camera->WorldToScreenPoint({2, 1, 0}), {150, 50, 10});
    camera->SetAspect(4.0f / 3.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 4.0f / 3.0f);
}

// Viewport, screen and world points of one camera agree both ways, for the whole screen and
// for a camera drawing into its right half.
TEST_F(CameraTest, ViewportScreenAndWorldPointsAgree) {
    struct Case {
        Rect rect;
        Vector3 viewport, screen, world; // the same point three ways (z: distance in front)
    };
    // The third case has a depth of 4, so its world z is -10 + 4 = -6, while x and y are those of
    // any other depth because the view is orthographic.
    const Case cases[] = {
        {{0, 0, 1, 1}, {0.5f, 0.5f, 10}, {100, 50, 10}, {2, 1, 0}},
        {{0, 0, 1, 1}, {0, 0, 10}, {0, 0, 10}, {-8, -4, 0}},
        {{0, 0, 1, 1}, {1, 1, 4}, {200, 100, 4}, {12, 6, -6}},
        {{0, 0, 1, 1}, {0.25f, 0.75f, 10}, {50, 75, 10}, {-3, 3.5f, 0}},
        // Right half: 100 x 100 pixels, so an aspect of 1.
        {{0.5f, 0, 0.5f, 1}, {0, 0, 10}, {100, 0, 10}, {-3, -4, 0}},
        {{0.5f, 0, 0.5f, 1}, {1, 1, 10}, {200, 100, 10}, {7, 6, 0}},
        {{0.5f, 0, 0.5f, 1}, {0.5f, 0.5f, 10}, {150, 50, 10}, {2, 1, 0}},
    };
    Camera* camera = MakeCamera({2, 1, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << " " << c.viewport.x << "," << c.viewport.y);
        // No frame is stepped between the cases, so the conversions must pick up the new rect as
        // soon as it is set.
        camera->rect = c.rect;
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.screen);
        ExpectNear(camera->ScreenToViewportPoint(c.screen), c.viewport);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        // Orthographic rays start on the near plane and look along the camera's forward.
        const Ray ray = camera->ViewportPointToRay(c.viewport);
        ExpectNear(ray.direction, {0, 0, 1});
        ExpectNear(ray.origin, {c.world.x, c.world.y, -10 + camera->nearClipPlane});
    }
}

TEST_F(CameraTest, ASetAspectHoldsUntilReset) {
    Camera* camera = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    // With a square aspect the world spans 10 units across, not 20.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {5, 5, 0});
    camera->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f) << "the pixel rect no longer decides";
    // The aspect reads 1 both before and after this call, first because it was set and then
    // because the half screen is 100 by 100. Only the return to the full rect shows that it
    // follows the pixels again.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f) << "the half screen is square";
    camera->rect = {0, 0, 1, 1};
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {10, 5, 0});
}

TEST_F(CameraTest, BackgroundFillsTheViewportAndSpritesLandWhereConversionSaysTheyAre) {
    Camera* camera = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    MakeSprite("Red", {255, 0, 0, 255}, {3, -2, 0});
    StepFrame();
    const PixelBuffer frame = Frame();
    // This comes to pixel (130, 30). The sprite covers 5 pixels to each side of it, so an offset
    // of 4 is still red and one of 6 is background.
    const Vector3 centre = camera->WorldToScreenPoint({3, -2, 0});
    EXPECT_EQ(frame.at(int(centre.x), int(centre.y)), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.at(int(centre.x) + 6, int(centre.y)), (Color32{0, 0, 255, 255}));   // 1 unit = 10 px wide
    EXPECT_EQ(frame.at(int(centre.x) - 4, int(centre.y) + 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.at(5, 95), (Color32{0, 0, 255, 255}));
}

TEST_F(CameraTest, PerspectiveCameraDoesNotDrawWhatIsBehindIt) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->orthographic = false;
    camera->fieldOfView = 60;
    MakeSprite("InFront", {255, 0, 0, 255}, {0, 0, 0});
    SpriteRenderer* behind = MakeSprite("Behind", {0, 255, 0, 255}, {0, 0, -12});
    // The sprite is 2 units behind the camera. At 30 times its size it would reach the corner
    // checked below if its points were projected through the camera to the front.
    behind->transform()->SetLocalScale({30, 30, 1});
    StepFrame();
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.at(100, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(frame.at(5, 5), (Color32{0, 0, 0, 255}));
}

} // namespace
} // namespace engine::test
