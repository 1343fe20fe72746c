/*
 * Hands the mask's own rectangle to RectTransformUtility, or null when its transform is no
 * RectTransform.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Rect MaskBase::ScreenClipRect(const Camera* camera) const {
    return RectTransformUtility::ScreenRect(dynamic_cast<const RectTransform*>(transform()), camera);
}

} // namespace engine
