/*
 * Moves a content rectangle within a view in response to drags, the wheel, scrollbars and a
 * per-frame step. The handlers set the content's anchored position; the step applies spring or
 * inertia while no drag runs, measures velocity while one does, and tells scrollbars and listeners
 * when position or bounds differ from the last recorded ones. Both paths share cached bounds in
 * the view's space, which have to be refreshed before an offset is computed from them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The current runtime's (a new runtime starts with none).
struct EnabledList {
    std::vector<Ref<ScrollRect>> items;
};
std::vector<Ref<ScrollRect>>& Enabled() { return ModuleState<EnabledList>::Get().items; }

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// A content smaller than the view is treated as the view's size, placed by its pivot.
void AdjustBounds(const Bounds& view, Vector2 pivot, Vector3& size, Vector3& centre) {
    Vector3 excess = view.size() - size;
    if (excess.x > 0) {
        // With a view 100 wide, a content 60 wide and pivot 0, the excess is 40 and the centre
        // moves by +20: the left edge stays put and the added room lies to its right.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
}

} // namespace

// Copies settings, listeners and references, but not bounds, velocity or drag state, so a copy
// starts at rest and undragged.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      onValueChanged(other.onValueChanged),
      m_Horizontal(other.m_Horizontal),
      m_Vertical(other.m_Vertical),
      m_Content(other.m_Content),
      m_Viewport(other.m_Viewport),
      m_HorizontalScrollbar(other.m_HorizontalScrollbar),
      m_VerticalScrollbar(other.m_VerticalScrollbar) {}

ScrollRect::~ScrollRect() = default;

RectTransform* ScrollRect::content() const { return m_Content.get(); }
void ScrollRect::SetContent(RectTransform* content) { m_Content = content; }
RectTransform* ScrollRect::viewport() const { return m_Viewport.get(); }
void ScrollRect::SetViewport(RectTransform* viewport) { m_Viewport = viewport; }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_Viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return m_VerticalScrollbar.get(); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // The old bar has to be unbound before the reference is replaced, or it would go on driving
    // this view. While the view is inactive nothing is bound here; OnEnable does it later.
    if (isActiveAndEnabled()) BindScrollbar(horizontalScrollbar(), 0, false);
    m_HorizontalScrollbar = scrollbar;
    if (isActiveAndEnabled()) BindScrollbar(scrollbar, 0, true);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    if (isActiveAndEnabled()) BindScrollbar(verticalScrollbar(), 1, false);
    m_VerticalScrollbar = scrollbar;
    if (isActiveAndEnabled()) BindScrollbar(scrollbar, 1, true);
}

void ScrollRect::BindScrollbar(Scrollbar* scrollbar, int axis, bool bind) {
    if (!scrollbar) return;
    auto member = axis == 0 ? &ScrollRect::SetHorizontalNormalizedPosition : &ScrollRect::SetVerticalNormalizedPosition;
    // Removing first keeps a repeated bind from adding a second listener, which would set the
    // position twice per change.
    scrollbar->onValueChanged.RemoveListener(this, member);
    if (bind) scrollbar->onValueChanged.AddListener(this, member);
}

bool ScrollRect::IsActive() const { return isActiveAndEnabled() && m_Content; }

void ScrollRect::OnEnable() {
    UiSystem::Ensure();
    auto& list = Enabled();
    if (std::none_of(list.begin(), list.end(), [&](const Ref<ScrollRect>& r) { return r.get() == this; }))
        list.emplace_back(this);
    BindScrollbar(horizontalScrollbar(), 0, true);
    BindScrollbar(verticalScrollbar(), 1, true);
}

void ScrollRect::OnDisable() {
    // Also drops entries whose view no longer exists.
    std::erase_if(Enabled(), [&](const Ref<ScrollRect>& r) { return !r || r.get() == this; });
    BindScrollbar(horizontalScrollbar(), 0, false);
    BindScrollbar(verticalScrollbar(), 1, false);
    m_Velocity = {};
}

void ScrollRect::StepAll() {
    // Works on a copy because a step invokes listeners, which may enable or disable views and so
    // change the list. Each view is checked again just before its step, as an earlier one may have
    // disabled it.
    const std::vector<Ref<ScrollRect>> views = Enabled();
    for (const Ref<ScrollRect>& r : views)
        if (ScrollRect* v = r.get(); v && v->isActiveAndEnabled()) v->LateStep();
}

// Runs waiting layout work first, so that the bounds measured next come from the final sizes
// rather than the old ones.
void ScrollRect::EnsureLayoutHasRebuilt() {
    if (LayoutRebuilder::pending()) {
        Canvas::UpdateRootCanvases();
        LayoutRebuilder::RebuildMarked();
    }
}

// Brings the four world corners into the view's space and encloses them, so a content scaled or
// rotated relative to the view still gets an axis-aligned box. Without a content or view the
// bounds are empty.
Bounds ScrollRect::GetContentBounds() const {
    RectTransform* c = content();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector3 mn = v->InverseTransformPoint(corners[0]), mx = mn;
    for (const Vector3& w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = viewRect();
    if (!v) return;
    Rect r = v->rect();
    m_ViewBounds = Bounds::FromCenterSize({r.center().x, r.center().y, 0}, {r.width, r.height, 0});
    m_ContentBounds = GetContentBounds();
    RectTransform* c = content();
    if (!c) return;
    Vector3 size = m_ContentBounds.size();
    Vector3 centre = m_ContentBounds.center;
    AdjustBounds(m_ViewBounds, c->pivot(), size, centre);
    m_ContentBounds = Bounds::FromCenterSize(centre, size);
}

// Works on the cached bounds as if they had moved by delta, without moving anything. With a view
// from 0 to 100 and a content from 10 to 210, minOffset is -10 and the result pulls the content
// back by 10. After UpdateBounds the content is at least as large as the view, so only one edge
// per axis can leave a gap. Gaps up to 0.001 are ignored as rounding, and an axis that doesn't
// scroll gets 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn{m_ContentBounds.min().x, m_ContentBounds.min().y};
    Vector2 mx{m_ContentBounds.max().x, m_ContentBounds.max().y};
    if (horizontal()) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = m_ViewBounds.max().x - mx.x;
        float minOffset = m_ViewBounds.min().x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical()) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = m_ViewBounds.max().y - mx.y;
        float minOffset = m_ViewBounds.min().y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 100, a pull of 100 shows as about 35.5. The result grows with the pull but
    // stays below the view size.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // An axis that doesn't scroll keeps its present coordinate, so callers may pass a position
    // computed for both axes.
    if (!horizontal()) position.x = current.x;
    if (!vertical()) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    // Pressing stops a coasting content at once, even if no drag follows.
    m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    m_PointerStartLocalCursor = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, data.pressEventCamera(),
                                                            m_PointerStartLocalCursor);
    // Together with the cursor's start point this anchors the drag: OnDrag derives each position
    // from these two, not from the previous event, so rounding does not add up.
    m_ContentStartPosition = content()->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::ShiftContent(Vector2 delta) {
    RectTransform* c = content();
    if (!c) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    // The drag start and the recorded position move along, so the next drag event adds no jump and
    // the velocity measured in LateStep does not include the shift.
    m_ContentStartPosition += delta;
    m_PrevPosition += delta;
    UpdateBounds();
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_Dragging || data.button != PointerEventData::InputButton::Left || !IsActive()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, data.pressEventCamera(),
                                                                 local))
        return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // Where the pointer would put the content, and how far that is past the edges.
    Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
    // Adding the offset puts the content exactly on the edge; the elastic mode then gives back the
    // damped part. Pulled 100 past the left edge of a view 100 wide, the offset is -100 and
    // RubberDelta about -35.5, so the content ends 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_ViewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_ViewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    if (vertical() && !horizontal()) {
        // With a single scrolling axis the stronger wheel component drives it, so a sideways wheel
        // also scrolls a vertical view.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal() && !vertical()) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // A wheel move during a drag would be overwritten by the next drag event, which starts from
    // m_ContentStartPosition.
    if (m_Dragging) return;
    Vector2 position = content()->anchoredPosition() + delta * scrollSensitivity;
    // Only the clamped mode is held at the edge here; an elastic content may pass it and is pulled
    // back by LateStep.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content()->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::ReleaseStep(int axis, float position, float offset, float dt, float snapWithin) {
    float& velocity = At(m_Velocity, axis);
    // The spring takes precedence over inertia: outside the edges the velocity is carried by
    // SmoothDamp and the deceleration rate is not applied.
    if (movementType == MovementType::Elastic && offset != 0) {
        // With the default snapWithin of 0 this branch is not taken, since the offset is nonzero
        // here.
        if (std::fabs(offset) <= snapWithin) {
            velocity = 0;
            return position + offset;
        }
        float speed = velocity;
        const float next = Mathf::SmoothDamp(position, position + offset, speed, elasticity, Mathf::Infinity, dt);
        velocity = speed;
        return next;
    }
    if (inertia) {
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a
        // velocity of 1000 falls to 135 after one second. The cut-off below 1 lets the motion end
        // instead of fading forever.
        velocity *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity) < 1) velocity = 0;
        return position + velocity * dt;
    }
    velocity = 0;
    return position;
}

void ScrollRect::LateStep() {
    RectTransform* c = content();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    // Taken before this frame's motion and passed on to the scrollbars below, so their size
    // reflects the overshoot at the start of the step.
    Vector2 offset = CalculateOffset({});
    if (!m_Dragging && (offset != Vector2{} || m_Velocity != Vector2{}) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
            At(position, axis) = ReleaseStep(axis, At(position, axis), At(offset, axis), dt);
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && inertia && dt > 0) {
        // m_PrevPosition is the last recorded position, so a pointer held still gives a new
        // velocity of 0 and the stored one fades. At dt 0.016 the blend weight is 0.16, which
        // smooths out single jerky frames before a release.
        Vector2 newVelocity = (c->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, dt * 10);
    }
    // Comparing with the record also catches changes made elsewhere, such as a resized content or
    // a position set directly.
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        c->anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Recorded after the listeners ran, so a position set by one of them is not reported as a
        // new change next frame.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    m_PrevPosition = content() ? content()->anchoredPosition() : Vector2{};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar()) {
        float contentSize = m_ContentBounds.size().x;
        // The handle shows the visible share: a view of 100 over a content of 400 gives 0.25, and
        // an overshoot of 20 shrinks it to 0.2. An empty content gives a full handle.
        h->SetSize(contentSize > 0 ? Mathf::Clamp01((m_ViewBounds.size().x - std::fabs(offset.x)) / contentSize) : 1);
        // The bar's change event is bound to this view's position setter, so notifying here would
        // feed the position back and zero the velocity.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar()) {
        float contentSize = m_ContentBounds.size().y;
        v->SetSize(contentSize > 0 ? Mathf::Clamp01((m_ViewBounds.size().y - std::fabs(offset.y)) / contentSize) : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds(); // the content may have moved since
    float hidden = m_ContentBounds.size().x - m_ViewBounds.size().x;
    if (hidden <= 0.0001f) return 0;
    // With a view from 0 to 100 and a content from -75 to 225, hidden is 200 and the result 0.375.
    // It isn't clamped: past an edge it falls below 0 or rises above 1.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    float hidden = m_ContentBounds.size().y - m_ViewBounds.size().y;
    if (hidden <= 0.0001f) return 0;
    // 0 means the minimum y edges of content and view meet, 1 that the maximum edges do.
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float hidden = At(m_ContentBounds.size(), axis) - At(m_ViewBounds.size(), axis);
    // The inverse of the normalized position: with a view from 0 to 100, a content of 300 and
    // value 0.375, the content's minimum belongs at -75. The anchored position then moves by the
    // difference from the present minimum, so anchors and pivot need no handling of their own.
    float contentMin = At(m_ViewBounds.min(), axis) - value * hidden;
    Vector2 anchored = c->anchoredPosition();
    float target = At(anchored, axis) + contentMin - At(m_ContentBounds.min(), axis);
    if (std::fabs(At(anchored, axis) - target) > 0.01f) {
        At(anchored, axis) = target;
        c->SetAnchoredPosition(anchored);
        // Leftover inertia would carry the content away from the position just set. Moves of 0.01
        // or less are skipped above and leave the velocity alone.
        At(m_Velocity, axis) = 0;
        UpdateBounds();
    }
}

} // namespace engine
