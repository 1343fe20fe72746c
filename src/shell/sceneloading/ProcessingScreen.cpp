/*
 * Shows a busy screen that blocks UI input, fading it when a canvas group is set. Show disables
 * the current event system, and Hidden enables it again once the screen is gone, after the fade if
 * there is one. Separately, OnEnable and OnDisable start and stop the dot animation, so it follows
 * the object's active state.
 */
#include "src/shell/sceneloading/ProcessingScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr const char* kOpacityTag = "opacity";
} // namespace

void ProcessingScreen::Show(Callback onComplete) {
    // While the screen counts as visible, a further Show only runs its callback. The counter thus
    // stays at 1, and a single Hide ends any number of Show calls.
    if (visibleCounter > 0) {
        if (onComplete) onComplete();
        return;
    }
    ++visibleCounter;
    if (engine::EventSystem* es = engine::EventSystem::current()) {
        // Remembered so that Hidden enables the very system disabled here, even if another has
        // become current.
        eventSystem = es;
        es->SetEnabled(false);
    }
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        // A screen that was inactive starts from transparent; one that is already active fades on
        // from its present alpha.
        if (!gameObject()->activeSelf()) {
            gameObject()->SetActive(true);
            group->alpha = 0;
        }
        FadeCanvas(1, std::move(onComplete), 0.25f, 0);
        return;
    }
    gameObject()->SetActive(true);
    if (onComplete) onComplete();
}

void ProcessingScreen::Hide(float time, float delay) {
    // A screen that is active without a Show, with the counter at 0, can still be hidden.
    if (visibleCounter <= 0 && !gameObject()->activeInHierarchy()) return;
    if (!canvasGroup) {
        gameObject()->SetActive(false);
        Hidden();
        return;
    }
    // Input is not restored here: the fade's completion deactivates the object and calls Hidden.
    if (gameObject()->activeSelf()) FadeCanvas(0, nullptr, time, delay);
}

void ProcessingScreen::Hidden() {
    if (engine::EventSystem* es = eventSystem.get()) es->SetEnabled(true);
    eventSystem = nullptr;
    if (visibleCounter > 0) --visibleCounter;
}

void ProcessingScreen::FadeCanvas(float targetOpacity, Callback onComplete, float time, float delay) {
    // Stops a fade still running under this tag, since two tweens would otherwise write the same
    // alpha.
    TweenUI::Stop(this, kOpacityTag);
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    engine::Ref<ProcessingScreen> self(this);
    engine::Ref<engine::CanvasGroup> groupRef(group);
    TweenUI::Value(time, delay)
        ->From(group->alpha)
        ->To(targetOpacity)
        ->OnUpdate([groupRef](float a) {
            if (engine::CanvasGroup* g = groupRef.get()) g->alpha = a;
        })
        ->Target(this)
        ->Tags({kOpacityTag})
        ->OnComplete([self, targetOpacity, onComplete] {
            ProcessingScreen* screen = self.get();
            if (!screen) return;
            // This tests the requested target, which Hide passes as exactly 0, not the animated
            // alpha, so the plain comparison holds.
            if (targetOpacity == 0) {
                screen->gameObject()->SetActive(false);
                screen->Hidden();
            }
            if (onComplete) onComplete();
        })
        ->Start();
}

void ProcessingScreen::ApplyWave(float f) {
    const float n = static_cast<float>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Image* dot = dots[i].get();
        if (!dot) continue;
        // With four dots and f = 0.25, dot 3 is at the peak with 1, dot 1 at the trough with 0,
        // and dots 0 and 2 at 0.5.
        float c = std::cos((static_cast<float>(i) / n + f) * kTwoPi) * 0.5f + 0.5f;
        engine::Color colour = dot->color();
        colour.a = minAlpha + c * (maxAplha - minAlpha);
        dot->SetColor(colour);
        if (animationType == AnimationType::Scale) {
            // Only the Scale type changes size as well, between 0.5 and 1.25; other types that
            // reach this wave change alpha alone.
            float s = c * 0.75f + 0.5f;
            dot->transform()->SetLocalScale({s, s, 1});
        }
    }
}

void ProcessingScreen::OnEnable() {
    StopDots();
    if (dots.empty() || animationType == AnimationType::none) return;
    engine::Ref<ProcessingScreen> self(this);
    // All dots turn together about z, from 0 to -360 degrees; both ends look alike, so the loop
    // shows no jump.
    if (animationType == AnimationType::Rotate) {
        animationTween = TweenUI::Value(animationTime, 0)
                             ->From(0)
                             ->To(360)
                             ->Loop()
                             ->OnUpdate([self](float f) {
                                 if (ProcessingScreen* s = self.get())
                                     for (auto& dot : s->dots)
                                         if (dot) dot->transform()->SetLocalEulerAngles({0, 0, -f});
                             })
                             ->Start();
        return;
    }
    animationTween = TweenUI::Value(animationTime, 0)
                         ->From(0)
                         ->To(1)
                         ->Loop()
                         ->OnUpdate([self](float f) {
                             if (ProcessingScreen* s = self.get()) s->ApplyWave(f);
                         })
                         ->Start();
}

void ProcessingScreen::OnDisable() { StopDots(); }

// Also works when no tween exists, which lets OnEnable call it before the first start.
void ProcessingScreen::StopDots() {
    if (animationTween) animationTween->Stop();
    animationTween.reset();
}
