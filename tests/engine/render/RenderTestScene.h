#pragma once
// Helpers for render tests: a runtime with the render module on a small headless frame, and
// solid-colour sprites.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

class RenderTest : public EngineTest {
protected:
    // 200x100 frame; orthographic size 5 gives 10 pixels per unit.
    explicit RenderTest(int width = 200, int height = 100) {
        render = InstallRenderModule(engine.runtime(), std::make_unique<HeadlessBackend>(width, height, 1));
    }

    Camera* MakeCamera(Vector3 position = {0, 0, -10}, float size = 5, Color background = {0, 0, 0, 1}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(position);
        Camera* camera = go->AddComponent<Camera>();
        camera->orthographicSize = size;
        camera->backgroundColor = background;
        return camera;
    }

    // A 1x1-unit sprite of one colour (10 pixels at 10 pixels per unit).
    static Sprite* SolidSprite(Color32 colour, int pixels = 10) {
        auto* texture = Object::New<Texture2D>(pixels, pixels);
        texture->Fill(colour);
        texture->Apply();
        return Sprite::Create(texture, {0, 0, float(pixels), float(pixels)}, {0.5f, 0.5f}, float(pixels));
    }

    SpriteRenderer* MakeSprite(const char* name, Color32 colour, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->SetSprite(SolidSprite(colour));
        return renderer;
    }

    PixelBuffer Frame() {
        PixelBuffer frame;
        EXPECT_TRUE(render->CaptureFrame(frame));
        return frame;
    }

    RenderSystem* render = nullptr;
};

} // namespace engine::test
