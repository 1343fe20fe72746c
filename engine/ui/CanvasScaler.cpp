/*
 * Works out how many pixels a canvas unit covers and writes that to the root canvas on the same
 * object. Enabling applies the factor at once, and disabling puts it back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    Vector2 ref = referenceResolution;
    // An empty screen or reference would break the divisions and logarithms below.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Mixing in log space makes a half match of 2× wider and 2× taller the same factor.
        float logWidth = std::log2(screen.x / ref.x);
        float logHeight = std::log2(screen.y / ref.y);
        float t = Mathf::Clamp01(matchWidthOrHeight);
        // With an 800 by 600 reference and a 1600 by 600 screen the logs are 1 and 0, so t = 0.5
        // gives 2^0.5, about 1.41.
        return std::pow(2.0f, logWidth + (logHeight - logWidth) * t);
    }
    // On that same screen Expand gives 1, so the whole reference area fits, and Shrink gives 2.
    case ScreenMatchMode::Expand: return std::min(screen.x / ref.x, screen.y / ref.y);
    case ScreenMatchMode::Shrink: return std::max(screen.x / ref.x, screen.y / ref.y);
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) return;
    float factor = ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    canvas->SetScaleFactor(factor);
}

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) canvas->SetScaleFactor(1.0f);
}

} // namespace engine
