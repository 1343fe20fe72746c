#pragma once
// Layout fitters for screens of unusual shape: panels kept inside the safe area, and an element
// moved and resized on very wide screens.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Game::Shapes {

class UISafeAreaResizer : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> panels;

    void Update() override;
    void ApplySafeArea(engine::Rect theArea);
    void ApplyAnchorsToPanels(engine::Vector2 theAnchorMin, engine::Vector2 theAnchorMax);

private:
    engine::Rect _lastSafeArea{0, 0, 0, 0};
};

class ButtonPosition : public engine::Behaviour {
public:
    static constexpr float WideAspect = 2.15f;

    engine::Vector2 rectPositionButton{215, -150};
    engine::Vector2 imageSize{183, 188};

    void Start() override;
    // Moves and sizes the element when the aspect (width / height) is wide enough.
    void Apply(float theAspect);
};

} // namespace Game::Shapes
