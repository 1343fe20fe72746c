#pragma once
// The privacy notice over the menu, shown until accepted once; the carousel cannot be dragged
// meanwhile. Its links open the web pages, or the in-app texts when offline.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

class PrivacyPolicyAlert : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::CanvasGroup> fade;
    engine::Ref<engine::GameObject> termOfUseView;
    engine::Ref<engine::GameObject> privacyPolicyView;

    void Start() override;
    void SavePrefs();
    void OpenTermOfUse();
    void OpenPrivacyOfPolicy();
    bool CheckShowedContent() const;
    void HideContent();

    const engine::MethodTable* methodTable() const override;

private:
    void FadeTo(float alpha);
    static void PauseCarousel(bool paused);
    void OpenOrShow(const char* path, engine::GameObject* offlineView);
};
