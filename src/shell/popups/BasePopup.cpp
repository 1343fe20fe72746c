/*
 * Slides a panel and fades its backdrop with tweens that share one tag, so that a new showing or
 * hiding can stop the one in progress. Show either runs ShowSteps directly or hands it to the
 * parental gate as the success action. ShowSteps and Hide turn the event system off before they
 * animate, and a tween's completion callback turns it on again. ShowSteps pushes the popup on
 * UIController's stack and Hide pops the last entry.
 */
#include "src/shell/popups/BasePopup.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/sounds/SoundController.h"
#include "src/shell/tween/TweenUI.h"

namespace {
constexpr const char* kPopupTag = "popup";
} // namespace

void BasePopup::Show(Callback onComplete) {
    if (!canShowParentalGateBeforeShow) {
        ShowSteps(onComplete);
        return;
    }
    UIController* controller = UIController::instance.get();
    ParentGateNumbers* gate = controller ? controller->parentGateNumber.get() : nullptr;
    // Without a gate the popup stays closed rather than opening unguarded; neither onComplete nor
    // onClose runs.
    if (!gate) {
        engine::Debug::LogWarning("BasePopup: no parental gate in the scene; " + gameObject()->name + " is not shown");
        return;
    }
    // onClose doubles as the gate's fail action, so a caller waiting for this popup to close also
    // hears of a wrong answer. It is passed as a copy and stays set for the popup's own Hide.
    gate->Show(engine::IfAlive(this, [onComplete](BasePopup* popup) { popup->ShowSteps(onComplete); }), onClose);
}

void BasePopup::SwitchTouchesOff() {
    // Kept in the member so that the completion callbacks re-enable the very event system that was
    // disabled here.
    if (!eventSystem) eventSystem = engine::EventSystem::current();
    if (engine::EventSystem* es = eventSystem.get()) es->SetEnabled(false);
}

void BasePopup::PlayPopupSound() {
    if (!popupSound) return;
    if (auto* ui = Coloring::Scripts::SoundController::instance.get()) ui->PlaySound(popupSound, 1.0f);
}

void BasePopup::ShowSteps(const Callback& onComplete) {
    UIController::AddPopup(this);
    SwitchTouchesOff();
    engine::CanvasGroup* backdrop = fadeScreen.get();
    engine::RectTransform* panel = content.get();
    // Only an inactive popup is put at its start position. One that is still sliding out carries
    // on from where it is: with the backdrop at 0.4, the fade below runs from 0.4 to 1.
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        if (panel) panel->SetAnchoredPosition3D(hidePosition);
        if (backdrop) backdrop->alpha = 0;
    }
    transform()->SetAsLastSibling();
    PlayPopupSound();
    TweenUI::Stop(panel, kPopupTag);
    // The tween can outlive the backdrop, so the lambda holds a Ref and checks it at each update.
    engine::Ref<engine::CanvasGroup> backdropRef(backdrop);
    TweenUI::Value(0.3f, 0)
        ->From(backdrop ? backdrop->alpha : 0.0f)
        ->To(1)
        ->OnUpdate([backdropRef](float a) {
            if (engine::CanvasGroup* b = backdropRef.get()) b->alpha = a;
        })
        ->Target(panel)
        ->Tags({kPopupTag})
        ->Start();
    // onComplete runs even if the popup is gone by then; only switching touches on needs it alive.
    engine::Ref<BasePopup> self(this);
    TweenUI::Move(panel, 0.3f, 0.1f)
        ->To(showPosition)
        ->Tags({kPopupTag})
        ->OnComplete([self, onComplete] {
            if (BasePopup* popup = self.get())
                if (engine::EventSystem* es = popup->eventSystem.get()) es->SetEnabled(true);
            if (onComplete) onComplete();
        })
        ->Start();
    // Called as the slide-in starts, not when it ends.
    OnShow();
}

void BasePopup::Hide(Callback onComplete) {
    // A popup that is already inactive must not pop another popup's entry off the stack.
    // onComplete is not called in this case.
    if (!gameObject()->activeSelf()) return;
    UIController::RemoveLastPopup(true);
    SwitchTouchesOff();
    PlayPopupSound();
    engine::RectTransform* panel = content.get();
    engine::CanvasGroup* backdrop = fadeScreen.get();
    TweenUI::Stop(panel, kPopupTag);
    engine::Ref<engine::CanvasGroup> backdropRef(backdrop);
    TweenUI::Value(0.3f, 0.1f)
        ->From(backdrop ? backdrop->alpha : 1.0f)
        ->To(0)
        ->OnUpdate([backdropRef](float a) {
            if (engine::CanvasGroup* b = backdropRef.get()) b->alpha = a;
        })
        ->Target(panel)
        ->Tags({kPopupTag})
        ->OnComplete(engine::IfAlive(this, [onComplete](BasePopup* popup) {
            popup->gameObject()->SetActive(false);
            if (engine::EventSystem* es = popup->eventSystem.get()) es->SetEnabled(true);
            // Dropped so that the next showing looks up the current event system afresh.
            popup->eventSystem = nullptr;
            if (onComplete) onComplete();
            // Moved out and cleared before the call, so it runs once and the handler can set a new
            // onClose without losing it.
            Callback close = std::move(popup->onClose);
            popup->onClose = nullptr;
            if (close) close();
        }))
        ->Start();
    TweenUI::Move(panel, 0.3f, 0)->To(hidePosition)->Tags({kPopupTag})->Start();
}

void BasePopup::SendEvent(const std::string& eventName, const EventParams& eventParams) {
    AnalyticsManager::Instance()->SendEventAppMetrica(eventName, eventParams);
}

const engine::MethodTable* BasePopup::methodTable() const {
    // Built once, on top of the base class's entries. The casts pick the overloads without
    // arguments from the overloaded names.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("Show", static_cast<void (BasePopup::*)()>(&BasePopup::Show))
                                                 .Add("Hide", static_cast<void (BasePopup::*)()>(&BasePopup::Hide));
    return &table;
}
