/*
 * Carries a tool choice from the tap to the line setting, the buttons and the sliding palette. Tap
 * calls ApplySelection, which fills the line setting and then calls ShowCurrentTool on the parent
 * controller; that starts the palette switch and toggles every tool, and only there does
 * isSelected change. Brush and pattern tools also listen to their palette list while enabled, so
 * that their button shows the paint last picked. The ids given out in
 * PaletteToolsController::Awake must be in place before a tool is chosen.
 */
#include "src/minigames/coloring/PaletteTools.h"

#include "engine/core/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/coloring/ColoringTweens.h"
#include "src/minigames/coloring/Palettes.h"
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

// The first child is the part that slides out on selection. The controller is looked for on the
// direct parent only; without it a tap still writes the line setting, but no tool is toggled.
void PaletteTool::Awake() {
    if (transform()->childCount() > 0) _childObject = dynamic_cast<engine::RectTransform*>(transform()->GetChild(0));
    if (engine::Transform* up = transform()->parent()) parent = up->GetComponent<PaletteToolsController>();
}

void PaletteTool::Start() {
    if (engine::RectTransform* child = _childObject.get()) _startPosition = child->anchoredPosition().x;
    SetNativeColorOrTexture();
}

void PaletteTool::OnPointerClick(engine::PointerEventData&) { Tap(); }

void PaletteTool::Tap() {
    if (isSelected) return;
    ApplySelection();
    if (SoundController* sounds = SoundController::instance.get()) sounds->OnDefaultTapSound();
}

// The line setting is filled before the coordinator is told, so whatever reacts to the switch
// finds the new brush there. The id picks the button to mark, the type picks the palette to show.
void PaletteTool::ApplySelection() {
    if (engine::coloring::LineConfig* line = lineConfig.get()) {
        line->brush = brush;
        line->scale = scale;
        // Written for each line setting; nothing reads it back.
        engine::StoredSettings::SetString(line->lineName, brush.name);
        engine::StoredSettings::Save();
    }
    if (PaletteToolsController* coordinator = parent.get()) coordinator->ShowCurrentTool(toolId, toolTypes);
}

// Runs on every tool at each choice. Only the chosen one hands over its sound, otherwise a tool
// later in the list would overwrite it.
void PaletteTool::OnToggleChange(bool isChanged) {
    if (isChanged) player.ChangeToMySound();
    if (engine::RectTransform* child = _childObject.get()) TweenAnchoredX(child, isChanged ? _endPosition : _startPosition, 0.3f);
    if (engine::GameObject* mark = selectedObject.get()) mark->SetActive(isChanged);
    isSelected = isChanged;
}

void BrushToolController::Start() {
    // The base Start comes first: it reads the child's rest position, which the selection below
    // starts to change.
    PaletteTool::Start();
    // Only brushes select themselves at start, and without a sound.
    if (isSelected) ApplySelection();
}

// Shows the list's starting paint before anything has been picked. Tools of type Default keep
// their own look, and an id outside the list gives no entry and leaves the colours alone.
void BrushToolController::SetNativeColorOrTexture() {
    if (toolTypes == ToolTypes::Default) return;
    ColorOnSelect* list = colorOnSelect.get();
    if (!list || !list->paintingObjectsContainer) return;
    selectedPaintId = list->paintingObjectsContainer->freeObjectId;
    if (BrushColorToggleController* entry = list->Entry(selectedPaintId))
        for (auto& part : paletteObjectparts)
            if (engine::Image* image = part.get()) image->SetColor(entry->Color);
}

void BrushToolController::OnEnable() {
    if (toolTypes == ToolTypes::Default) return;
    if (ColorOnSelect* list = colorOnSelect.get()) list->onChangePaints.AddListener(this, &BrushToolController::ChangeColor);
}

void BrushToolController::OnDisable() {
    if (ColorOnSelect* list = colorOnSelect.get()) list->onChangePaints.RemoveListener(this, &BrushToolController::ChangeColor);
}

// Can read the line setting because the list toggles its entries before it calls the listeners,
// and the selected entry has by then written its colour.
void BrushToolController::ChangeColor() {
    engine::coloring::LineConfig* line = lineConfig.get();
    if (!line) return;
    for (auto& part : paletteObjectparts)
        if (engine::Image* image = part.get()) image->SetColor(line->color);
}

