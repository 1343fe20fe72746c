#pragma once
// The robot's show and its buttons: the apply button starts it, the next button (6 s later)
// reports the finished game and brings the finale. `SwitchToShow` relays the show animation's
// events.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"

class ShowScene : public engine::Behaviour {
public:
    static inline engine::Ref<ShowScene> instance;
    // The show begins.
    static inline engine::Event<> ShowCase;
    static constexpr float kNextButtonDelay = 6.0f;
    static constexpr float kStarTime = 4.0f;

    engine::Ref<engine::RectTransform> buttonAnimatePuzzle;
    engine::Ref<engine::RectTransform> nextButton;
    engine::Ref<engine::GameObject> yellowStar;

    void Awake() override;
    void ResetShowScene();
    void ShowAttachmentMenu();
    void HideAttachmentMenu();
    void ToggleApplyButton(bool on);
    void ToggleNextButton(bool on);
    void ToShow();
    void SwitchNextScene();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Ref<engine::Collider2D> _collider2D;
};

class SwitchToShow : public engine::Behaviour {
public:
    void PlayAnimation() { ShowScene::ShowCase.Raise(); }
    void HideAttachments() {
        if (ShowScene* show = ShowScene::instance.get()) show->HideAttachmentMenu();
    }
    void SwitchBackground();
    const engine::MethodTable* methodTable() const override;
};
