#pragma once
// The settings popup (rate, feedback, privacy, language) and the language chooser it opens.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "src/shapes/settings/Config.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes {

class SettingsPopup : public PopupForm {
public:
    // One flag per language, each named so that it contains the language's name.
    std::vector<engine::Ref<engine::Sprite>> languagesSprite;
    engine::Ref<engine::Image> targetIcon;

    void OnRateButton();
    void OnFeedbackButton();
    void OnPrivacyPolicyButton();
    void OnLanguageButton();
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;

private:
    void ChangeIcon();

    Settings::Config* _config = nullptr;
};

class LanguagesPopup : public PopupForm {
public:
    engine::Color mSelectionColor{0, 1, 1, 1};
    // Each image's object is named by a language code.
    std::vector<engine::Ref<engine::Image>> _ButtonImages;

    // The code is not used here: the language buttons of the content switch the language.
    void OnButton(const std::string& theCode);
    const engine::MethodTable* methodTable() const override;

protected:
    void OnActivate() override;
    void OnUpdateState() override;
};

} // namespace Game::Shapes
