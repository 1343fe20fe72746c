/*
 * Checks how SetCameraViewPortVertices moves the track camera after the car and passes the
 * backdrop's corners to the shaders. The corners come from the backdrop's sprite and are known
 * before there is a car; following starts once one exists. From then on the camera's x is limited
 * by the corners, and their viewport positions are published as global shader vectors.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/SetCameraViewPortVertices.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

class TrackCameraTest : public CarsTest {
protected:
    engine::Camera* MakeTrackCamera() {
        engine::GameObject* go = engine::GameObject::Create("TrackCamera");
        go->transform()->SetPosition({0, 2, -10});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        return camera;
    }
    // The object is inactive until _camera is set, so the component starts with its camera and, if
    // asked for, its sprite.
    race::SetCameraViewPortVertices* MakeBackdrop(engine::Camera* camera, bool withSprite) {
        engine::GameObject* go = engine::GameObject::Create("Backdrop");
        go->SetActive(false);
        go->transform()->SetPosition({0, 2, 5});
        if (withSprite) {
            // At 100 pixels per unit the sprite is 20 by 4 units with its pivot in the centre.
            // Placed at (0, 2) it spans x -10 to 10 and y 0 to 4, which are the corners the tests
            // expect.
            auto* texture = engine::Object::New<engine::Texture2D>(2000, 400);
            go->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create(texture, {0, 0, 2000, 400}, {0.5f, 0.5f}, 100));
        }
        auto* vertices = go->AddComponent<race::SetCameraViewPortVertices>();
        vertices->_camera = camera;
        go->SetActive(true);
        return vertices;
    }
};

TEST_F(TrackCameraTest, TheCameraFollowsTheCarWithinTheSpriteAndPublishesItsCorners) {
    engine::Camera* camera = MakeTrackCamera();
    race::SetCameraViewPortVertices* vertices = MakeBackdrop(camera, true);
    StepFrame();
    EXPECT_FALSE(vertices->isInitialized) << "no car yet";
    EXPECT_FLOAT_EQ(vertices->upLeft.x, -10);
    EXPECT_FLOAT_EQ(vertices->upRight.x, 10);
    EXPECT_FLOAT_EQ(vertices->upLeft.y, 4);
    EXPECT_FLOAT_EQ(vertices->bottomLeft.y, 0);
    engine::GameObject* car = MakeCar({4, 0}, false);
    StepFrames(2);
    ASSERT_TRUE(vertices->isInitialized);
    struct Case {
        float carX, cameraX;
    };
    // A car at 4 is followed exactly, while -30 and 25 are held at the sprite edges -10 and 10.
    // The limit applies to the camera's centre, not to the edge of its view. Its height stays 2
    // although the car is at 1.
    for (const Case c : {Case{4, 4}, Case{-30, -10}, Case{25, 10}}) {
        car->transform()->SetPosition({c.carX, 1, 0});
        StepFrame();
        EXPECT_NEAR(camera->transform()->position().x, c.cameraX, 1e-4f) << c.carX;
        EXPECT_NEAR(camera->transform()->position().y, 2, 1e-4f);
    }
    // The camera stands at x 10 over the right edge: the upper right corner sits in the middle
    // of the view, the upper left one a whole sprite width to its left.
    const engine::Vector4 up = engine::Shader::GetGlobalVector("_UP");
    // Each vector packs two corners in viewport coordinates: _UP holds the upper left in x and y
    // and the upper right in z and w, and _BT holds the lower corners in the same order.
    const engine::Vector4 bt = engine::Shader::GetGlobalVector("_BT");
    const engine::Vector3 ul = camera->WorldToViewportPoint({-10, 4, 5});
    const engine::Vector3 br = camera->WorldToViewportPoint({10, 0, 5});
    EXPECT_NEAR(up.z, 0.5f, 1e-4f);
    EXPECT_NEAR(up.x, ul.x, 1e-4f);
    EXPECT_NEAR(up.y, ul.y, 1e-4f);
    EXPECT_NEAR(bt.z, br.x, 1e-4f);
    EXPECT_NEAR(bt.w, br.y, 1e-4f);
    EXPECT_NEAR(bt.x, ul.x, 1e-4f) << "lower left shares the left edge";
}

// Without a sprite all corners are zero, so the limits are 0 on both sides and the camera stays at
// x 0 even though the car is at 4. What gets published is then the world origin seen through the
// camera.
TEST_F(TrackCameraTest, WithoutASpriteTheCornersStayAtTheOrigin) {
    engine::Camera* camera = MakeTrackCamera();
    MakeBackdrop(camera, false);
    MakeCar({4, 0}, false);
    StepFrames(3);
    EXPECT_NEAR(camera->transform()->position().x, 0, 1e-4f);
    const engine::Vector3 origin = camera->WorldToViewportPoint({0, 0, 0});
    const engine::Vector4 up = engine::Shader::GetGlobalVector("_UP");
    EXPECT_NEAR(up.x, origin.x, 1e-4f);
    EXPECT_NEAR(up.w, origin.y, 1e-4f);
}

} // namespace
} // namespace cars::test
