/*
 * Gathers the children a group arranges and gives derived groups the arithmetic for placing them.
 * The horizontal input pass fills rectChildren_, derived classes store totals per axis (0
 * horizontal, 1 vertical), and the placing helpers turn offsets into insets from the left or top
 * edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt in this pass alone, so it must run before the other passes read it.
    rectChildren_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* child : rt->children()) {
        auto* c = dynamic_cast<RectTransform*>(child);
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        bool ignored = false;
        for (LayoutElement* e : c->gameObject()->GetComponents<LayoutElement>())
            if (e->isActiveAndEnabled() && e->ignoreLayout()) ignored = true;
        if (!ignored) rectChildren_.push_back(c);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    // With width 200, paddings of 10 and content of 100, the surplus is 80 and centred content
    // starts at 50. Content that is too large gives a negative surplus and, unless aligned to the
    // start, moves back past the padding.
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    Vector2 size = child->sizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetPadding(RectOffset value) { Set(padding_, value); }
void LayoutGroup::SetChildAlignment(TextAnchor value) { Set(childAlignment_, value); }
// LayoutRebuilder drops marks made while it is rebuilding, so a setting changed during a pass does
// not queue another.
void LayoutGroup::MarkForRebuild() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void LayoutGroup::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

} // namespace engine
