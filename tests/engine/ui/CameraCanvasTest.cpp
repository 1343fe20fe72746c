/*
 * Checks that a canvas drawn through a camera keeps canvas units equal to screen pixels, both for
 * where graphics appear and for where presses and drags land. The fixture puts the camera at (3,
 * 2, -10) with the canvas plane 5 in front of it, and the expected corners, projected points and
 * scroll distances follow from that setup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// A screen-space camera canvas maps canvas pixels onto the camera's view, so UI placed in
// canvas units shows, and is hit, at the same screen pixels as on an overlay.
class CameraCanvasTest : public UiTest {
protected:
    CameraCanvasTest() {
        // The recorders write to one shared log, so entries left by an earlier test would break
        // the exact ElementsAre checks.
        EventLog().clear();
        MakeEventSystem();
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({3, 2, -10});
        camera = go->AddComponent<Camera>();
        canvas = MakeCanvas();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 5;
        canvas->SetWorldCamera(camera);
    }
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CameraCanvasTest, CanvasFillsTheCameraViewAtThePlaneDistance) {
    Vector3 corners[4];
    canvas->rectTransform()->GetWorldCorners(corners);
    // The plane lies at z = -10 + 5 = -5. Half the view there is 5 high and 5 * 800 / 600 = 6.67
    // wide, so the bottom left corner is at (-3.67, -3).
    EXPECT_NEAR(corners[0].x, 3 - 5 * 800.0f / 600, 1e-3f);
    EXPECT_NEAR(corners[0].y, 2 - 5, 1e-3f);
    EXPECT_NEAR(corners[2].y, 2 + 5, 1e-3f);
    EXPECT_NEAR(corners[0].z, -5, 1e-3f);
    EXPECT_EQ(canvas->eventCamera(), camera);

    Image* image = MakeImage("Image", canvas->transform(), {100, 150}, {40, 40});
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, image->transform()->position());
    EXPECT_NEAR(screen.x, 100, 1e-2f);
    EXPECT_NEAR(screen.y, 150, 1e-2f);
}

TEST_F(CameraCanvasTest, PointerHitsAndDragsThroughTheCamera) {
    Image* image = MakeImage("Target", canvas->transform(), {100, 150}, {40, 40});
    image->gameObject()->AddComponent<ClickRecorder>();
    Press({110, 160});
    Release({110, 160});
    // The image spans x 80 to 120, so this press misses it and must log nothing.
    Press({200, 150});
    Release({200, 150});
    EXPECT_THAT(EventLog(), ElementsAre("Target:down", "Target:up", "Target:click"));

    // A scroll view dragged through the camera moves its content by canvas units = pixels.
    Image* view = MakeImage("View", canvas->transform(), {400, 300}, {200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 1000}, {0.5f, 1});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    Press({400, 300});
    Move({400, 320});
    // The move to 320 only starts the drag. The content is measured from there: 360 - 320 = 40,
    // not the 60 since the press.
    Move({400, 360});
    EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-2f);
    Release({400, 360});
}

} // namespace
} // namespace engine::test
