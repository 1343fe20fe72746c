#pragma once
// Base of the interactive controls: interactable flag (and canvas groups that forbid
// interaction), selection by the event system, and a colour-tint transition of its target
// graphic for the normal, highlighted, pressed, selected and disabled states.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
        Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };

    Selectable() = default;
    Selectable(const Selectable& other) = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    // Interactable, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsPressed() const;
    bool IsHighlighted() const;

    // Makes this the event system's selected object.
    void Select();
    // The event system tells the selected and deselected object.
    virtual void OnSelect();
    virtual void OnDeselect();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    SelectionState currentSelectionState() const;
    void EvaluateAndTransition(bool instant = false);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

} // namespace engine
