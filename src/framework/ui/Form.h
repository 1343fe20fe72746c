#pragma once
// Screens and popups: forms opened by name on the FormManager's stack. A form refreshes lazily
// (StateComponent), is exposed when taken from the pool and disposed when put back.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/core/OneShotEvent.h"
#include "src/framework/core/ResettableComponent.h"

namespace Game::Shapes::Engine::UI {

class FormManager;

namespace Forms {

enum class FormType { Undefined = 0, Basic = 1, Dialog = 2 };

class Form : public Components::StateComponent {
public:
    using EventHandler = std::function<void(Form*)>;

    // Set on the template.
    FormType mType = FormType::Undefined;
    bool mAutoDestroy = false;

    FormManager* Manager() const { return mManager; }
    engine::Canvas* Canvas() const { return mCanvas.get(); }
    engine::CanvasScaler* CanvasScaler() const { return mCanvasScaler.get(); }
    FormType Type() const { return mType; }
    bool Activated() const { return mActivated; }
    engine::RectTransform* RectTransform() const;
    bool AutoDestroy() const { return mAutoDestroy; }
    void SetAutoDestroy(bool value) { mAutoDestroy = value; }

    bool Visible() const;
    void SetVisible(bool value);
    bool HasFocus() const;
    bool HasTop() const;

    engine::Event<Form*>& BeforeActivate() { return mBeforeActivate.event(); }
    engine::Event<Form*>& AfterDeactivate() { return mAfterDeactivate.event(); }

    void Activate(FormManager* theManager);
    void Deactivate(FormManager* theManager);
    void UpdateVisibility();
    // Runs the action after the form closes; for chaining after opening.
    Form* OnDeactivateAction(std::function<void()> theAction);

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnBeforeActivate() { mBeforeActivate.Raise(this); }
    virtual void OnAfterDeactivate() { mAfterDeactivate.Raise(this); }
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void GotTop() {}
    virtual void LostTop() {}
    virtual void BackButton() {}
    virtual void DeactivateSelf();

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    void SetActivated(bool value);

    FormManager* mManager = nullptr;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::CanvasScaler> mCanvasScaler;
    bool mVisible = false;
    bool mActivated = false;
    Common::OneShotEvent<Form*> mBeforeActivate;
    Common::OneShotEvent<Form*> mAfterDeactivate;
};

} // namespace Forms
} // namespace Game::Shapes::Engine::UI
