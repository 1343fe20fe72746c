/*
 * Keeps UI elements in place on screens of unusual shape. UISafeAreaResizer compares the safe area
 * with the last one applied in each Update and moves the panels' anchors when it differs;
 * ButtonPosition decides once, in Start, from the main camera's aspect.
 */
#include "src/shapes/helpers/LayoutFitters.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Game::Shapes {

void UISafeAreaResizer::Update() {
    if (panels.empty()) return;
    const engine::Rect area = engine::Screen::safeArea();
    if (area == _lastSafeArea) return;
    ApplySafeArea(area);
}

void UISafeAreaResizer::ApplySafeArea(engine::Rect theArea) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Leaves before _lastSafeArea is stored, so the next Update tries again once the screen has a
    // size.
    if (width <= 0 || height <= 0) return;
    // Anchors are fractions of the screen: on 1000 x 2000, an area at (0, 100) sized 1000 x 1800
    // gives (0, 0.05) and (1, 0.95).
    ApplyAnchorsToPanels({theArea.x / width, theArea.y / height},
                         {(theArea.x + theArea.width) / width, (theArea.y + theArea.height) / height});
    _lastSafeArea = theArea;
}

void UISafeAreaResizer::ApplyAnchorsToPanels(engine::Vector2 theAnchorMin, engine::Vector2 theAnchorMax) {
    for (const auto& panel : panels) {
        if (!panel) continue;
        panel->SetAnchorMin(theAnchorMin);
        panel->SetAnchorMax(theAnchorMax);
    }
}

void ButtonPosition::Start() {
    if (engine::Camera* camera = engine::Camera::main()) Apply(camera->aspect());
}

void ButtonPosition::Apply(float theAspect) {
    if (theAspect < WideAspect) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    rect->SetAnchoredPosition(rectPositionButton);
    rect->SetSizeDelta(imageSize);
}

} // namespace Game::Shapes
