/*
 * Shows and hides one section of the page strip with staggered tweens. Awake collects the page
 * buttons and background images and records where the scenery rests; ShowChilds and HideChilds
 * then work on those lists, so Awake has to come first. ShowChilds also starts the scenery's
 * slide-in and HideChilds its slide back, while the objects themselves are switched off by the
 * callbacks of the shrinking buttons. Old tweens on a button or scenery piece are killed before
 * new ones start, so that a quick change of direction does not leave two pulling at it.
 */
#include "src/minigames/coloring/SectionOfPages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "src/minigames/coloring/ColoringTweens.h"

namespace Coloring::Scripts {

using engine::Ease;

// These resting positions are where each slide starts and where it returns to, so they must be
// read before the first tween moves anything.
void BackgroundObjectsAnimation::Awake() {
    for (AnimationObject& o : animationObjects)
        if (engine::RectTransform* rect = o.animateObject.get()) o.defaultPosition = rect->anchoredPosition();
}

// Puts the pieces back at rest with no tween, so the next slide-in starts from there even if the
// last slide back was cut short.
void BackgroundObjectsAnimation::FastHideOfObjects() {
    for (AnimationObject& o : animationObjects)
        if (engine::RectTransform* rect = o.animateObject.get()) {
            rect->SetAnchoredPosition(o.defaultPosition);
            rect->gameObject()->SetActive(false);
        }
}

// Does nothing while already shown. A random start varies which piece comes first; the modulo then
// wraps round so that each has one turn: with 4 pieces and start 2 the order is 2, 3, 0, 1.
void BackgroundObjectsAnimation::OnAnimationObjects() {
    if (isShowed) return;
    FastHideOfObjects();
    const int count = static_cast<int>(animationObjects.size());
    if (count == 0) return;
    const int start = engine::Random::Range(0, count);
    isShowed = true;
    for (int j = 0; j < count; ++j) {
        AnimationObject& o = animationObjects[static_cast<size_t>((start + j) % count)];
        engine::RectTransform* rect = o.animateObject.get();
        engine::RectTransform* target = o.targetPoint.get();
        // A piece without a target point stays hidden, as FastHideOfObjects left it.
        if (!rect || !target) continue;
        rect->gameObject()->SetActive(true);
        engine::tween::KillTweensOf(rect);
        TweenAnchoredPosition(rect, target->anchoredPosition(), 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(static_cast<float>(j) / count / 3.0f);
    }
}

// Mirrors the slide-in with a new random order, but leaves the pieces active: HideChilds switches
// off the whole scenery object later.
void BackgroundObjectsAnimation::OnDisableAnimation() {
    if (!isShowed) return;
    const int count = static_cast<int>(animationObjects.size());
    const int start = count > 0 ? engine::Random::Range(0, count) : 0;
    for (int j = 0; j < count; ++j) {
        AnimationObject& o = animationObjects[static_cast<size_t>((start + j) % count)];
        engine::RectTransform* rect = o.animateObject.get();
        if (!rect) continue;
        engine::tween::KillTweensOf(rect);
        TweenAnchoredPosition(rect, o.defaultPosition, 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(static_cast<float>(j) / count / 3.0f);
    }
    isShowed = false;
}

void SectionOfPages::Awake() {
    // Both lists are emptied before filling, so a repeated call would not double their entries.
    _childs.clear();
    if (engine::RectTransform* container = pagesConteiner.get())
        for (engine::Transform* child : container->children())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) {
                rect->gameObject()->SetActive(false);
                _childs.emplace_back(rect);
            }
    bgPaintedObjects.clear();
    if (engine::GameObject* bg = bgParent.get())
        for (engine::Image* image : bg->GetComponentsInChildren<engine::Image>(true)) bgPaintedObjects.emplace_back(image);
}

// Raises isActive, which SelectionPagesController requires before it accepts this section as the
// current one.
void SectionOfPages::ShowChilds() {
    isActive = true;
    if (engine::GameObject* bg = bgParent.get()) bg->SetActive(true);
    if (BackgroundObjectsAnimation* scenery = bgObject.get()) {
        scenery->gameObject()->SetActive(true);
        scenery->OnAnimationObjects();
    }
    const int m = static_cast<int>(_childs.size());
    for (int k = 0; k < m; ++k) {
        engine::RectTransform* button = _childs[static_cast<size_t>(k)].get();
        if (!button) continue;
        engine::tween::KillTweensOf(button);
        // The scale is zeroed before the button is switched on, so it does not flash at full size
        // during its delay.
        button->SetLocalScale({0, 0, 0});
        button->gameObject()->SetActive(true);
        engine::tween::Scale(button, 1.0f, 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay + static_cast<float>(k) / m * 0.5f);
    }
}

void SectionOfPages::HideChilds() {
    isActive = false;
    if (BackgroundObjectsAnimation* scenery = bgObject.get()) scenery->OnDisableAnimation();
    engine::Ref<SectionOfPages> self(this);
    for (auto& ref : _childs) {
        engine::RectTransform* button = ref.get();
        if (!button) continue;
        engine::tween::KillTweensOf(button);
        engine::Ref<engine::RectTransform> buttonRef(button);
        // The callback holds references and checks them again, because the section or the button
        // may be gone after 0.4 s. Each button's callback switches off the background and scenery;
        // the buttons shrink together without delay, so this comes at the end for all of them.
        engine::tween::Scale(button, 0.0f, 0.4f).SetEase(Ease::InBack).OnComplete([self, buttonRef] {
            if (engine::RectTransform* b = buttonRef.get()) b->gameObject()->SetActive(false);
            SectionOfPages* section = self.get();
            if (!section) return;
            if (engine::GameObject* bg = section->bgParent.get()) bg->SetActive(false);
            if (BackgroundObjectsAnimation* scenery = section->bgObject.get()) scenery->gameObject()->SetActive(false);
        });
    }
}

// Sets the colour with alpha 0, so the images turn invisible until ToggleBgObject fades them in.
void SectionOfPages::PaintBgObject(engine::Color target) {
    for (auto& ref : bgPaintedObjects)
        if (engine::Image* image = ref.get()) image->SetColor({target.r, target.g, target.b, 0});
}

void SectionOfPages::ToggleBgObject(float alpha, float duration) {
    for (auto& ref : bgPaintedObjects)
        if (engine::Image* image = ref.get()) TweenAlpha(image, alpha, duration);
}

} // namespace Coloring::Scripts
