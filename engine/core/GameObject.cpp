/*
 * Builds game objects, enters them in the runtime's lists and carries activation, messages,
 * searches and destruction to them. Creation binds a transform to the object first, then registers
 * it either as a template or in the scene-wide registry, and last links it to a parent or a scene.
 * Scene and template status are read from the root of the tree, so these queries walk up through
 * the parents. Searches scan the registry in order, skipping null, dead and inactive entries.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace detail {
// Returns the runtime's own list by reference, so creating an object while iterating over it can
// invalidate the iteration.
const std::vector<GameObject*>& AllGameObjects() { return Rt().gameObjects; }
} // namespace detail

GameObject::~GameObject() = default; // components are freed by the runtime's graveyard

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

GameObject* GameObject::CreateTemplate(std::string name) { return CreateTemplateWith<Transform>(std::move(name)); }

GameObject* GameObject::CreateInternal(std::string name, Transform* parent,
                                       std::pair<Transform*, Component* (*)(const Component&)> transform,
                                       bool asTemplate) {
    Runtime::Impl& rt = Rt();
    auto* go = new GameObject();
    go->name = std::move(name);
    Transform* t = transform.first;
    // The transform bypasses Attach: it is wired by hand, with no callbacks and already marked as
    // awoken.
    t->gameObject_ = go;
    t->runtimeState().cloneFn = transform.second;
    t->runtimeState().callbackMask = 0;
    t->runtimeState().awoken = true;
    go->transform_ = t;
    go->components_.push_back(t);
    ++go->componentsVersion_;
    // isTemplate looks at the parent's root, so an object created anywhere below a template
    // becomes a template too.
    const bool underTemplate = parent && parent->gameObject()->isTemplate();
    go->template_ = asTemplate || underTemplate;
    if (go->template_) {
        rt.templates.push_back(go);
    } else {
        // Taken before push_back, so the index equals the slot the object is about to get.
        go->registryIndex_ = static_cast<int>(rt.gameObjects.size());
        rt.gameObjects.push_back(go);
    }
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        parent->OnChildrenChanged();
        // A new object has its own flag set, so its state in the hierarchy is simply the parent's.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        go->activeInHierarchy_ = true;
        if (!go->template_) rt.AddRoot(go, rt.SceneForNewRoot());
    }
    return go;
}

void GameObject::Attach(Component* c, unsigned callbackMask, Component* (*clone)(const Component&)) {
    c->gameObject_ = this;
    c->name = name;
    c->state_.callbackMask = callbackMask;
    c->state_.cloneFn = clone;
    // The component joins the list before AwakeAndEnable, so lookups made from its Awake can find
    // it. Without a runtime it is attached but not woken.
    components_.push_back(c);
    ++componentsVersion_;
    if (Runtime::Impl* rt = RtOrNull()) rt->AwakeAndEnable(c);
}

Scene GameObject::scene() const {
    const GameObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->gameObject();
    return Scene{root->sceneHandle_};
}

bool GameObject::isTemplate() const {
    const GameObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->gameObject();
    // Uses the root's flag, not its own, so the answer follows the object when it moves to another
    // tree.
    return root->template_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A dead object, or one being destroyed, only records the flag; nothing is propagated.
    if (!alive() || runtimeDestroying_) return;
    const bool parentActive = transform_->parent() ? transform_->parent()->gameObject()->activeInHierarchy_ : true;
    const bool wasActive = activeInHierarchy_;
    Rt().PropagateActive(this, parentActive);
    // alive() is tested again because the object may have been destroyed during propagation.
    if (alive() && activeInHierarchy_ != wasActive) transform_->OnActiveChanged();
}

void GameObject::SendMessage(std::string_view method, const MethodArg& arg) const {
    if (!alive() || !activeInHierarchy_) return;
    // Iterates over a copy, since a called method may add or remove components; alive() then skips
    // those destroyed along the way.
    for (Component* c : std::vector<Component*>(components_))
        if (c->alive()) c->CallMethod(method, arg);
}

void GameObject::BroadcastMessage(std::string_view method, const MethodArg& arg) const {
    if (!alive() || !activeInHierarchy_) return;
    SendMessage(method, arg);
    // Goes depth first. An inactive child returns at once, which cuts off its whole subtree.
    for (Transform* child : std::vector<Transform*>(transform_->children()))
        if (child->alive()) child->gameObject()->BroadcastMessage(method, arg);
}

// Unlike SendMessage, it doesn't test the active flag.
bool GameObject::CallAnimationEvent(std::string_view method, const MethodArg& arg) const {
    bool any = false;
    for (Component* c : std::vector<Component*>(components_))
        if (c->alive() && c->CallMethod(method, arg)) any = true;
    if (!any)
        Debug::LogWarning(Format("animation event '{0}' on '{1}' has no receiver", method, name), this);
    return any;
}

GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* go : Rt().gameObjects)
        if (go && go->alive() && go->activeInHierarchy_ && go->name == n) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* go : Rt().gameObjects)
        if (go && go->alive() && go->activeInHierarchy_ && go->tag == t) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* go : Rt().gameObjects)
        if (go && go->alive() && go->activeInHierarchy_ && go->tag == t) out.push_back(go);
    return out;
}

void GameObject::CarryOutDestroy() {
    if (!alive() || runtimeDestroying_) return;
    Rt().DestroyTrees({this});
}

// Accepts a game object or a component of one; null, dead and template objects are ignored. The
// whole tree moves, since only roots belong to a scene.
void DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go || !go->alive()) return;
    if (go->isTemplate()) return;
    Transform* root = go->transform()->root();
    Runtime::Impl& rt = Rt();
    GameObject* r = root->gameObject();
    if (r->scene().handle == rt.keptScene) return;
    rt.RemoveRoot(r);
    rt.AddRoot(r, rt.keptScene);
}

} // namespace engine
