/*
 * Keeps a form's opened and visible states and turns their changes into hooks. FormManager calls
 * Activate and then UpdateVisibility when a form opens, and SetVisible(false) and then Deactivate
 * when it closes. mActivated and mVisible hold what was last reported, so a repeated call raises
 * nothing. OnExpose clears both for the next opening, and OnDispose drops the manager, the canvas
 * references and the event handlers.
 */
#include "src/framework/ui/Form.h"

#include "engine/core/GameObject.h"
#include "src/framework/ui/FormManager.h"

namespace Game::Shapes::Engine::UI::Forms {

engine::RectTransform* Form::RectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }

bool Form::Visible() const { return gameObject() && gameObject()->activeSelf(); }

void Form::SetVisible(bool value) {
    engine::GameObject* go = gameObject();
    if (!go || go->activeSelf() == value) return;
    // An object being torn down is not switched any more; its visibility is only reported.
    if (!runtimeState().destroying && !go->isDestroyPending()) go->SetActive(value);
    // The object may still be switched on here, so UpdateVisibility would see no change; the hide
    // is reported directly, once, through mVisible.
    if (runtimeState().destroying) {
        if (mVisible) {
            mVisible = false;
            OnHide();
        }
        return;
    }
    UpdateVisibility();
}

bool Form::HasFocus() const { return mManager && mManager->FocusForm() == this; }
bool Form::HasTop() const { return mManager && mManager->TopForm() == this; }

void Form::Activate(FormManager* theManager) {
    mManager = theManager;
    if (!mActivated) SetActivated(true);
}

void Form::Deactivate(FormManager* theManager) {
    if (theManager != mManager || !mActivated) return;
    SetActivated(false);
}

void Form::SetActivated(bool value) {
    if (value == mActivated) return;
    // The flag changes before the hooks run, so a hook that asks for the same state again returns
    // at once.
    mActivated = value;
    if (value) {
        OnBeforeActivate();
        OnActivate();
    } else {
        OnDeactivate();
        OnAfterDeactivate();
    }
}

void Form::UpdateVisibility() {
    const bool active = gameObject() && gameObject()->activeSelf();
    if (active == mVisible) return;
    mVisible = active;
    if (active) OnShow();
    else OnHide();
}

Form* Form::OnDeactivateAction(std::function<void()> theAction) {
    if (theAction) AfterDeactivate().Add([action = std::move(theAction)](Form*) { action(); });
    return this;
}

void Form::DeactivateSelf() {
    if (mManager) mManager->Deactivate(gameObject());
}

void Form::OnExpose() {
    // The pending refresh stays (unlike the base).
    mDisposed = false;
    mVisible = false;
    mActivated = false;
    if (engine::GameObject* go = gameObject()) {
        mCanvas = engine::Ref<engine::Canvas>(go->GetComponent<engine::Canvas>());
        engine::CanvasScaler* scaler = go->GetComponent<engine::CanvasScaler>();
        if (!scaler) scaler = go->AddComponent<engine::CanvasScaler>();
        mCanvasScaler = engine::Ref<engine::CanvasScaler>(scaler);
    }
}

void Form::OnDispose() {
    mDisposed = true;
    // Skipped when FormManager disposes a form for its pool, since mActivated is false by then. A
    // form disposed while open leaves the stack here, before mManager is dropped.
    if (mManager && mActivated) mManager->Deactivate(gameObject());
    mCanvas.Reset();
    mCanvasScaler.Reset();
    mManager = nullptr;
    mBeforeActivate.Clear();
    mAfterDeactivate.Clear();
}

} // namespace Game::Shapes::Engine::UI::Forms
