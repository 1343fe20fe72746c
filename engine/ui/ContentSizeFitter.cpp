/*
 * Resizes an object's rectangle along each axis to the size that its layout reports. Changing a
 * fit mode, enabling or disabling only marks the layout; the size itself is set when the SetLayout
 * methods call Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    // An unconstrained axis keeps the size it already has.
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // Setting the same mode again must not cost a rebuild.
    if (mode == horizontalFit_) return;
    horizontalFit_ = mode;
    MarkForRebuild();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == verticalFit_) return;
    verticalFit_ = mode;
    MarkForRebuild();
}

void ContentSizeFitter::MarkForRebuild() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}
void ContentSizeFitter::OnEnable() { MarkForRebuild(); }
void ContentSizeFitter::OnDisable() { MarkForRebuild(); }

} // namespace engine
