#pragma once
// Small buttons of the painting scene that drive the canvas kit directly: undo and redo (only
// interactable while possible), open a page, leave to a named scene, and toggle full screen.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/kits/coloring/PageConfig.h"
#include "engine/ui/Button.h"

namespace Hestrovi::UI {

class UndoActiveButtonController : public engine::Behaviour {
public:
    engine::Ref<engine::coloring::ColoringCanvas> Canvas;
    engine::Ref<engine::Button> button;

    void Start() override;
    void Update() override;
};

class RedoActiveButtonController : public engine::Behaviour {
public:
    engine::Ref<engine::coloring::ColoringCanvas> Canvas;
    engine::Ref<engine::Button> button;

    void Start() override;
    void Update() override;
};

// Leaves by loading the scene directly: no loading screen, no scene-load callbacks.
class OpenSceneOnClickController : public engine::Behaviour {
public:
    std::string SceneName;

    void OnPointerClick(engine::PointerEventData& data) override;
    void Open();
};

class FullScreenButtonController : public engine::Behaviour {
public:
    void Start() override;
    void OnButtonClick();
};

class SetActivePageconfig : public engine::Behaviour {
public:
    engine::Ref<engine::coloring::ColoringCanvas> HestrovaCanvas;
    engine::coloring::PagePtr PageConfig;

    void OnPointerClick(engine::PointerEventData& data) override;
};

} // namespace Hestrovi::UI
