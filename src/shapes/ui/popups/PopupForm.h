#pragma once
// The base of the shapes game's popups: the panel slides in over a dimming screen with input
// off until it has arrived, and slides out the same way before the form closes. Popups the
// back key may close are kept, newest last, in the scene's PopupsContainer.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/ui/Form.h"
#include "src/framework/ui/FormManager.h"

namespace Game::Shapes {

class PopupForm : public Engine::UI::Forms::Form {
public:
    static constexpr float SlideDelay = 0.1f;

    engine::Ref<engine::CanvasGroup> _fadeScreen;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::AudioClip> _appearSound;
    engine::Ref<engine::AudioClip> _disappearSound;
    std::string _audioManagerName = "Sfx";
    float _fadeDuration = 0.3f;
    bool isBackHidable = true;
    engine::Vector2 _hidePosition{0, -2048};
    engine::Vector2 _showPosition{0, 0};

    // Opens the form of that name with one-shot handlers; null without a form manager, when the
    // form is open already, cannot be made or is of another class.
    static PopupForm* Show(const std::string& theTypeName, EventHandler theBefore = {}, EventHandler theAfter = {});
    template <class TPopup>
    static TPopup* Show(const std::string& theTypeName, EventHandler theBefore = {}, EventHandler theAfter = {}) {
        Engine::UI::FormManager* manager = ResolveFormManager();
        return manager ? manager->Activate<TPopup>(theTypeName, std::move(theBefore), std::move(theAfter)) : nullptr;
    }
    static Engine::UI::FormManager* ResolveFormManager();

    virtual void Show();
    virtual void Hide();
    virtual void OnAppear();
    virtual void OnDisappear();

    // Raised when the popup has appeared.
    engine::Event<Form*>& PopupReadyEvent() { return mPopupReadyEvent; }
    engine::EventSystem* EventSystem() const;
    // "Hide" for the close buttons.
    const engine::MethodTable* methodTable() const override;
    bool IsAnimating() const { return mFadeTweener.IsActive() || mMoveTweener.IsActive() || mFallback.IsActive(); }

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;

    void PlaySound(engine::AudioClip* theClip);

private:
    void SetInput(bool theOn);
    void FinishTweens();

    engine::Tween mFadeTweener;
    engine::Tween mMoveTweener;
    engine::Tween mFallback; // ends the animation when there is no panel or fade screen
    engine::Ref<Engine::Audio::AudioManager> _audioManager;
    engine::Event<Form*> mPopupReadyEvent;
};

// The popups the back key may close, oldest first.
class PopupsContainer : public engine::Behaviour {
public:
    static PopupsContainer* instance();

    void Awake() override;
    void OnDestroy() override;

    static void AddPopup(PopupForm* thePopup);
    // Removes the last entry, whichever popup it is; the flag is not used.
    static void RemoveLastPopup(bool theHide = false);
    // Hides the newest popup; false when there is none.
    static bool HideActive();
    static int Count();

    std::vector<engine::Ref<PopupForm>> popupsAtScene;
};

} // namespace Game::Shapes
