/*
 * Keeps the open popups as a stack and maps server error texts to terms. The static functions do
 * nothing without an instance. HideActive only asks the top popup to hide; that popup's Hide then
 * removes the entry through RemoveLastPopup.
 */
#include "src/shell/popups/UIController.h"

#include "engine/text/Localization.h"
#include "src/foundation/NDebug.h"
#include "src/shell/popups/BasePopup.h"
#include "src/shell/sounds/SoundsPlayer.h"

void UIController::Awake() {
    // A hub that is still alive keeps the role.
    if (!instance) instance = this;
    popupsAtScene.clear();
}

void UIController::AddPopup(BasePopup* popup) {
    if (UIController* c = instance.get()) c->popupsAtScene.emplace_back(popup);
}

void UIController::RemoveLastPopup(bool /*isFromHidding*/) {
    UIController* c = instance.get();
    if (c && !c->popupsAtScene.empty()) c->popupsAtScene.pop_back();
}

bool UIController::HideActive() {
    UIController* c = instance.get();
    if (!c || c->popupsAtScene.empty()) return false;
    if (BasePopup* top = c->popupsAtScene.back().get()) {
        top->Hide();
    } else {
        c->popupsAtScene.pop_back();  // a destroyed popup cannot hide itself
    }
    return true;
}

void UIController::PlayClickSound() {
    UIController* c = instance.get();
    SoundsPlayer* player = SoundsPlayer::instance.get();
    if (c && player) player->PlaySoundOneShot(c->clickSound, 1.0f);
}

std::string UIController::MatchTerm(const std::string& text) const {
    // Rows match by prefix and the first hit wins, so a longer key belongs before a shorter one it
    // starts with. A row with an empty term is passed over.
    for (const ErrorTerm& entry : errorTerms) {
        std::string term = entry.GetTerm(text);
        if (!term.empty()) return term;
    }
    return {};
}

std::string UIController::TranslateErrorKey(const std::string& text) const {
    NDebug::Log("translate error key! " + text);
    std::string term = MatchTerm(text);
    return term.empty() ? text : term;
}

std::string UIController::TranslateError(const std::string& text) const {
    NDebug::Log("translate error! " + text);
    std::string term = MatchTerm(text);
    // Each step falls back to the one before: no matching row returns the text itself, and a term
    // without a translation returns the term.
    if (term.empty()) return text;
    std::string translated = engine::Localization::GetTerm(term);
    return translated.empty() ? term : translated;
}
