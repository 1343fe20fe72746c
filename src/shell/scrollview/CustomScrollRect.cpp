/*
 * Extends the engine's scroll view with snapping to children, nested views, fading scrollbars and
 * scrolling by tween. LateStep moves the content after a release: ChildOffset says how far it is
 * from rest, and the base's ReleaseStep turns that into a new position. A drag is judged once, in
 * OnBeginDrag, and `useParent` then sends the rest of it to the enclosing view or keeps it here.
 * Tweened scrolls go through RunScroll, which disables the view for their duration so that the two
 * ways of moving the content do not compete.
 */
#include "src/shell/scrollview/CustomScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace {

float& At(engine::Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// An elastic pull back of at most this many units is closed at once.
constexpr float kSnapWithin = 2;

// Offsets under one unit count as at rest, so rounding leftovers do not keep the spring working.
float ZeroBelowOne(float v) { return std::fabs(v) < 1 ? 0 : v; }

// Prefers the graphic on the handle itself and falls back to the bar's target graphic; null if
// there is no bar.
engine::Graphic* HandleGraphic(engine::Scrollbar* bar) {
    if (!bar) return nullptr;
    if (engine::RectTransform* handle = bar->handleRect())
        if (auto* g = handle->GetComponent<engine::Graphic>()) return g;
    return bar->targetGraphic();
}

void FadeHandle(engine::Scrollbar* bar, float alpha, float duration) {
    if (engine::Graphic* g = HandleGraphic(bar)) g->CrossFadeAlpha(alpha, duration, true);
}

} // namespace

engine::Vector2 CustomScrollRect::GetAnchoredPosition() const {
    engine::RectTransform* c = content();
    return c ? c->anchoredPosition() : engine::Vector2{};
}

void CustomScrollRect::SetScrollBarsVisible(bool visible) {
    // A fade starts just on a change, so this can be called from each late step without restarting
    // it.
    if (visible == m_ScrollbarsVisible) return;
    m_ScrollbarsVisible = visible;
    for (engine::Scrollbar* bar : {verticalScrollbar(), horizontalScrollbar()})
        FadeHandle(bar, visible ? 1.0f : 0.0f, visible ? 0.05f : 0.1f);
}

void CustomScrollRect::UpdateBounds() {
    ScrollRect::UpdateBounds();
    if (!m_DisableIfFits) return;
    const engine::Vector3 view = m_ViewBounds.size();
    const engine::Vector3 contentSize = m_ContentBounds.size();
    // An axis stays enabled while the content is strictly larger than the view: content of 500 in
    // a view of 500 does not scroll. OnBeginDrag reads these flags to choose between this view and
    // the outer one.
    m_VerticalEnabled = m_Vertical && view.y < contentSize.y;
    m_HorizontalEnabled = m_Horizontal && view.x < contentSize.x;
    // With hidden bars the visibility follows movement instead, and LateStep sets it.
    if (!m_HideScrollBars) SetScrollBarsVisible(m_VerticalEnabled || m_HorizontalEnabled);
}

void CustomScrollRect::OnEnable() {
    parentScroll = nullptr;
    // Starts at the parent, so the view cannot find itself, and stops at the nearest enclosing
    // one. The search runs again at each enabling, which picks up a changed hierarchy.
    for (engine::Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* outer = t->GetComponent<CustomScrollRect>()) {
            parentScroll = outer;
            break;
        }
    ScrollRect::OnEnable();
    if (m_HideScrollBars) {
        for (engine::Scrollbar* bar : {verticalScrollbar(), horizontalScrollbar()}) FadeHandle(bar, 0, 0);
        m_ScrollbarsVisible = false;
    } else {
        m_ScrollbarsVisible = true;
    }
    // The view may have been switched off in the middle of a drag whose end it did not get.
    m_Dragging = false;
}

void CustomScrollRect::OnDisable() { ScrollRect::OnDisable(); }

