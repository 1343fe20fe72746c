/*
 * Fades an error line in and out against the groups it covers, using one tween owner so that a
 * running fade can be stopped. The flag hiden changes only when a fade completes or HideErrorFast
 * runs, so it stays true during a fade-in and false during a fade-out. The two fading flags tell
 * those phases apart.
 */
#include "src/account/AlertError.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "src/account/AccountSettings.h"
#include "src/shell/tween/TweenUiSecond.h"

void AlertError::OnEnable() { engine::Localization::languageChanged().Add(this, &AlertError::LocalizeErrorText); }

void AlertError::OnDisable() { engine::Localization::languageChanged().Remove(this, &AlertError::LocalizeErrorText); }

// The two sets mirror each other: at f = 0.25 the error groups have alpha 0.25 and the covered
// groups 0.75.
void AlertError::SetFade(float f) {
    for (auto& group : hideInError)
        if (engine::CanvasGroup* g = group.get()) g->alpha = 1 - f;
    for (auto& group : showInErrors)
        if (engine::CanvasGroup* g = group.get()) g->alpha = f;
}

void AlertError::ShowError(const std::string& text) {
    if (text.empty()) {
        HideError();
        return;
    }
    if (!hiden) return;
    TweenUi::Stop(this); // a fade-in already running starts again with this text
    for (auto& group : showInErrors)
        if (engine::CanvasGroup* g = group.get()) {
            // Made transparent before activation, so the group does not appear at an earlier
            // alpha.
            g->alpha = 0;
            g->gameObject()->SetActive(true);
        }
    if (engine::Text* label = errorText.get()) label->SetText(text);
    fadingIn_ = true;
    TweenUi::Value(0.2f, 0)
        ->From(0)
        ->To(1)
        ->OnUpdate(engine::IfAlive(this, [](AlertError* self, float f) { self->SetFade(f); }))
        ->OnComplete(engine::IfAlive(this, [](AlertError* self) {
            self->fadingIn_ = false;
            self->hiden = false;
        }))
        ->Start(this);
}

void AlertError::HideError() {
    // Without the fadingOut_ test, a second call would start another fade from full strength.
    if (hiden || fadingOut_) return;
    fadingOut_ = true;
    TweenUi::Value(0.25f, 0)
        ->From(1)
        ->To(0)
        ->OnUpdate(engine::IfAlive(this, [](AlertError* self, float f) { self->SetFade(f); }))
        ->OnComplete(engine::IfAlive(this, [](AlertError* self) {
            // Deactivated only at the end, since the groups must stay active to be seen fading.
            for (auto& group : self->showInErrors)
                if (engine::CanvasGroup* g = group.get()) g->gameObject()->SetActive(false);
            self->fadingOut_ = false;
            self->hiden = true;
        }))
        ->Start(this);
}

void AlertError::HideErrorFast() {
    // During a fade-in hiden is still true, so fadingIn_ must be tested too or the error would go
    // on appearing.
    if (hiden && !fadingIn_) return;
    // Stopped first so that no later tween step overwrites the alphas set below. The completion
    // callbacks no longer do their part, so the flags are set by hand.
    TweenUi::Stop(this);
    for (auto& group : hideInError)
        if (engine::CanvasGroup* g = group.get()) g->alpha = 1;
    for (auto& group : showInErrors)
        if (engine::CanvasGroup* g = group.get()) {
            g->alpha = 0;
            g->gameObject()->SetActive(false);
        }
    fadingIn_ = fadingOut_ = false;
    hiden = true;
}

void AlertError::LocalizeErrorText() {
    if (AccountSettings::currentErrorTextKey.empty() || hiden) return;
    if (engine::Text* label = errorText.get()) label->SetText(AccountSettings::GetText(AccountSettings::currentErrorTextKey));
}
