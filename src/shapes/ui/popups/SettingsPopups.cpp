/*
 * Handles the buttons of the settings popup and the highlighting in the language chooser. The
 * settings popup borrows the config between exposure and disposal and picks its flag icon on each
 * activation. The chooser tints the image of the current language, and its own button handler only
 * closes it.
 */
#include "src/shapes/ui/popups/SettingsPopups.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/LinkOpener.h"
#include "engine/text/Localization.h"
#include "src/framework/core/IoC.h"
#include "src/shell/popups/Mail.h"

namespace Game::Shapes {

void SettingsPopup::OnExpose() {
    PopupForm::OnExpose();
    Engine::Common::IoC::TryResolve(_config);
}

void SettingsPopup::OnDispose() {
    // The config is borrowed, so the pointer is cleared and nothing is freed.
    _config = nullptr;
    PopupForm::OnDispose();
}

void SettingsPopup::OnActivate() {
    PopupForm::OnActivate();
    InvalidateState();
    ChangeIcon();
}

// Looks for the language's name anywhere in a sprite's name: "English" matches "flag_English". The
// loop does not stop at a hit, so with several matches the last one stays, and with none the icon
// keeps its sprite.
void SettingsPopup::ChangeIcon() {
    if (!targetIcon) return;
    const std::string language = engine::Localization::currentLanguage();
    // An empty string is found in every name, so without this return the last sprite in the list
    // would be shown.
    if (language.empty()) return;
    for (const auto& sprite : languagesSprite)
        if (sprite && sprite->name.find(language) != std::string::npos) targetIcon->SetSprite(sprite.get());
}

void SettingsPopup::OnRateButton() { Hide(); }

void SettingsPopup::OnFeedbackButton() {
    ::Mail::OpenContactUs();
    Hide();
}

void SettingsPopup::OnPrivacyPolicyButton() {
    // Without a config there is no address to open; the popup closes in both cases.
    if (_config) engine::LinkOpener::Open(_config->PrivacyPolicyUrl);
    else engine::Debug::Log("No config reference");
    Hide();
}

void SettingsPopup::OnLanguageButton() { PopupForm::Show("Languages"); }

const engine::MethodTable* SettingsPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("OnRateButton", &SettingsPopup::OnRateButton)
                                                 .Add("OnFeedbackButton", &SettingsPopup::OnFeedbackButton)
                                                 .Add("OnPrivacyPolicyButton", &SettingsPopup::OnPrivacyPolicyButton)
                                                 .Add("OnLanguageButton", &SettingsPopup::OnLanguageButton);
    return &table;
}

void LanguagesPopup::OnActivate() {
    PopupForm::OnActivate();
    InvalidateState();
}

void LanguagesPopup::OnUpdateState() {
    const std::string code = engine::Localization::currentLanguageCode();
    // The object's name must equal the code exactly, including case. All other images go back to
    // white, which clears the previous selection.
    for (const auto& image : _ButtonImages)
        if (image) image->SetColor(image->gameObject()->name == code ? mSelectionColor : engine::Color::white());
}

void LanguagesPopup::OnButton(const std::string& /*theCode*/) { Hide(); }

const engine::MethodTable* LanguagesPopup::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(PopupForm::methodTable()).Add("OnButton", &LanguagesPopup::OnButton);
    return &table;
}

} // namespace Game::Shapes
