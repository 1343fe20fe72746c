/*
 * Keeps the anchored values, the local position and the cached rectangle of a UI object in step. A
 * change of anchors, pivot or size drops the cache, and RectChanged carries it down to child
 * rectangles and marks the layout once at the top. Anchored values reach the local position
 * through ApplyToLocalPosition; a direct write to the local position comes back through
 * OnLocalPoseChanged and rewrites the anchored position instead. The applying_ flag keeps these
 * two directions from feeding each other. rect() is worked out on demand from the parent's rect(),
 * so a cached value holds only while changes above it reach this object.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {
// Each axis has its own weight, and weights outside 0 to 1 extrapolate.
Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

// Fields not listed here start at their defaults, so a new anchored value has to be added to this
// list or copies lose it.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), anchorMin_(other.anchorMin_), anchorMax_(other.anchorMax_), pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_), sizeDelta_(other.sizeDelta_) {
    isRect_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Writing the same value again must not mark the layout, or layouts that set anchors would
    // keep asking for another rebuild.
    if (v == anchorMin_) return;
    anchorMin_ = v;
    ForgetRect();
    ApplyToLocalPosition();
    RectChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    ForgetRect();
    ApplyToLocalPosition();
    RectChanged();
}

// The anchored position is kept, so the rectangle itself shifts: with joined anchors and width
// 100, going from pivot x 0.5 to 0 moves its span around the pivot from -50..50 to 0..100.
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    ForgetRect();
    ApplyToLocalPosition();
    RectChanged();
}

// Size and pivot stay, so the cached rectangle and rectVersion_ remain valid and no layout is
// marked.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ApplyToLocalPosition();
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    Vector2 ref = AnchorReference();
    // While this is set OnLocalPoseChanged returns at once, so the anchored position just stored
    // is not derived again from the local one.
    applying_ = true;
    SetLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
    applying_ = false;
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ForgetRect();
    // The local position needs no update, because the anchor reference depends on the parent,
    // anchors and pivot but not on this size.
    RectChanged();
}

// Positions are measured from the parent's lower-left corner. With parent width 200, anchors 0 to
// 1, pivot 0.5, sizeDelta -20 and position 0, the pivot is at 100 and the left edge at 100 - 90,
// giving 10.
Vector2 RectTransform::offsetMin() const {
    Rect r = rect();
    // Lower-left corner relative to the lower-left anchor corner.
    Vector2 parent = parentSize();
    Vector2 anchorCorner{anchorMin_.x * parent.x, anchorMin_.y * parent.y};
    Vector2 ref = Mix(anchorMin_, anchorMax_, pivot_);
    Vector2 pivotPos{ref.x * parent.x + anchoredPosition_.x, ref.y * parent.y + anchoredPosition_.y};
    return Vector2{pivotPos.x + r.x, pivotPos.y + r.y} - anchorCorner;
}

Vector2 RectTransform::offsetMax() const {
    Rect r = rect();
    Vector2 parent = parentSize();
    Vector2 anchorCorner{anchorMax_.x * parent.x, anchorMax_.y * parent.y};
    Vector2 ref = Mix(anchorMin_, anchorMax_, pivot_);
    Vector2 pivotPos{ref.x * parent.x + anchoredPosition_.x, ref.y * parent.y + anchoredPosition_.y};
    return Vector2{pivotPos.x + r.xMax(), pivotPos.y + r.yMax()} - anchorCorner;
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moving the lower-left corner keeps the upper-right one.
    Vector2 offset = v - offsetMin();
    Vector2 size = sizeDelta_ - offset;
    // The pivot moves by the share of the shift that lies on its side. Raising the left offset
    // from 10 to 30 in a parent 200 wide, with pivot 0.5, turns sizeDelta -20 into -40 and
    // position 0 into 10; the right edge stays at 190.
    Vector2 position = anchoredPosition_ + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    sizeDelta_ = size;
    ForgetRect();
    anchoredPosition_ = position;
    ApplyToLocalPosition();
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 size = sizeDelta_ + offset;
    // The mirror case: the shift is weighted by the pivot itself, which leaves the lower-left
    // corner in place.
    Vector2 position = anchoredPosition_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    sizeDelta_ = size;
    ForgetRect();
    anchoredPosition_ = position;
    ApplyToLocalPosition();
    RectChanged();
}

Rect RectTransform::rect() const {
    if (rectKnown_) return rect_;
    Vector2 parent = parentSize();
    float w = parent.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parent.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    // Offset by the pivot so that local (0, 0) falls on it: width 180 and pivot 0.5 span -90 to
    // 90.
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    rectKnown_ = true;
    return rect_;
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const WorldMapping& world = localToWorld();
    for (Vector3& c : corners) c = world.Apply(c);
}

Rect RectTransform::worldBounds() const {
    const std::uint64_t epoch = poseEpoch();
    // The bounds hold only for the pose epoch they were computed in; ForgetRect resets the stored
    // epoch to 0 to force a new computation.
    if (boundsEpoch_ == epoch) return bounds_;
    Vector3 corners[4];
    GetWorldCorners(corners);
    Vector2 mn{corners[0].x, corners[0].y}, mx = mn;
    // Rotation or negative scale can make a different corner the extreme one, so each corner is
    // compared.
    for (const Vector3& c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    bounds_ = Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
    boundsEpoch_ = epoch;
    return bounds_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 d = sizeDelta_;
    // Solves the size formula of rect() for sizeDelta: size 150 in a parent of 200 with anchors 0
    // to 1 gives -50.
    At(d, i) = size - At(parentSize(), i) * (At(anchorMax_, i) - At(anchorMin_, i));
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, d = sizeDelta_, p = anchoredPosition_;
    At(aMin, axis) = anchor;
    At(aMax, axis) = anchor;
    At(d, axis) = size;
    float pivotOnAxis = At(pivot_, axis);
    // The position is that of the pivot, and inset counts inward from the edge. Inset 10, size 50
    // and pivot 0.5 give 35 from the left edge, or -35 from the right.
    At(p, axis) = fromEnd ? -inset - size * (1 - pivotOnAxis) : inset + size * pivotOnAxis;
    if (aMin == anchorMin_ && aMax == anchorMax_ && d == sizeDelta_ && p == anchoredPosition_) return; // layouts re-run every frame
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = d;
    ForgetRect();
    anchoredPosition_ = p;
    ApplyToLocalPosition();
    RectChanged();
}

const RectTransform::UiParts& RectTransform::uiParts() const {
    GameObject* go = gameObject();
    // The raw pointers are reused until the components version changes, so that version must
    // change with each added or removed component.
    if (!go || parts_.version == go->componentsVersion()) return parts_;
    parts_ = {};
    parts_.version = go->componentsVersion();
    for (Component* c : go->components()) {
        if (c == this) continue;
        // The first matching type decides, so a component lands in one group only; of several
        // canvases the first is kept.
        if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
        else if (auto* m = dynamic_cast<MaskBase*>(c)) parts_.masks.push_back(m);
        else if (auto* group = dynamic_cast<CanvasGroup*>(c)) parts_.groups.push_back(group);
        else if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && !parts_.canvas) parts_.canvas = canvas;
    }
    return parts_;
}

Vector2 RectTransform::parentSize() const {
    Rect r = ParentRect();
    return {r.width, r.height};
}

// Under a plain transform or no parent this is an empty rectangle at the origin, so the anchored
// position equals the local x and y.
Rect RectTransform::ParentRect() const {
    const Transform* p = parent();
    if (p && p->isRectTransform()) return static_cast<const RectTransform*>(p)->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 ref = Mix(anchorMin_, anchorMax_, pivot_);
    // The parent's x and y bring in its pivot: a parent spanning -100 to 100 with anchors at 0
    // gives -100.
    return {pr.x + pr.width * ref.x, pr.y + pr.height * ref.y};
}

void RectTransform::ApplyToLocalPosition() {
    Vector2 ref = AnchorReference();
    Vector3 local = localPosition();
    Vector3 wanted{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
    // An unchanged position is not written again; z is carried over, as anchors say nothing about
    // it.
    if (wanted == local) return;
    applying_ = true;
    SetLocalPosition(wanted);
    applying_ = false;
}

// The inverse of ApplyToLocalPosition; it leaves size, caches and layout marks alone.
void RectTransform::ReadFromLocalPosition() {
    Vector2 ref = AnchorReference();
    Vector3 local = localPosition();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
}

void RectTransform::OnLocalPoseChanged() {
    if (applying_) return;
    ReadFromLocalPosition();
}

void RectTransform::OnParentChanged() {
    // Keeping the world pose wrote the local pose already, which re-read the anchored position
    // under the new parent; keeping the local pose keeps the anchored values, as UI templates
    // placed under a parent expect. Either way the anchored values now place the object.
    ReapplyLayout();
    RectChanged();
}

void RectTransform::OnChildrenChanged() {
    // A child attached directly (a copy placed under this object) keeps its anchored values.
    for (Transform* child : children())
        if (child->isRectTransform()) static_cast<RectTransform*>(child)->ReapplyLayout();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnActiveChanged() {
    // Groups lay out active children only.
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::ReapplyLayout() {
    // Must come before the children, whose anchor references read this rectangle. Unlike
    // RectChanged, this walk neither raises rectVersion_ nor marks a layout.
    ForgetRect();
    ApplyToLocalPosition();
    for (Transform* child : children())
        if (child->isRectTransform()) static_cast<RectTransform*>(child)->ReapplyLayout();
}

void RectTransform::RectChanged(bool mark) {
    // Dropped first, since each child below computes its place from this rectangle.
    ForgetRect();
    // Raised for child rectangles reached by the recursion too, even where fixed anchors leave
    // their size as it was.
    ++rectVersion_;
    for (Transform* child : children())
        if (child->isRectTransform()) {
            auto* rt = static_cast<RectTransform*>(child);
            rt->ApplyToLocalPosition();
            rt->RectChanged(false);
        }
    // The children are inside this object's layout root.
    if (mark) LayoutRebuilder::MarkLayoutForRebuild(this);
}

} // namespace engine
