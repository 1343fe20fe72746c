#pragma once
// Transform of a UI object: a rectangle placed by anchors on its parent's rectangle.
//
// The rectangle's size is parentSize × (anchorMax − anchorMin) + sizeDelta; its pivot sits at
// anchoredPosition from the anchor reference point (the anchors' corners mixed by the pivot).
// The anchored values are the truth; the plain local position is kept in step with them, so
// transform code (tweens, TransformPoint) sees the rectangle where it is drawn. Writing the
// local position directly moves the anchored position with it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class MaskBase;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() { isRect_ = true; }
    // The copy's caches start empty: it belongs to another object.
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);

    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in this object's local space (origin at the pivot).
    Rect rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The x/y bounds of the world corners (screen pixels on an overlay canvas), kept while
    // nothing moves.
    Rect worldBounds() const;

    // Size along an axis with the anchors left as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on one edge of the parent, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Size of the parent's rectangle (zero without a rect-transform parent).
    Vector2 parentSize() const;

    // Re-derives the local position from the anchored values after the parent's rectangle
    // changed; the canvas and layouts call it. Recurses into children.
    void ReapplyLayout();

    // Bumped when the rectangle's size or pivot changed (layouts and scroll views watch it).
    unsigned rectVersion() const { return rectVersion_; }

    // The components the canvas walk looks for on this object, in component order; found again
    // only after a component was added or removed. Entries may be disabled (callers check).
    struct UiParts {
        unsigned version = 0; // the object's components version they were found at
        Canvas* canvas = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<MaskBase*> masks;
        std::vector<Graphic*> graphics;
    };
    const UiParts& uiParts() const;

protected:
    void OnLocalPoseChanged() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;
    void OnActiveChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const; // in the parent's local space
    void ApplyToLocalPosition();
    void ReadFromLocalPosition();
    void RectChanged(bool mark = true);
    void ForgetRect() {
        rectKnown_ = false;
        boundsEpoch_ = 0;
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    unsigned rectVersion_ = 0;
    bool applying_ = false;
    // The rectangle depends on every parent's up to the canvas; it changes only through
    // RectChanged, which reaches all children.
    mutable Rect rect_;
    mutable bool rectKnown_ = false;
    mutable Rect bounds_;
    mutable std::uint64_t boundsEpoch_ = 0; // 0: not known

    mutable UiParts parts_;
};

} // namespace engine
