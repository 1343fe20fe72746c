/*
 * Declares the tools as a small hierarchy over a shared type tag. TypeOfTools carries the tag,
 * PaletteTool adds the selection steps, and the derived tools override how their button takes its
 * look and, for patterns, what a selection writes. PaletteToolsController sits above them and
 * keeps one tool selected, while ScrollBarSelect uses the tag to match a tool to its palette list.
 */
#pragma once
// The column of tool buttons (brushes, the pattern tool, the sticker tool) and the switcher that
// slides the matching palette in. Choosing a tool writes its brush and scale into the line
// setting.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/Brush.h"
#include "engine/kits/coloring/LineConfig.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/minigames/coloring/PaintingSounds.h"

namespace Coloring::Scripts {

// Base of both the tool buttons and the palette lists: a list is shown when its toolTypes equals
// that of the chosen tool.
class TypeOfTools : public engine::Behaviour {
public:
    // Default stands for a tool without a palette: the panels stay at their start position and
    // brushes do not follow the picked colour.
    enum class ToolTypes { Brush = 0, Pencil = 1, Crayon = 2, Spray = 3, MagicStick = 4, Stickers = 5, Patterns = 6, Default = 7 };
    engine::Ref<engine::coloring::LineConfig> lineConfig;
    ToolTypes toolTypes = ToolTypes::Default;
};

class PaletteToolsController;

class PaletteTool : public TypeOfTools {
public:
    engine::coloring::Brush brush;
    engine::Ref<engine::GameObject> selectedObject;
    // The child's x while selected; its rest x, _startPosition, is read from the child in Start.
    float _endPosition = 0;
    // Set before Start, it makes a brush select itself. After that OnToggleChange keeps it up to
    // date.
    bool isSelected = false;
    float scale = 1.0f;
    Sounding player;
    // Overwritten with the list index by PaletteToolsController::Awake.
    int toolId = 0;
    int selectedPaintId = 0;
    engine::Ref<engine::RectTransform> _childObject;
    float _startPosition = 0;
    engine::Ref<PaletteToolsController> parent;

    void Awake() override;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;

    // The tap: nothing when already selected; otherwise steps 1-3 and the tap sound.
    void Tap();
    void OnToggleChange(bool isChanged);
    // Empty here for tools whose button shows no paint; called from Start.
    virtual void SetNativeColorOrTexture() {}

protected:
    // Brush and scale into the line setting, the brush name stored, the coordinator told.
    virtual void ApplySelection();
};

// Declared only by name, because Palettes.h includes this header and could not be included back.
class ColorOnSelect;
class SelectPatternOnClick;
class SelectStickerOnClick;

class BrushToolController : public PaletteTool {
public:
    engine::Ref<ColorOnSelect> colorOnSelect;
    // Every part listed here gets the same colour.
    std::vector<engine::Ref<engine::Image>> paletteObjectparts;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetNativeColorOrTexture() override;
    void ChangeColor();
};

class PatternToolController : public PaletteTool {
public:
    engine::Ref<SelectPatternOnClick> selectPattern;
    engine::Ref<engine::RawImage> paletteObjectparts;
    engine::Ref<engine::AudioClip> tapSound;

    void OnEnable() override;
    void OnDisable() override;
    void SetNativeColorOrTexture() override;
    void ChangeTexture();

protected:
    // Sets the line colour to white before the shared steps.
    void ApplySelection() override;
};

class StickerToolController : public PaletteTool {
public:
    engine::Ref<SelectStickerOnClick> selectedSticker;

    void SetNativeColorOrTexture() override;
};

// startPosition is where a panel waits and where its list is swapped out; endPosition is where it
// rests while a palette is shown.
struct AnimationPanel {
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 startPosition;
    engine::Vector2 endPosition;
};

class ScrollBarSelect : public engine::Behaviour {
public:
    std::vector<engine::Ref<TypeOfTools>> typeOfToolsPaint;
    std::vector<AnimationPanel> panel;
    // Length of one slide, so a full change of palette takes twice this.
    float _duration = 0.2f;
    engine::Tween _panelTween;

    void Start() override;
    void ScrollMovement(TypeOfTools::ToolTypes type);
};

class PaletteToolsController : public engine::Behaviour {
public:
    engine::Ref<ScrollBarSelect> scrollBar;
    // The order gives the tools their ids, so it must not change once Awake has run.
    std::vector<engine::Ref<PaletteTool>> tools;

    void Awake() override;
    void ShowCurrentTool(int id, TypeOfTools::ToolTypes kind);
};

} // namespace Coloring::Scripts
