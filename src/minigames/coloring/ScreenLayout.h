#pragma once
// The painting scene's fit to wide screens (once, at creation), the photo and save buttons moved
// to the left corners, and a camera kept at half-width aspect for split-screen views.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Coloring::Scripts {

class ResizingByAspectRation : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> toolsPanel;
    engine::Ref<engine::RectTransform> paletteTools;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::Transform>> palettes;
    engine::Ref<engine::VerticalLayoutGroup> _verticalLayoutGroup;

    void Awake() override;
    // The changes for a camera aspect (width / height).
    void ApplyAspect(float aspect);
};

class SystemToolController : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> cameraButton;
    engine::Ref<engine::RectTransform> saveButton;
    engine::Vector2 cameraButtonPosition;
    engine::Vector2 saveButtonPosition;

    void Start() override;
    void ApplyAspect(float aspect);
};

} // namespace Coloring::Scripts

namespace ColoringBook::Controllers {

class SplitScreenCameraAspectController : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;
};

} // namespace ColoringBook::Controllers
