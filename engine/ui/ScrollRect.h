#pragma once
// The standard drag scroll view: a content rectangle dragged through a view rectangle (the
// viewport, or this object's own rectangle), horizontally and/or vertically.
//
// Movement past the content's edges is free (Unrestricted), rubber-banded and sprung back
// (Elastic) or stopped (Clamped). While dragged past an edge by d, the overshoot shows as
// (1 − 1/(|d|·0.55/view + 1))·view·sign(d). Released past an edge in the elastic mode, the
// content springs back by critically damped smoothing with smooth time `elasticity`; released
// inside, with inertia, the velocity is multiplied by decelerationRate^dt each frame and zeroed
// below 1. While dragged, velocity = lerp(velocity, Δposition/dt, 10·dt). The normalized
// position per axis is (view min − content min)/(content size − view size), 0 when the content
// fits. The per-frame step runs after every LateUpdate, on unscaled time.
//
// Derived views may override the virtual steps below; overrides of OnEnable/OnDisable and the
// drag callbacks should call these.

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    ~ScrollRect() override;

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    // The viewport, or this object's own rectangle.
    RectTransform* viewRect() const;

    // Whether the axis scrolls now (derived views may switch an axis off).
    virtual bool horizontal() const { return m_Horizontal; }
    virtual bool vertical() const { return m_Vertical; }
    void SetHorizontal(bool value) { m_Horizontal = value; }
    void SetVertical(bool value) { m_Vertical = value; }

    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    CallbackList<Vector2> onValueChanged;

    Scrollbar* horizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* verticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = {}; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    bool isDragging() const { return m_Dragging; }
    // Moves the content by `delta` as if it had always stood there: a running drag and the
    // velocity carry on from the new place (endless lists move their pages with it).
    void ShiftContent(Vector2 delta);

    // Active and with content.
    virtual bool IsActive() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

    // The per-frame step (the ui system calls it after LateUpdate for every enabled view).
    virtual void LateStep();
    // Runs LateStep on every enabled scroll view, in the order they were enabled.
    static void StepAll();

protected:
    // Moves the content (only along scrolling axes) and refreshes the bounds.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // View and content bounds in the view's space; a content smaller than the view counts as
    // the view's size (placed by its pivot).
    virtual void UpdateBounds();
    virtual void SetNormalizedPositionOnAxis(float value, int axis);
    // What to add to the content position (moved by `delta`) to bring it back inside.
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt();
    Bounds GetContentBounds() const;
    static float RubberDelta(float overStretching, float viewSize);
    // One axis of the motion after a release: the elastic pull back over `offset` (an offset of
    // at most `snapWithin` is closed at once), else inertia, else none. Updates the axis's
    // velocity and returns its new position.
    float ReleaseStep(int axis, float position, float offset, float dt, float snapWithin = 0);

    bool m_Horizontal = true;
    bool m_Vertical = true;
    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    Ref<Scrollbar> m_HorizontalScrollbar;
    Ref<Scrollbar> m_VerticalScrollbar;

    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    Bounds m_ContentBounds, m_ViewBounds, m_PrevContentBounds, m_PrevViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PrevPosition;

private:
    void BindScrollbar(Scrollbar* scrollbar, int axis, bool bind);
};

} // namespace engine
