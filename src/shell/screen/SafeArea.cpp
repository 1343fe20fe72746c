/*
 * Refits panels when the safe area changes and lifts docked objects on very wide screens.
 */
#include "src/shell/screen/SafeArea.h"

#include "engine/core/Application.h"
#include "engine/render/Camera.h"

void UISafeAreaResizer::Update() {
    if (panels.empty()) return;
    const engine::Rect area = engine::Screen::safeArea();
    if (area == _lastSafeArea) return;
    ApplySafeArea(area);
}

void UISafeAreaResizer::ApplySafeArea(engine::Rect area) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A screen without size would divide by zero. The area is not stored then, so the next Update
    // tries again.
    if (w <= 0 || h <= 0) return;
    // On a screen 2000 high, an area from y 100 with height 1800 gives anchors 0.05 and 0.95.
    const engine::Vector2 anchorMin{area.x / w, area.y / h};
    const engine::Vector2 anchorMax{(area.x + area.width) / w, (area.y + area.height) / h};
    for (auto& ref : panels) {
        engine::RectTransform* panel = ref.get();
        if (!panel) continue;
        panel->SetAnchorMin(anchorMin);
        panel->SetAnchorMax(anchorMax);
    }
    _lastSafeArea = area;
}

void DockSafeArea::Start() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || cam->aspect() <= kWideAspect) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->SetAnchoredPosition({0, upY});
}
