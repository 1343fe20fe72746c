/*
 * Declares the form manager and the list of templates it draws on. The Activate templates turn the
 * wanted form class into a plain lookup function, and ActivateInternal does the work for all of
 * them. An object is in mForms while open and in mPool while closed, not in both. Both hold
 * references that turn empty when the object is destroyed elsewhere, so each use has to allow for
 * that.
 */
#pragma once
// The stack of open forms: creates forms from the templates of a FormSettings asset by name,
// keeps closed ones in a pool (one per name), keeps the canvases' drawing order equal to the
// stack order, tells forms when they come to or leave the top, and tracks the UI focus.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/framework/collections/AuthoredCollections.h"
#include "src/framework/ui/Form.h"

namespace Game::Shapes::Engine::UI {

// The form templates, found by object name.
class FormSettings : public Quillforms::Collections::List<engine::GameObject*> {
public:
    // Gives the first live template with exactly this name, or null.
    engine::GameObject* Find(std::string_view theName) const;
};

class FormManager {
public:
    using Form = Forms::Form;
    using FormEventHandler = std::function<void(FormManager*, Form*)>;
    using FormPrefabResolver = std::function<bool(const std::string& theFormName, std::string& theTemplateName)>;

    // Builds the manager that Instance() returns; before the first call Instance() gives null. A
    // later call replaces the manager and destroys the former one, so pointers to it must not be
    // kept.
    static FormManager* GetInstance(engine::EventSystem* theEventSystem, FormSettings* theSettings);
    static FormManager* Instance() { return sInstance.get(); }

    FormManager(engine::EventSystem* theEventSystem, FormSettings* theSettings);

    // Gives null when a form of this name is already open, or when its template is not found or
    // has no TForm.
    template <class TForm = Form>
    TForm* Activate(const std::string& theFormName, Form::EventHandler theBefore = {}, Form::EventHandler theAfter = {}) {
        return Activate<TForm>(theFormName, ResolveTemplate(theFormName), std::move(theBefore), std::move(theAfter));
    }
    // Names the template directly, past the resolver, so several form names can share one
    // template.
    template <class TForm = Form>
    TForm* Activate(const std::string& theFormName, const std::string& theTemplateName, Form::EventHandler theBefore,
                    Form::EventHandler theAfter) {
        // The lambda captures nothing, so it converts to the function pointer that
        // ActivateInternal takes and carries TForm into code that is not a template.
        return dynamic_cast<TForm*>(ActivateInternal(
            theFormName, theTemplateName, std::move(theBefore), std::move(theAfter),
            [](engine::GameObject* go) -> Form* { return go->GetComponent<TForm>(); }));
    }

    bool Deactivate(const std::string& theFormName);
    // Returns false, changing nothing, for null, for an object without a Form and for one that is
    // not on the stack.
    bool Deactivate(engine::GameObject* theForm);
    void DeactivateAll();
    void DestroyAll();
    void ClearPool();
    // True only for a closed form whose object is still alive; opening it takes it out of the
    // pool.
    bool IsFormInCache(const std::string& theName) const;
    bool Contains(const std::string& theName) const;

    engine::GameObject* Get(const std::string& theName) const;
    template <class TForm>
    TForm* Get(const std::string& theName) const {
        engine::GameObject* go = Get(theName);
        return go ? go->GetComponent<TForm>() : nullptr;
    }
    // Searches from the bottom, so with two matching forms open the lower one is returned.
    template <class TForm>
    TForm* Get() const {
        for (engine::GameObject* go : OpenForms())
            if (TForm* f = go->GetComponent<TForm>()) return f;
        return nullptr;
    }
    engine::GameObject* FindForm(const std::function<bool(engine::GameObject*)>& thePredicate) const;

    engine::GameObject* TopFormObject() const;
    Form* TopForm() const;
    engine::GameObject* TopNormalFormObject() const;
    Form* TopNormalForm() const;
    engine::GameObject* TopDialogFormObject() const;
    Form* TopDialogForm() const;

    engine::EventSystem* EventSystem() const { return mEventSystem.get(); }
    engine::GameObject* Container();
    engine::GameObject* FocusObject() const;
    void SetFocusObject(engine::GameObject* theObject);
    Form* FocusForm() const;

    engine::Event<FormManager*, Form*>& ActivateEvent() { return mActivateFormEvent; }
    engine::Event<FormManager*, Form*>& DeactivateEvent() { return mDeactivateFormEvent; }
    // The resolver gets the form name and fills in the template name; when it returns false, the
    // form name is used.
    void SetPrefabResolver(FormPrefabResolver theResolver) { mPrefabResolver = std::move(theResolver); }

    // The back key for the current screen: the top form's BackButton; false with no form open.
    bool BackButton();

    // Open form objects, bottom first.
    std::vector<engine::GameObject*> OpenForms() const;
    int OpenCount() const { return static_cast<int>(OpenForms().size()); }

private:
    std::string ResolveTemplate(const std::string& theFormName) const;
    Form* ActivateInternal(const std::string& theFormName, const std::string& theTemplateName,
                           Form::EventHandler theBefore, Form::EventHandler theAfter,
                           Form* (*theGetForm)(engine::GameObject*));
    void Renumber();
    void Prune();

    static inline std::unique_ptr<FormManager> sInstance;

    engine::Ref<engine::GameObject> mContainer;
    engine::Event<FormManager*, Form*> mActivateFormEvent;
    engine::Event<FormManager*, Form*> mDeactivateFormEvent;
    FormPrefabResolver mPrefabResolver;
    // The last entry is the top form. Empty references can stay until Prune runs, so read the
    // stack through OpenForms.
    std::list<engine::Ref<engine::GameObject>> mForms;
    // Closed forms by form name, switched off and disposed until they are opened again.
    std::map<std::string, engine::Ref<engine::GameObject>> mPool;
    engine::Ref<engine::EventSystem> mEventSystem;
    engine::Ref<FormSettings> mSettings;
};

} // namespace Game::Shapes::Engine::UI
