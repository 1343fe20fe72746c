#pragma once
// A UI panel over a dimming backdrop: it slides in from below while the backdrop fades in,
// and slides out while it fades out. Touches are off while it animates. Popups that need the
// parental gate first show only once it is passed.

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/appstate/EventParams.h"

class BasePopup : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::CanvasGroup> fadeScreen;
    engine::Ref<engine::RectTransform> content;
    bool canShowParentalGateBeforeShow = false;
    engine::Ref<engine::AudioClip> popupSound;
    Callback onClose;
    engine::Vector3 hidePosition{0, -2048, 0};
    engine::Vector3 showPosition{0, 0, 0};
    engine::Ref<engine::EventSystem> eventSystem;

    virtual void OnShow() {}
    virtual void Show(Callback onComplete);
    virtual void Hide(Callback onComplete);
    void Show() { Show(nullptr); }
    void Hide() {
        Hide([] {});
    }

    void SendEvent(const std::string& eventName, const EventParams& eventParams);

    const engine::MethodTable* methodTable() const override;

private:
    void ShowSteps(const Callback& onComplete);
    void SwitchTouchesOff();
    void PlayPopupSound();
};
