#pragma once
// A full-screen "please wait" overlay with animated dots; the UI event system is off while
// it shows, so nothing can be tapped. Fades in and out with the UI tween engine.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "src/shell/tween/TweenUI.h"

class ProcessingScreen : public engine::Behaviour {
public:
    enum class AnimationType : int { Scale = 0, Rotate = 1, Alpha = 2, none = 3 };
    using Callback = std::function<void()>;

    std::vector<engine::Ref<engine::Image>> dots;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    AnimationType animationType = AnimationType::Scale;
    float animationTime = 1.0f;
    float minAlpha = 0.0f;
    float maxAplha = 1.0f;
    std::shared_ptr<TweenUI::Base> animationTween;
    engine::Ref<engine::EventSystem> eventSystem;
    int visibleCounter = 0;

    void OnEnable() override;
    void OnDisable() override;

    void Show(Callback onComplete);
    void Hide(float time, float delay);
    void FadeCanvas(float targetOpacity, Callback onComplete, float time, float delay);

private:
    void Hidden();
    void StopDots();
    void ApplyWave(float f);
};
