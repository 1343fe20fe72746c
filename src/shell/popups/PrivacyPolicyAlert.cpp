/*
 * Start looks up the stored acceptance and either deactivates the object at once or fades and
 * scales the notice in and pauses the carousel. SavePrefs animates it out, records the acceptance
 * and releases the carousel; the object is deactivated when the scaling ends. The link handlers
 * share OpenOrShow, and the views it may activate are the ones CheckShowedContent and HideContent
 * look at.
 */
#include "src/shell/popups/PrivacyPolicyAlert.h"

#include "engine/core/MethodTable.h"
#include "engine/device/LinkOpener.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/ShellLinks.h"
#include "src/shell/tween/TweenUI.h"

namespace {
constexpr float kTime = 0.25f;
}

void PrivacyPolicyAlert::PauseCarousel(bool paused) {
    // Does nothing when no MenuSwipe is present.
    if (MenuSwipe* swipe = MenuSwipe::instance.get()) swipe->isDraggingOnPause = paused;
}

void PrivacyPolicyAlert::FadeTo(float alpha) {
    // The lambda keeps its own Ref instead of this, because the notice can be destroyed before the
    // 0.25 seconds are over.
    engine::Ref<engine::CanvasGroup> backdrop = fade;
    TweenUI::Value(kTime, 0)
        ->From(backdrop ? backdrop->alpha : 0.0f)
        ->To(alpha)
        ->OnUpdate([backdrop](float a) {
            if (engine::CanvasGroup* b = backdrop.get()) b->alpha = a;
        })
        ->Start();
}

void PrivacyPolicyAlert::Start() {
    if (UserPreferences::Instance()->privacyPolicyAccepted()) {
        // The carousel has not been paused on this path, so there is nothing to release.
        gameObject()->SetActive(false);
        return;
    }
    FadeTo(1);
    TweenUI::Scale(content.get(), kTime, 0)->To(engine::Vector3{1, 1, 1})->Start();
    PauseCarousel(true);
}

void PrivacyPolicyAlert::SavePrefs() {
    FadeTo(0);
    // Deactivation waits for the scale-out; done right away, it would cut the animation off.
    engine::Ref<engine::GameObject> notice(gameObject());
    TweenUI::Scale(content.get(), kTime, 0)
        ->To(engine::Vector3{0, 0, 0})
        ->OnComplete([notice] {
            if (engine::GameObject* n = notice.get()) n->SetActive(false);
        })
        ->Start();
    // Recorded now rather than in the tween's completion, so the acceptance holds even if the
    // notice is destroyed halfway.
    UserPreferences::Instance()->SetprivacyPolicyAccepted(true);
    PauseCarousel(false);
}

// The path is appended to the site address as it is, so it must begin with "/". Offline and
// without a view, a press has no effect.
void PrivacyPolicyAlert::OpenOrShow(const char* path, engine::GameObject* offlineView) {
    if (Misc::InternetAvailable()) {
        engine::LinkOpener::Open(ShellLinks::Page(path));
    } else if (offlineView) {
        offlineView->SetActive(true);
    }
}

void PrivacyPolicyAlert::OpenTermOfUse() { OpenOrShow("/terms.html", termOfUseView.get()); }
void PrivacyPolicyAlert::OpenPrivacyOfPolicy() { OpenOrShow("/privacy.html", privacyPolicyView.get()); }

// A view that is not assigned counts as closed.
bool PrivacyPolicyAlert::CheckShowedContent() const {
    const engine::GameObject* privacy = privacyPolicyView.get();
    const engine::GameObject* terms = termOfUseView.get();
    return (privacy && privacy->activeSelf()) || (terms && terms->activeSelf());
}

void PrivacyPolicyAlert::HideContent() {
    if (engine::GameObject* privacy = privacyPolicyView.get(); privacy && privacy->activeSelf()) privacy->SetActive(false);
    if (engine::GameObject* terms = termOfUseView.get(); terms && terms->activeSelf()) terms->SetActive(false);
}

const engine::MethodTable* PrivacyPolicyAlert::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("SavePrefs", &PrivacyPolicyAlert::SavePrefs)
                                                 .Add("OpenTermOfUse", &PrivacyPolicyAlert::OpenTermOfUse)
                                                 .Add("OpenPrivacyOfPolicy", &PrivacyPolicyAlert::OpenPrivacyOfPolicy)
                                                 .Add("HideContent", &PrivacyPolicyAlert::HideContent);
    return &table;
}
