/*
 * Finds the transform behind a tween target by its runtime type, and reads or writes the anchored
 * position when that transform is a RectTransform.
 */
#include "src/shell/tween/UiTweenTarget.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace shell {

engine::Transform* ResolveUiTweenTransform(engine::Object* target) {
    // Has to come before the casts: dynamic_cast inspects the object itself, so the pointer must
    // refer to a live one.
    if (!engine::IsAlive(target)) return nullptr;
    if (auto* component = dynamic_cast<engine::Component*>(target)) return component->transform();
    if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object->transform();
    return nullptr;
}

engine::Vector2 UiTweenAnchoredPosition(engine::Transform& transform) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform)) return rect->anchoredPosition();
    return {};
}

void UiTweenSetAnchoredPosition(engine::Transform& transform, engine::Vector2 value) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform)) rect->SetAnchoredPosition(value);
}

} // namespace shell
