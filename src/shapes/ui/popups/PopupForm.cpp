/*
 * Runs a popup from opening to closing. OnActivate calls Show, whose last tween calls OnAppear;
 * Hide mirrors it, and its last tween calls OnDisappear, which deactivates the form. Input goes
 * off when either animation starts, and OnAppear, OnDisappear and OnDispose turn it on again.
 * Popups the back key may close are listed in one PopupsContainer, reached through static methods
 * that do nothing when there is no container.
 */
#include "src/shapes/ui/popups/PopupForm.h"

#include "engine/core/ModuleState.h"
#include "engine/tween/Tweens.h"
#include "src/framework/core/IoC.h"

namespace Game::Shapes {

using Engine::UI::FormManager;

// A manager registered in IoC wins over the global instance. The result may be null, which the
// template Show checks.
FormManager* PopupForm::ResolveFormManager() {
    FormManager* manager = nullptr;
    if (Engine::Common::IoC::TryResolve(manager)) return manager;
    return FormManager::Instance();
}

PopupForm* PopupForm::Show(const std::string& theTypeName, EventHandler theBefore, EventHandler theAfter) {
    return Show<PopupForm>(theTypeName, std::move(theBefore), std::move(theAfter));
}

engine::EventSystem* PopupForm::EventSystem() const { return Manager() ? Manager()->EventSystem() : nullptr; }

const engine::MethodTable* PopupForm::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Form::methodTable()).Add("Hide", static_cast<void (PopupForm::*)()>(&PopupForm::Hide));
    return &table;
}

void PopupForm::OnExpose() {
    Form::OnExpose();
    Engine::Audio::AudioManager* channel = nullptr;
    Engine::Common::IoC::TryResolve(channel, _audioManagerName);
    _audioManager = engine::Ref<Engine::Audio::AudioManager>(channel);
}

void PopupForm::OnDispose() {
    // Killed, not completed as in FinishTweens: completing would run OnAppear or OnDisappear on a
    // form that is being disposed.
    mFadeTweener.Kill();
    mMoveTweener.Kill();
    mFallback.Kill();
    // A popup closed while its animation ran must not leave the screen without input.
    SetInput(true);
    _audioManager.Reset();
    mPopupReadyEvent.Clear();
    Form::OnDispose();
}

void PopupForm::OnActivate() {
    Form::OnActivate();
    Show();
}

// Switches the shared event system as a whole. No count is kept here, so the last call decides.
void PopupForm::SetInput(bool theOn) {
    if (engine::EventSystem* events = EventSystem()) events->SetEnabled(theOn);
}

// The members are emptied before anything completes, so an end action that reaches OnDispose finds
// no tween left to kill, and a tween it starts isn't overwritten here.
void PopupForm::FinishTweens() {
    // Completing runs the end action of the animation that is cut short.
    engine::Tween fade = std::exchange(mFadeTweener, {});
    engine::Tween move = std::exchange(mMoveTweener, {});
    engine::Tween fallback = std::exchange(mFallback, {});
    if (fade.IsActive()) fade.Complete();
    if (move.IsActive()) move.Complete();
    if (fallback.IsActive()) fallback.Complete();
}

void PopupForm::PlaySound(engine::AudioClip* theClip) {
    if (_audioManager && theClip) _audioManager->Play(theClip, false, 1, nullptr, false);
}

void PopupForm::Show() {
    if (_content) _content->SetAnchoredPosition(_hidePosition);
    if (_fadeScreen) _fadeScreen->alpha = 0;
    SetInput(false);
    FinishTweens();
    // With the default duration the dimming starts at once and ends after 0.3 s, while the panel
    // waits 0.1 s and arrives at 0.4 s. The move ends last, so it carries OnAppear.
    if (engine::CanvasGroup* fade = _fadeScreen.get())
        mFadeTweener = engine::tween::To<float>(
                           fade, [fade] { return fade->alpha; }, [fade](float a) { fade->alpha = a; }, 1.0f, _fadeDuration)
                           .SetUpdate(true);
    if (engine::RectTransform* panel = _content.get()) {
        mMoveTweener = engine::tween::To<engine::Vector2>(
                           panel, [panel] { return panel->anchoredPosition(); },
                           [panel](engine::Vector2 p) { panel->SetAnchoredPosition(p); }, _showPosition, _fadeDuration)
                           .SetDelay(SlideDelay)
                           .SetEase(engine::Ease::OutQuad)
                           .SetUpdate(true)
                           .OnComplete(this, &PopupForm::OnAppear);
    } else {
        // Without a panel, a plain delay of the same 0.4 s calls OnAppear; otherwise input would
        // stay off.
        mFallback = engine::tween::DelayedCall(this, SlideDelay + _fadeDuration, [this] { OnAppear(); });
    }
    PlaySound(_appearSound.get());
    if (isBackHidable) PopupsContainer::AddPopup(this);
}