engine::Vector2 CustomScrollRect::StandardOffset() const {
    engine::Vector2 offset = CalculateOffset({});
    return {ZeroBelowOne(offset.x), ZeroBelowOne(offset.y)};
}

// How far the content must move in x to bring the child to rest; positive means to the right. With
// the bounds starting at -50, a child at 50 gives 0 and one at 150 gives -100.
float CustomScrollRect::SnapOffset(engine::Transform* child) const {
    return -child->localPosition().x - m_ContentBounds.min().x;
}

// With no horizontal velocity every child is a candidate; a fling only snaps in its own
// direction; a slow glide snaps nowhere.
bool CustomScrollRect::IsCandidate(float snapOffset) const {
    const float v = m_Velocity.x;
    if (v == 0) return true;
    // At a velocity of 300, a child with offset -30 is passed over although it is nearer than one
    // with offset 80.
    if (v > 1) return snapOffset > 0;
    if (v < -1) return snapOffset < 0;
    return false;
}

// Both ends of the range are included, and the content must exist. Inactive children are skipped,
// the lower index wins a tie, and -1 means that no child qualifies, as with an empty range.
int CustomScrollRect::NearestCandidate(int first, int last) const {
    engine::RectTransform* c = content();
    int best = -1;
    float bestDistance = 0;
    for (int i = first; i <= last; ++i) {
        engine::Transform* child = c->GetChild(i);
        if (!child || !child->gameObject()->activeSelf()) continue;
        const float snap = SnapOffset(child);
        if (!IsCandidate(snap)) continue;
        if (best < 0 || std::fabs(snap) < bestDistance) {
            best = i;
            bestDistance = std::fabs(snap);
        }
    }
    return best;
}

// Replaces the x part of the ordinary offset by the snap offset of the nearest child and keeps y.
// The callback is raised at each call that finds a child, not just when the child changes, so
// listeners must expect repeats.
engine::Vector2 CustomScrollRect::ChildOffset() {
    engine::Vector2 offset = StandardOffset();
    engine::RectTransform* c = content();
    if (!m_CenterOnChild || !c || !m_Horizontal) return offset;
    const int winner = NearestCandidate(0, c->childCount() - 1);
    if (winner < 0) return offset;
    offset.x = SnapOffset(c->GetChild(winner));
    if (onCenterOnChild) onCenterOnChild(winner);
    return offset;
}

