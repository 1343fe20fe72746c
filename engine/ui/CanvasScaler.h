#pragma once
// Sets the scale factor of a root screen-space canvas: constant, or from the screen size
// against a reference resolution.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f; // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, between mixes them logarithmically.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The factor for a screen of this size in pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
    // Writes the factor to the canvas on this object.
    void Handle();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