void PopupForm::Hide() {
    // A popup that isn't active must not turn input off or take an entry from the container.
    if (!Activated()) return;
    SetInput(false);
    FinishTweens();
    // The reverse of Show: the panel leaves at once and is gone at 0.3 s, while the fade waits 0.1
    // s and ends at 0.4 s, so here the fade carries OnDisappear.
    if (engine::CanvasGroup* fade = _fadeScreen.get()) {
        mFadeTweener = engine::tween::To<float>(
                           fade, [fade] { return fade->alpha; }, [fade](float a) { fade->alpha = a; }, 0.0f, _fadeDuration)
                           .SetDelay(SlideDelay)
                           .SetUpdate(true)
                           .OnComplete(this, &PopupForm::OnDisappear);
    } else {
        mFallback = engine::tween::DelayedCall(this, SlideDelay + _fadeDuration, [this] { OnDisappear(); });
    }
    if (engine::RectTransform* panel = _content.get())
        mMoveTweener = engine::tween::To<engine::Vector2>(
                           panel, [panel] { return panel->anchoredPosition(); },
                           [panel](engine::Vector2 p) { panel->SetAnchoredPosition(p); }, _hidePosition, _fadeDuration)
                           .SetEase(engine::Ease::InQuad)
                           .SetUpdate(true);
    PlaySound(_disappearSound.get());
    PopupsContainer::RemoveLastPopup();
}

void PopupForm::OnAppear() {
    SetInput(true);
    mPopupReadyEvent.Raise(this);
}

void PopupForm::OnDisappear() {
    SetInput(true);
    DeactivateSelf();
}

// ---- container ----

namespace {
struct ContainerState {
    engine::Ref<PopupsContainer> instance;
};
} // namespace

PopupsContainer* PopupsContainer::instance() { return engine::ModuleState<ContainerState>::Get().instance.get(); }

void PopupsContainer::Awake() {
    auto& state = engine::ModuleState<ContainerState>::Get();
    if (!state.instance) state.instance = engine::Ref<PopupsContainer>(this);
    popupsAtScene.clear();
}

void PopupsContainer::OnDestroy() {
    auto& state = engine::ModuleState<ContainerState>::Get();
    // Only the container that holds the place gives it up; destroying another one changes nothing.
    if (state.instance.get() == this) state.instance.Reset();
}

void PopupsContainer::AddPopup(PopupForm* thePopup) {
    if (PopupsContainer* container = instance()) container->popupsAtScene.emplace_back(thePopup);
}

void PopupsContainer::RemoveLastPopup(bool /*theHide*/) {
    PopupsContainer* container = instance();
    if (container && !container->popupsAtScene.empty()) container->popupsAtScene.pop_back();
}

bool PopupsContainer::HideActive() {
    PopupsContainer* container = instance();
    if (!container || container->popupsAtScene.empty()) return false;
    // A popup destroyed with its scene, or closed with every form at a scene switch, leaves an
    // entry behind: it is dropped, not hidden.
    PopupForm* popup = container->popupsAtScene.back().get();
    if (!popup || !popup->Activated()) {
        // With an open popup below a destroyed one, the first pass drops the dead entry and the
        // second hides the open popup. Each repeat has one entry fewer, so the recursion ends.
        container->popupsAtScene.pop_back();
        return HideActive();
    }
    // Hide removes the entry itself, so it isn't popped here.
    popup->Hide();
    return true;
}

int PopupsContainer::Count() {
    PopupsContainer* container = instance();
    return container ? static_cast<int>(container->popupsAtScene.size()) : 0;
}

} // namespace Game::Shapes