void CustomScrollRect::LateStep() {
    engine::RectTransform* c = content();
    if (!c) return;
    // Layout and bounds come first, since the offsets below are computed from them.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = engine::Time::unscaledDeltaTime();
    const engine::Vector2 offset = ChildOffset();
    const engine::Vector2 none{};
    if (!m_Dragging && (offset != none || m_Velocity != none) && dt > 0) {
        engine::Vector2 position = c->anchoredPosition();
        bool snapped = false;
        for (int axis = 0; axis < 2; ++axis) {
            const float axisOffset = axis == 0 ? offset.x : offset.y;
            // The spring would crawl the last units: they are jumped.
            snapped |= movementType == MovementType::Elastic && axisOffset != 0 && std::fabs(axisOffset) <= kSnapWithin;
            At(position, axis) = ReleaseStep(axis, At(position, axis), axisOffset, dt, kSnapWithin);
        }
        // A view at rest is not written to; a snap must be written even when no velocity is left.
        if (snapped || m_Velocity != none) {
            // The offset is asked for the planned move, so the content is corrected before it is
            // placed and does not show beyond the edge.
            if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
    }
    if (m_Dragging && inertia && dt > 0) {
        // Must run before UpdatePrevData below, which would overwrite the previous position and
        // make the difference zero.
        const engine::Vector2 newVelocity = (c->anchoredPosition() - m_PrevPosition) / dt;
        // Blends instead of replacing, so one uneven frame does not decide the fling. At dt = 0.02
        // the factor is 0.4: from 0 towards 100 the velocity becomes 40.
        m_Velocity = engine::Vector2::Lerp(m_Velocity, newVelocity, dt * 20);
    }
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        c->anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    // Compares squares: 9 stands for a speed of 3 units per second, below which the bars fade out.
    if (m_HideScrollBars && (horizontalScrollbar() || verticalScrollbar()))
        SetScrollBarsVisible((m_Dragging || m_Velocity.sqrMagnitude() > 9) && movementType != MovementType::Clamped);
}

void CustomScrollRect::OnInitializePotentialDrag(engine::PointerEventData& data) {
    // Both views prepare, because it is not yet known which of them will take the drag.
    if (CustomScrollRect* outer = parentScroll.get()) outer->OnInitializePotentialDrag(data);
    ScrollRect::OnInitializePotentialDrag(data);
}

void CustomScrollRect::OnBeginDrag(engine::PointerEventData& data) {
    if (data.button != engine::PointerEventData::InputButton::Left || m_Dragging) return;
    CustomScrollRect* outer = parentScroll.get();
    // This is also the path during a scroll tween, when the view is disabled.
    if (!IsActive()) {
        if (outer) {
            outer->OnBeginDrag(data);
            useParent = true;
        }
        return;
    }
    if (outer) {
        const float dx = std::fabs(data.delta.x), dy = std::fabs(data.delta.y);
        // A movement across this view's own axis belongs to the outer view. In a horizontal view a
        // delta of (3, 8) is handed out, while (8, 3) stays here.
        if (m_Horizontal && m_HorizontalEnabled && dx <= dy) {
            useParent = true;
        } else {
            useParent = m_Vertical && m_VerticalEnabled && dx > dy;
        }
        if (useParent) {
            outer->OnBeginDrag(data);
            return;
        }
    }
    ScrollRect::OnBeginDrag(data);
    // Comes after the base call, so the press point in the content's own space is the value that
    // remains.
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(content(), data.pressPosition,
                                                                    data.pressEventCamera(), localPressPosition);
    onScrollStart.Raise();
}

void CustomScrollRect::OnDrag(engine::PointerEventData& data) {
    // Follows the choice made at the start of the drag, so a finger that changes direction does
    // not switch views. If the outer view is gone, this one handles the drag.
    if (useParent) {
        if (CustomScrollRect* outer = parentScroll.get()) {
            outer->OnDrag(data);
            return;
        }
    }
    ScrollRect::OnDrag(data);
}

void CustomScrollRect::OnEndDrag(engine::PointerEventData& data) {
    if (useParent) {
        if (CustomScrollRect* outer = parentScroll.get()) {
            outer->OnEndDrag(data);
            return;
        }
    }
    if (data.button != engine::PointerEventData::InputButton::Left) return;
    m_Dragging = false;
    onScrollEnd.Raise();
}

void CustomScrollRect::PlaceContent(engine::Vector2 position) {
    engine::RectTransform* c = content();
    if (!c) return;
    c->SetAnchoredPosition(position);
    // Refreshed at once, because the scrollbars and snap offsets read the bounds right after a
    // move.
    UpdateBounds();
}

// The view stays switched off while a scroll tween runs: no own step, drags go to the
// enclosing view.
void CustomScrollRect::StartScroll() {
    // A leftover fling would carry the content on once the view is enabled again.
    m_Velocity = {};
    SetEnabled(false);
    onScrollStart.Raise();
}

std::shared_ptr<TweenUi::Base> CustomScrollRect::RunScroll(engine::Vector2 to, float time, TweenUi::EaseType ease,
                                                           bool endThenRestore) {
    // Read before StartScroll, which switches the view off.
    const bool wasEnabled = enabled();
    StartScroll();
    const engine::Vector2 from = GetAnchoredPosition();
    return TweenUi::Value(time, 0)
        ->Ease(ease)
        ->OnUpdate(engine::IfAlive(this, [from, to](CustomScrollRect* view, float f) {
            f = std::clamp(f, 0.0f, 1.0f);
            view->PlaceContent(from + (to - from) * f);
            view->UpdateScrollbars({});
            // Called for its callback, which reports the child passing the centre; the offset is
            // not used. The velocity is zero here, so children on both sides qualify.
            view->ChildOffset();
        }))
        ->OnFinal(engine::IfAlive(this, [wasEnabled, endThenRestore](CustomScrollRect* view) {
            if (endThenRestore) {
                view->onScrollEnd.Raise();
                view->SetEnabled(wasEnabled);
            } else {
                // Restores the view and clears the tween before raising the event, so a listener
                // that starts another scroll from it does not have its new tween cleared.
                view->SetEnabled(wasEnabled);
                view->scrollTween = nullptr;
                view->onScrollEnd.Raise();
            }
        }))
        ->Start();
}

std::shared_ptr<TweenUi::Base> CustomScrollRect::ScrollTo(float x, float y, float time) {
    // The old tween is stopped first, or both would place the content in turn.
    if (auto running = scrollTween) {
        running->Stop();
        scrollTween = nullptr;
    }
    m_OnScrollTo.Invoke({x, y});
    auto tween = RunScroll({x, y}, time, TweenUi::EaseType::easeOutExpo, false);
    // A zero-time scroll has already ended inside Start.
    if (!tween->stop) scrollTween = tween;
    return tween;
}

std::shared_ptr<TweenUi::Base> CustomScrollRect::AddScroll(float x, float y) {
    // Relative, unlike ScrollTo: from (-100, 0), adding (50, 0) ends at (-50, 0). The tween is
    // returned but not kept in `scrollTween`.
    return RunScroll(GetAnchoredPosition() + engine::Vector2{x, y}, 0.25f, TweenUi::EaseType::easeInOutQuad, true);
}

// Callers check the content and the index and refresh the bounds first. Returns false when the
// child is already close enough to its place.
bool CustomScrollRect::ScrollToChild(int index, float time) {
    engine::RectTransform* c = content();
    const float snap = SnapOffset(c->GetChild(index));
    if (std::fabs(snap) <= kMinChildScroll) return false;
    const engine::Vector2 current = GetAnchoredPosition();
    // The y part brings content that is out of bounds back in during the same scroll.
    ScrollTo(current.x + snap, current.y + StandardOffset().y, time);
    return true;
}

bool CustomScrollRect::ScrollNext() {
    engine::RectTransform* c = content();
    if (!m_CenterOnChild || !c || !m_Horizontal) return false;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // The last child is left out so that winner + 1 exists: of five children, 0 to 3 can win. A
    // single child gives an empty range and false.
    const int winner = NearestCandidate(0, c->childCount() - 2);
    if (winner < 0) return false;
    return ScrollToChild(winner + 1, 1);
}

bool CustomScrollRect::ScrollPrevious() {
    engine::RectTransform* c = content();
    if (!m_CenterOnChild || !c || !m_Horizontal) return false;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Starts at 1 for the same reason, so that winner - 1 is not below 0.
    const int winner = NearestCandidate(1, c->childCount() - 1);
    if (winner < 0) return false;
    return ScrollToChild(winner - 1, 1);
}

bool CustomScrollRect::ScrollTo(int index) {
    engine::RectTransform* c = content();
    if (!m_CenterOnChild || !c || index < 0 || index >= c->childCount() || !m_Horizontal) return false;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Zero time places the child at once, without a visible scroll.
    return ScrollToChild(index, 0);
}

const engine::MethodTable* CustomScrollRect::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(ScrollRect::methodTable())
                                                 .Add("ScrollNextAction", &CustomScrollRect::ScrollNextAction)
                                                 .Add("ScrollPreviousAction", &CustomScrollRect::ScrollPreviousAction);
    return &table;
}
