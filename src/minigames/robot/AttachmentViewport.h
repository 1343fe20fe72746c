#pragma once
// The bar of attachments that slides in beside the finished robot. It stands in the world with
// the robot; its list scrolls by the arrow buttons in steps of a fifth of its length.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

class AttachmentViewport : public engine::Behaviour {
public:
    static inline engine::Ref<AttachmentViewport> instance;

    // Local x of the bar: shown (on screens up to 2:1 and wider ones) and hidden.
    float shownX = 0;
    float wideShownX = -0.9f;
    float hiddenX = 3.7f;
    // The scrolled list and the local y range it moves over (0 at the top).
    engine::Ref<engine::Transform> scrollContent;
    float scrollLength = 0;
    bool isTweened = false;

    void Awake() override {
        if (!instance) instance = this;
    }
    void SwitchAttachmentMenu(bool on);
    void Up() { Scroll(+0.2f); }
    void Down() { Scroll(-0.2f); }
    void OnBeginDrag(engine::PointerEventData&) override;

    float normalizedPosition() const;

private:
    void Scroll(float by);
    engine::Tween _buttonTween;
};
