/*
 * Adjusts the painting scene's panels and buttons to the screen's shape by comparing the camera's
 * width-to-height ratio with fixed limits. The two ApplyAspect methods take the ratio as a
 * parameter and leave the layout as it was below their limit; Awake and Start feed them the main
 * camera's value once. The split-screen controller is separate and sets its own camera's aspect
 * anew in each Update.
 */
#include "src/minigames/coloring/ScreenLayout.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "src/minigames/coloring/PaletteTools.h"

namespace Coloring::Scripts {

using Kind = TypeOfTools::ToolTypes;

void ResizingByAspectRation::Awake() {
    _camera = engine::Camera::main();
    if (engine::RectTransform* panel = paletteTools.get()) _verticalLayoutGroup = panel->GetComponent<engine::VerticalLayoutGroup>();
    if (engine::Camera* camera = _camera.get()) ApplyAspect(camera->aspect());
}

// Works in bands: up to 1.34 nothing changes, above 2.0 the widest values apply, and the range
// between gets the middle values. A 4:3 screen (1.333) is left alone, 16:9 (1.78) is in the middle
// band and 19.5:9 (2.17) in the widest.
void ResizingByAspectRation::ApplyAspect(float aspect) {
    if (aspect <= 1.34f) return;
    const bool widest = aspect > 2.0f;
    engine::RectTransform* tools = toolsPanel.get();
    engine::RectTransform* palette = paletteTools.get();
    if (tools) tools->SetOffsetMin({widest ? -735.0f : -585.0f, tools->offsetMin().y});
    if (palette) {
        // The right edge moves relative to where it is now, so a second call would move it again.
        // The left edge keeps its x, and both vertical offsets become 0.
        palette->SetOffsetMax({palette->offsetMax().x - (widest ? 150.0f : 60.0f), 0});
        palette->SetOffsetMin({palette->offsetMin().x, 0});
    }
    if (widest)
        if (engine::VerticalLayoutGroup* group = _verticalLayoutGroup.get()) group->SetSpacing(40);
    for (auto& ref : palettes) {
        engine::Transform* button = ref.get();
        if (!button) continue;
        button->SetLocalScale({1.5f, 1.5f, 0});
        auto* tool = button->GetComponent<PaletteTool>();
        auto* child = button->childCount() > 0 ? dynamic_cast<engine::RectTransform*>(button->GetChild(0)) : nullptr;
        // The scale above applies to each entry found, but the anchor changes need both a
        // PaletteTool and a first child that is a RectTransform.
        if (!tool || !child) continue;
        const engine::Vector2 size = child->sizeDelta();
        switch (tool->toolTypes) {
        case Kind::Brush: child->SetAnchorMin({size.x, size.y - (widest ? 0.3f : 0.1f)}); break;
        case Kind::Stickers:
            // Replaces the 1.5 scale set above with a slightly smaller one for stickers.
            button->SetLocalScale({1.4f, 1.4f, 0});
            child->SetAnchorMin({0, size.y + (widest ? 0.2f : 0.1f)});
            break;
        case Kind::Default: child->SetAnchorMin({-0.05f, size.y - (widest ? 0.1f : 0.0f)}); break;
        default: break;
        }
    }
    // A narrow band, above 1.99 and up to 2.0, that corrects the middle values. At exactly 2.0 the
    // tools' left offset goes from -585 to -635, and the palette's right edge moves 60 further,
    // 120 in all.
    if (!widest && aspect > 1.99f) {
        if (tools) tools->SetOffsetMin({-635.0f, tools->offsetMin().y});
        if (palette) palette->SetOffsetMax({palette->offsetMax().x - 60.0f, 0});
    }
}

void SystemToolController::Start() {
    if (engine::Camera* camera = engine::Camera::main()) ApplyAspect(camera->aspect());
}

// Below 1.4 the buttons stay where the scene put them, so a 4:3 screen keeps its own layout.
void SystemToolController::ApplyAspect(float aspect) {
    if (aspect < 1.4f) return;
    if (engine::RectTransform* save = saveButton.get()) {
        // Anchors and pivot all sit at the top left, so the position is measured from the parent's
        // corner to the button's own corner: {20, -20} means 20 to the right and 20 down.
        save->SetAnchorMin({0, 1});
        save->SetAnchorMax({0, 1});
        save->SetPivot({0, 1});
        save->SetAnchoredPosition(saveButtonPosition);
    }
    if (engine::RectTransform* photo = cameraButton.get()) {
        // The same scheme from the bottom left corner, where a positive y moves the button up.
        photo->SetAnchorMin({0, 0});
        photo->SetAnchorMax({0, 0});
        photo->SetPivot({0, 0});
        photo->SetAnchoredPosition(cameraButtonPosition);
    }
}

} // namespace Coloring::Scripts

namespace ColoringBook::Controllers {

void SplitScreenCameraAspectController::Start() { cam = GetComponent<engine::Camera>(); }

// Runs each frame, so the aspect follows a resized or rotated screen. A 1920 x 1080 screen gives
// 960 / 1080, about 0.89; a height of 0 is skipped to avoid dividing by it.
void SplitScreenCameraAspectController::Update() {
    if (engine::Camera* camera = cam.get(); camera && engine::Screen::height() > 0)
        camera->SetAspect(static_cast<float>(engine::Screen::width()) * 0.5f / static_cast<float>(engine::Screen::height()));
}

} // namespace ColoringBook::Controllers