void PatternToolController::ApplySelection() {
    // Without this the line would keep the colour last written to it, such as that of a brush.
    if (engine::coloring::LineConfig* line = lineConfig.get()) line->color = engine::Color::white();
    PaletteTool::ApplySelection();
}

void PatternToolController::SetNativeColorOrTexture() {
    SelectPatternOnClick* list = selectPattern.get();
    if (!list || !list->paintingObjectsContainer) return;
    selectedPaintId = list->paintingObjectsContainer->freeObjectId;
    if (auto* entry = list->Entry(selectedPaintId))
        if (engine::RawImage* image = paletteObjectparts.get()) image->SetTexture(entry->Texture.get());
}

void PatternToolController::OnEnable() {
    if (SelectPatternOnClick* list = selectPattern.get())
        list->onChangePaints.AddListener(this, &PatternToolController::ChangeTexture);
}

void PatternToolController::OnDisable() {
    if (SelectPatternOnClick* list = selectPattern.get())
        list->onChangePaints.RemoveListener(this, &PatternToolController::ChangeTexture);
}

// Later picks are taken from the line setting, whereas SetNativeColorOrTexture takes the first
// texture from the list entry.
void PatternToolController::ChangeTexture() {
    engine::coloring::LineConfig* line = lineConfig.get();
    if (engine::RawImage* image = paletteObjectparts.get(); image && line) image->SetTexture(line->texture.get());
}

void StickerToolController::SetNativeColorOrTexture() {
    SelectStickerOnClick* list = selectedSticker.get();
    if (list && list->paintingObjectsContainer) selectedPaintId = list->paintingObjectsContainer->freeObjectId;
}

void ScrollBarSelect::Start() {
    for (AnimationPanel& p : panel)
        if (engine::RectTransform* rect = p.rectTransform.get()) rect->SetAnchoredPosition(p.startPosition);
}

// Slides each panel to its start position, swaps the lists on the way and slides it out again.
// With a duration of 0.2 the swap comes at 0.1, the panel reaches the start at 0.2 and the end at
// 0.4. For Default the second slide is left out, so the panel stays at its start.
void ScrollBarSelect::ScrollMovement(TypeOfTools::ToolTypes type) {
    // Drops the swap of an earlier choice, which would briefly show the wrong list.
    _panelTween.Kill();
    engine::Ref<ScrollBarSelect> self(this);
    _panelTween = engine::tween::DelayedCall(_duration * 0.5f, [self, type] {
        ScrollBarSelect* s = self.get();
        if (!s) return;
        for (auto& ref : s->typeOfToolsPaint)
            if (TypeOfTools* list = ref.get()) list->gameObject()->SetActive(list->toolTypes == type);
    });
    for (AnimationPanel& p : panel) {
        engine::RectTransform* rect = p.rectTransform.get();
        if (!rect) continue;
        // Two slides on one rect would both write its position.
        engine::tween::KillTweensOf(rect);
        const engine::Vector2 end = p.endPosition;
        const float duration = _duration;
        engine::Ref<engine::RectTransform> rectRef(rect);
        TweenAnchoredPosition(rect, p.startPosition, _duration).OnComplete([rectRef, end, duration, type] {
            if (engine::RectTransform* r = rectRef.get(); r && type != TypeOfTools::ToolTypes::Default)
                TweenAnchoredPosition(r, end, duration);
        });
    }
}

// An id is the tool's index in the list, empty slots included, because ShowCurrentTool compares it
// with that index. A tool left out of the list would keep id 0 and mark the first tool instead of
// itself.
void PaletteToolsController::Awake() {
    for (int i = 0; i < static_cast<int>(tools.size()); ++i)
        if (PaletteTool* tool = tools[static_cast<size_t>(i)].get()) tool->toolId = i;
}

void PaletteToolsController::ShowCurrentTool(int id, TypeOfTools::ToolTypes kind) {
    if (ScrollBarSelect* bar = scrollBar.get()) bar->ScrollMovement(kind);
    for (int i = 0; i < static_cast<int>(tools.size()); ++i)
        if (PaletteTool* tool = tools[static_cast<size_t>(i)].get()) tool->OnToggleChange(i == id);
}

} // namespace Coloring::Scripts
