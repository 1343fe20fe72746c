#pragma once
// The per-scene hub of the popups: the scene's popups by role, the stack of open popups (the
// back key closes from the top), the server error-text table and the UI click sound.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerRuntimeRef.h"
#include "engine/core/Ref.h"
#include "src/shell/popups/ErrorTerm.h"

class BasePopup;
class ParentGateNumbers;
class RatePopup;
class DeletePopup;
class ExitPopup;
class DownloadPopup;
class ProcessingScreen;
class PrivacyPolicyAlert;

class UIController : public engine::Behaviour {
public:
    // The current menu's hub; each runtime starts without one.
    static inline engine::PerRuntimeRef<UIController> instance;

    engine::Ref<ParentGateNumbers> parentGateNumber;
    engine::Ref<RatePopup> ratePopup;
    engine::Ref<DeletePopup> deletePopup;
    engine::Ref<BasePopup> connectionPopup;
    engine::Ref<BasePopup> diskSpaceAlert;
    engine::Ref<BasePopup> restorePasswordMessage;
    engine::Ref<ExitPopup> exitPopup;
    engine::Ref<DownloadPopup> downloadPopup;
    engine::Ref<ProcessingScreen> processingScreen;
    engine::Ref<PrivacyPolicyAlert> privacyPolicyAlert;
    engine::Ref<engine::AudioClip> clickSound;
    std::vector<engine::Ref<BasePopup>> popupsAtScene;
    std::vector<ErrorTerm> errorTerms;

    void Awake() override;

    int OpenPopUpsCount() const { return static_cast<int>(popupsAtScene.size()); }

    static void AddPopup(BasePopup* popup);
    static void RemoveLastPopup(bool isFromHidding);
    // Hides the top popup; false when none is open.
    static bool HideActive();
    static void PlayClickSound();

    // The first matching entry's term, or the text unchanged.
    std::string TranslateErrorKey(const std::string& text) const;
    // The same, translated.
    std::string TranslateError(const std::string& text) const;

private:
    std::string MatchTerm(const std::string& text) const;
};
