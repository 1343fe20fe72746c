// Instantiate: deep copy of an object tree with references into the tree remapped.

#include <functional>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace detail {
// Run brackets the copying with this pair, then walks the handles gathered in records; the vector
// has to outlive the recording.
void BeginCloneRecording(std::vector<RefBase*>* records);
void EndCloneRecording();
} // namespace detail

// Maps each copied game object and component to its copy. Since created is pre-order, a parent
// comes before its children, and registration follows that order.
struct CloneJob {
    std::unordered_map<const Object*, Object*> map;
    std::vector<GameObject*> created; // pre-order
};

namespace {

// A component that cannot be cloned yields null after the error is logged; Tree leaves it out and
// goes on with the others.
Component* CopyComponent(const Component* c) {
    Component* copy = c->Clone();
    if (!copy) Debug::LogError(Format("Instantiate: '{0}' cannot be copied (not copy-constructible)", c->typeName()), c);
    return copy;
}

} // namespace

struct Runtime::Impl::CloneAccess {
    // Copies one object and its subtree without callbacks; the copies are not registered yet.
    static GameObject* Tree(Runtime::Impl& rt, const GameObject* src, CloneJob& job) {
        auto* go = new GameObject();
        go->name = src->name;
        go->tag = src->tag;
        go->layer = src->layer;
        go->activeSelf_ = src->activeSelf_;
        go->template_ = true; // no callbacks while the copy is assembled
        job.map[src] = go;
        job.created.push_back(go);
        for (Component* c : src->components_) {
            if (!c->alive()) continue;
            Component* copy = CopyComponent(c);
            if (!copy) continue;
            copy->gameObject_ = go;
            copy->name = go->name;
            job.map[c] = copy;
            // The copied transform counts as awoken and has no callbacks, so AwakeAndEnable does
            // not call Awake on it and Enable would put it on no update list.
            if (c == src->transform_) {
                go->transform_ = static_cast<Transform*>(copy);
                copy->runtimeState().awoken = true;
                copy->runtimeState().callbackMask = 0;
            }
            go->components_.push_back(copy);
            ++go->componentsVersion_;
        }
        if (!go->transform_) { // a transform always copies; keep the object usable regardless
            auto* t = new Transform();
            t->gameObject_ = go;
            t->runtimeState().awoken = true;
            go->transform_ = t;
            go->components_.insert(go->components_.begin(), t);
            ++go->componentsVersion_;
        }
        // Links are written straight into the fields, without the children hook. For A holding B
        // holding C the created list is A, B, C; C and B lose the template mark here, while A
        // keeps it until Run has registered the copies.
        for (Transform* child : src->transform_->children()) {
            if (!child->alive()) continue;
            GameObject* cc = Tree(rt, child->gameObject(), job);
            cc->template_ = false;
            cc->transform_->parent_ = go->transform_;
            go->transform_->children_.push_back(cc->transform_);
        }
        return go;
    }

    static GameObject* Run(const GameObject* original, Transform* parent, bool worldStays, const Vector3* position,
                           const Quaternion* rotation, const Component* wanted, Component** wantedCopy) {
        if (!original || !original->alive()) {
            Debug::LogError("Instantiate: the original is missing or destroyed");
            return nullptr;
        }
        Runtime::Impl& rt = Rt();
        CloneJob job;
        std::vector<RefBase*> refs;
        detail::BeginCloneRecording(&refs);
        GameObject* root;
        // The recorder was given the address of a local vector, so recording must end on the
        // exception path too.
        try {
            root = Tree(rt, original, job);
        } catch (...) {
            detail::EndCloneRecording();
            throw;
        }
        detail::EndCloneRecording();
        // Only handles whose target was copied are changed. A turret pointing at its own barrel
        // and at a player outside the tree gets a copy that points at the copied barrel and the
        // same player.
        for (RefBase* r : refs) {
            Object* target = r->object();
            if (!target) continue;
            auto it = job.map.find(target);
            if (it != job.map.end()) r->ResetTo(it->second);
        }

        // Register in creation order and place.
        for (GameObject* go : job.created) {
            // The index is the object's slot in the registry, which lets DestroyTrees clear it
            // without a search: with 10 slots in use, a tree of three gets 10, 11 and 12.
            go->registryIndex_ = static_cast<int>(rt.gameObjects.size());
            rt.gameObjects.push_back(go);
        }
        Transform* t = root->transform_;
        const Transform* src = original->transform_;
        // CanWake refuses templates, so the mark has to go before WakeTree below.
        root->template_ = false;
        if (parent) {
            t->parent_ = parent;
            parent->children_.push_back(t);
            parent->OnChildrenChanged();
            // Given values are world space, and a missing one falls back to the original's world
            // value. With neither given nor worldStays set, the transform keeps the pose its clone
            // carries.
            if (position || rotation) {
                t->SetPosition(position ? *position : src->position());
                t->SetRotation(rotation ? *rotation : src->rotation());
            } else if (worldStays) {
                t->SetPosition(src->position());
                t->SetRotation(src->rotation());
            }
        } else {
            rt.AddRoot(root, rt.SceneForNewRoot());
            t->SetLocalPosition(position ? *position : src->position());
            t->SetLocalRotation(rotation ? *rotation : src->rotation());
        }
        // Active-in-hierarchy of the copies, then wake.
        std::function<void(GameObject*, bool)> mark = [&](GameObject* go, bool parentActive) {
            go->activeInHierarchy_ = parentActive && go->activeSelf_;
            for (Transform* c : go->transform_->children_) mark(c->gameObject(), go->activeInHierarchy_);
        };
        mark(root, parent ? parent->gameObject()->activeInHierarchy() : true);
        // Filled in before any Awake runs; null when the wanted component could not be copied.
        if (wanted && wantedCopy) {
            auto it = job.map.find(wanted);
            *wantedCopy = it == job.map.end() ? nullptr : static_cast<Component*>(it->second);
        }
        rt.WakeTree(root);
        return root;
    }
};

GameObject* Instantiate(const GameObject* original) {
    return Runtime::Impl::CloneAccess::Run(original, nullptr, false, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Runtime::Impl::CloneAccess::Run(original, parent, worldPositionStays, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Runtime::Impl::CloneAccess::Run(original, parent, false, &position, &rotation, nullptr, nullptr);
}

// Copies the whole game object that owns the component and returns the component's counterpart,
// which Run finds in the clone map.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
    if (!original || !original->alive() || !original->gameObject()) {
        Debug::LogError("Instantiate: the original component is missing or destroyed");
        return nullptr;
    }
    Component* copy = nullptr;
    Runtime::Impl::CloneAccess::Run(original->gameObject(), parent, worldPositionStays, position, rotation, original,
                                    &copy);
    return copy;
}

} // namespace engine
