/*
 * Opens, stacks and closes forms by object name. ActivateInternal takes an object from mPool or
 * instantiates a template, appends it to mForms and runs the opening hooks; Deactivate takes it
 * out, tells the form below, and pools or destroys the object. The end of mForms is the top of the
 * stack, and lookups of open forms work on OpenForms, a copy without dead references. Closing a
 * form renumbers the canvases from 0 at the bottom.
 */
#include "src/framework/ui/FormManager.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace Game::Shapes::Engine::UI {

using Forms::FormType;

engine::GameObject* FormSettings::Find(std::string_view theName) const {
    for (engine::GameObject* go : _items)
        if (engine::IsAlive(go) && go->name == theName) return go;
    return nullptr;
}

FormManager* FormManager::GetInstance(engine::EventSystem* theEventSystem, FormSettings* theSettings) {
    sInstance = std::make_unique<FormManager>(theEventSystem, theSettings);
    return sInstance.get();
}

FormManager::FormManager(engine::EventSystem* theEventSystem, FormSettings* theSettings)
    : mEventSystem(theEventSystem), mSettings(theSettings) {}

// A form object destroyed elsewhere leaves an empty reference in the list; those are dropped here.
void FormManager::Prune() {
    mForms.remove_if([](const engine::Ref<engine::GameObject>& r) { return !r; });
}

std::vector<engine::GameObject*> FormManager::OpenForms() const {
    std::vector<engine::GameObject*> out;
    for (const auto& r : mForms)
        if (r) out.push_back(r.get());
    return out;
}

std::string FormManager::ResolveTemplate(const std::string& theFormName) const {
    std::string templateName;
    // The resolver's answer counts only when it returns true; otherwise the form name serves as
    // the template name too.
    if (mPrefabResolver && mPrefabResolver(theFormName, templateName)) return templateName;
    return theFormName;
}

engine::GameObject* FormManager::Container() {
    // Built on first use, and again after the old one was destroyed, for example by DestroyAll.
    if (!mContainer) {
        engine::GameObject* ui = engine::GameObject::Create("UI");
        engine::DontDestroyOnLoad(ui);
        mContainer = engine::Ref<engine::GameObject>(ui);
    }
    return mContainer.get();
}

FormManager::Form* FormManager::ActivateInternal(const std::string& theFormName, const std::string& theTemplateName,
                                                 Form::EventHandler theBefore, Form::EventHandler theAfter,
                                                 Form* (*theGetForm)(engine::GameObject*)) {
    Prune();
    if (Contains(theFormName)) return nullptr;
    engine::GameObject* container = Container();
    if (!container) return nullptr;

    engine::GameObject* object = nullptr;
    Form* form = nullptr;
    // The pool is keyed by form name, not template name. An entry whose object has died leaves
    // object null, so a fresh one is instantiated below.
    if (auto pooled = mPool.find(theFormName); pooled != mPool.end()) {
        object = pooled->second.get();
        mPool.erase(pooled);
        // A pooled object without the requested component is destroyed and this call fails; the
        // next call finds no entry and starts from the template.
        if (object && !theGetForm(object)) {
            engine::Object::Destroy(object);
            return nullptr;
        }
        if (object) {
            object->SetActive(true);
            form = theGetForm(object);
            // Dispose cleared the form's canvas reference when it was pooled; Expose looks it up
            // again, which the Canvas check below relies on.
            form->Expose();
        }
    }
    if (!object) {
        engine::GameObject* prefab = mSettings ? mSettings->Find(theTemplateName) : nullptr;
        if (!prefab || !theGetForm(prefab)) return nullptr;
        object = engine::Instantiate(prefab);
        form = theGetForm(object);
    }
    if (!form || !form->Canvas()) {
        engine::Object::Destroy(object); // not left behind in the scene
        return nullptr;
    }

    // Read before the new form joins mForms, as afterwards the new form would be the top itself.
    engine::GameObject* formerTop = TopFormObject();
    engine::Canvas* canvas = form->Canvas();
    // The count before adding is the new form's place in the stack: with two forms open at 0 and
    // 1, it gets 2.
    canvas->sortingOrder = static_cast<int>(OpenForms().size());
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->SetWorldCamera(engine::Camera::main());

    object->transform()->SetParent(container->transform(), true);
    // Contains, Get and the pool go by this name, so the template's own name must not stay on the
    // object.
    object->name = theFormName;
    mForms.emplace_back(object);

    // Handlers go in before Activate, which raises BeforeActivate; added later, they would miss
    // it.
    if (theBefore) form->BeforeActivate().Add(std::move(theBefore));
    if (theAfter) form->AfterDeactivate().Add(std::move(theAfter));
    form->Activate(this);
    form->UpdateVisibility();

    if (formerTop)
        if (Form* top = formerTop->GetComponent<Form>()) top->LostTop();
    form->GotTop();
    mActivateFormEvent.Raise(this, form);
    return form;
}

bool FormManager::Deactivate(const std::string& theFormName) { return Deactivate(Get(theFormName)); }

