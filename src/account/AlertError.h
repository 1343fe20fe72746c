#pragma once
// The error line under an account form. Showing fades the error in over 0.2 s while the groups it
// covers fade out; hiding fades back over 0.25 s. While an error is shown (or fading out) a new text
// waits for the line to be hidden; a new text during the fade-in starts the fade-in again. The shown
// error is translated again when the language changes.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class AlertError : public engine::Behaviour {
public:
    engine::Ref<engine::Text> errorText;
    std::vector<engine::Ref<engine::CanvasGroup>> hideInError;
    std::vector<engine::Ref<engine::CanvasGroup>> showInErrors;
    bool hiden = true;

    void OnEnable() override;
    void OnDisable() override;

    void ShowError(const std::string& text);
    void HideError();
    void HideErrorFast();
    void LocalizeErrorText();

private:
    void SetFade(float f);
    bool fadingIn_ = false;
    bool fadingOut_ = false;
};
