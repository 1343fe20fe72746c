#pragma once
// Fitting UI to the device's screen: panels anchored to the screen's safe area, and objects
// docked higher on very wide screens.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class UISafeAreaResizer : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> panels;
    bool emulateIPhoneX = false; // not read
    engine::Rect _lastSafeArea{0, 0, 0, 0};

    void Update() override;
    // Anchors every panel to `area` (pixels) as fractions of the screen.
    void ApplySafeArea(engine::Rect area);
};

class DockSafeArea : public engine::Behaviour {
public:
    float upY = 0; // the anchored y used on very wide screens
    static constexpr float kWideAspect = 2.15f;

    void Start() override;
};