bool FormManager::Deactivate(engine::GameObject* theForm) {
    if (!theForm) return false;
    Form* form = theForm->GetComponent<Form>();
    if (!form) return false;
    auto it = std::find_if(mForms.begin(), mForms.end(), [&](const auto& r) { return r.get() == theForm; });
    if (it == mForms.end()) return false;
    // Taken out before the hooks run, so TopForm already gives the form below, and a nested
    // Deactivate of this form returns false.
    mForms.erase(it);
    Prune();

    form->LostTop();
    if (Form* top = TopForm()) top->GotTop();
    mDeactivateFormEvent.Raise(this, form);

    // Asked before the form is hidden and its hooks run, as those may move the focus.
    const bool hadFocus = form->Manager() && form->Manager()->FocusForm() == form;
    form->SetVisible(false);
    form->Deactivate(this);
    if (hadFocus) {
        if (mEventSystem) mEventSystem->SetSelectedGameObject(nullptr);
        engine::Canvas::ForceUpdateCanvases();
    }

    // A form that is already disposed got here from its own OnDispose, so it is neither pooled nor
    // destroyed again.
    if (!form->Disposed()) {
        const std::string name = theForm->name;
        auto pooled = mPool.find(name);
        if (form->mAutoDestroy) {
            engine::Object::Destroy(theForm);
        } else if (pooled == mPool.end() || !pooled->second) {
            theForm->SetActive(false);
            form->Dispose();
            mPool[name] = engine::Ref<engine::GameObject>(theForm);
        } else {
            engine::Object::Destroy(theForm);
        }
    }
    Renumber();
    return true;
}

void FormManager::Renumber() {
    int order = 0;
    // Only forms with a canvas use up a number; closing the middle of 0, 1, 2 leaves 0 and 1.
    for (engine::GameObject* go : OpenForms())
        if (Form* f = go->GetComponent<Form>(); f && f->Canvas()) f->Canvas()->sortingOrder = order++;
}

void FormManager::DeactivateAll() {
    // Closes from the top down. The break keeps a top that Deactivate refuses from being tried
    // forever.
    while (engine::GameObject* top = TopFormObject())
        if (!Deactivate(top)) break;
}

// Destroys the top form's parent, normally the container, and with it the pooled forms still under
// it. With no form open nothing happens, even if the pool is filled.
void FormManager::DestroyAll() {
    engine::GameObject* top = TopFormObject();
    if (!top) return;
    engine::Transform* parent = top->transform()->parent();
    engine::Object::Destroy(parent ? parent->gameObject() : top);
}

void FormManager::ClearPool() {
    for (auto& [name, object] : mPool)
        if (object) engine::Object::Destroy(object.get());
    mPool.clear();
}

bool FormManager::IsFormInCache(const std::string& theName) const {
    auto it = mPool.find(theName);
    return it != mPool.end() && it->second;
}

bool FormManager::Contains(const std::string& theName) const { return Get(theName) != nullptr; }

engine::GameObject* FormManager::Get(const std::string& theName) const {
    for (engine::GameObject* go : OpenForms())
        if (go->name == theName) return go;
    return nullptr;
}

engine::GameObject* FormManager::FindForm(const std::function<bool(engine::GameObject*)>& thePredicate) const {
    const auto open = OpenForms();
    // Walks from the top down, so the match nearest the top wins.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (thePredicate(*it)) return *it;
    return nullptr;
}

engine::GameObject* FormManager::TopFormObject() const {
    const auto open = OpenForms();
    return open.empty() ? nullptr : open.back();
}

FormManager::Form* FormManager::TopForm() const {
    engine::GameObject* go = TopFormObject();
    return go ? go->GetComponent<Form>() : nullptr;
}

// Forms of type Undefined are passed over, so the result can lie below TopFormObject.
engine::GameObject* FormManager::TopNormalFormObject() const {
    return FindForm([](engine::GameObject* go) {
        Form* f = go->GetComponent<Form>();
        return f && (f->Type() == FormType::Basic || f->Type() == FormType::Dialog);
    });
}

FormManager::Form* FormManager::TopNormalForm() const {
    engine::GameObject* go = TopNormalFormObject();
    return go ? go->GetComponent<Form>() : nullptr;
}

engine::GameObject* FormManager::TopDialogFormObject() const {
    return FindForm([](engine::GameObject* go) {
        Form* f = go->GetComponent<Form>();
        return f && f->Type() == FormType::Dialog;
    });
}

FormManager::Form* FormManager::TopDialogForm() const {
    engine::GameObject* go = TopDialogFormObject();
    return go ? go->GetComponent<Form>() : nullptr;
}

engine::GameObject* FormManager::FocusObject() const {
    return mEventSystem ? mEventSystem->currentSelectedGameObject() : nullptr;
}

void FormManager::SetFocusObject(engine::GameObject* theObject) {
    if (!mEventSystem) return;
    // An object that is not active in the hierarchy clears the selection instead of taking it.
    mEventSystem->SetSelectedGameObject(theObject && theObject->activeInHierarchy() ? theObject : nullptr);
}

FormManager::Form* FormManager::FocusForm() const {
    engine::GameObject* focus = FocusObject();
    return focus ? focus->GetComponentInParent<Form>(true) : nullptr;
}

bool FormManager::BackButton() {
    Form* top = TopForm();
    if (!top) return false;
    top->BackButton();
    return true;
}

} // namespace Game::Shapes::Engine::UI
